// PGN and FEN of the game's record.
#include "app/common/game_pgn.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "app/common/move_notation.h"
#include "platform/graphics.h"
#include "play/player_move.h"
#include "screen/layout.h"
#include "state/position.h"

// Writes a game record out as PGN or FEN text, and turns PGN text back into the clicks that play
// it. The writing side walks the record's move pairs and takes each move's text from MoveSan. The
// reading side first cuts the text into numbered moves, then replays them on the program-wide game
// under a silent backend, where the computer's own answers must match those in the file. White's
// squares are found by comparing MoveSan's text for each reachable move with the file's, so both
// directions rest on the same notation. The replay borrows the live game's state, so nothing else
// may use that state meanwhile.
const char PgnVariant[] = "Torvel";
const char PgnScriptHeader[] = "# Torvel: the White moves of a PGN game, as clicks.\n";
// Goes into each PGN as one brace comment, so the text must hold no closing brace: that would end
// the comment early and leave the rest to be read as moves.
const char PgnRules[] =
    "Torvel's rules: no castling, no en passant, no promotion, no check; Black's pawns step one "
    "square at a time; a king is captured like any other piece, and the game goes on.";

namespace {

// Trimmed: the text without the blanks around it.
std::string Trimmed(const char* text) {
    std::string s(text);
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // The length counts both ends: "  E2-E4 " has its first character at 2 and its last at 6,
    // which gives 5. The npos case has returned by now, so the subtraction works on real
    // positions.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool TakesKing(const RecordedMove& move) {
    return move.Played() && move.Capture && move.Taken == King;
}

// Movetext: the tokens of the moves, wrapped at 79 characters as PGN files
// are; a comment may be broken at its blanks.
class Movetext {
  public:
    // Splits at single blanks, so Word may break a line inside a comment or between "12." and its
    // move. ReadPgnMoves accepts both, since it treats a line end as a blank.
    void Add(const std::string& token) {
        size_t at = 0;
        while (at < token.size()) {
            size_t end = token.find(' ', at);
            if (end == std::string::npos) end = token.size();
            Word(token.substr(at, end - at));
            at = end + 1;
        }
    }
    std::string Text() const { return text_ + "\n"; }

  private:
    void Word(const std::string& word) {
        // The 1 is the blank that would come before the word. With 75 characters on the line, a
        // word of 3 fits exactly (79) and one of 4 starts a new line. The test for a line already
        // begun lets a word longer than 79 stand alone instead of adding an empty line before it.
        if (line_ > 0 && line_ + 1 + word.size() > 79) {
            text_ += "\n";
            line_ = 0;
        } else if (line_ > 0) {
            text_ += " ";
            ++line_;
        }
        text_ += word;
        line_ += word.size();
    }
    std::string text_;
    size_t line_ = 0;
};

// The expected line starts with Black's move, so its first entry carries this move's number with
// three dots and the next entry, White's reply, the following number: for 5 it reads "5... a 6. b
// c". An entry that is all blanks becomes empty text.
std::string Comments(const RecordedComments& c, int number) {
    return "{Value: " + Trimmed(c.Value) + "; Exp. Value: " + Trimmed(c.ExpValue) +
           "; Movement: " + std::to_string(number) + "... " + Trimmed(c.Line[0]) + " " +
           std::to_string(number + 1) + ". " + Trimmed(c.Line[1]) + " " + Trimmed(c.Line[2]) + "}";
}

// The first king taken decides, although play may go on and the other king may fall later. Within
// a pair White is looked at first, as White moved first. A game with both kings standing counts as
// unfinished.
std::string Result(const GameRecord& record) {
    for (size_t i = 0; i < record.Moves(); ++i) {
        if (TakesKing(record.Pair(i).White)) return "1-0";
        if (TakesKing(record.Pair(i).Black)) return "0-1";
    }
    return "*";
}

}  // namespace

std::string GamePgn(const GameRecord& record, const std::string& date) {
    const std::string result = Result(record);
    std::string pgn = "[Event \"Torvel game\"]\n[Site \"?\"]\n[Date \"" + date +
                      "\"]\n[Round \"-\"]\n[White \"Player\"]\n[Black \"Torvel 1.0\"]\n[Result \"" +
                      result + "\"]\n[Variant \"" + PgnVariant + "\"]\n\n";
    Movetext moves;
    moves.Add(std::string("{") + PgnRules + "}");
    for (size_t i = 0; i < record.Moves(); ++i) {
        const MovePair& pair = record.Pair(i);
        const int number = static_cast<int>(i) + 1;
        moves.Add(std::to_string(number) + ". " +
                  MoveSan(BeforeWhite(record, i), pair.White, WhiteSide));
        if (TakesKing(pair.White)) moves.Add("{king taken}");
        // Black's move normally follows White's without a number, but after a comment PGN wants
        // the number repeated with three dots. ReadPgnMoves accepts this form while Black's move
        // is due.
        if (TakesKing(pair.White)) moves.Add(std::to_string(number) + "...");
        if (!pair.Black.Played()) {
            // The "--" stands in Black's place so that the sides keep alternating when the file is
            // read back; PgnInputs expects this very text when the computer had no move.
            moves.Add("-- {the computer had no move}");
            continue;
        }
        moves.Add(MoveSan(BeforeBlack(record, i), pair.Black, BlackSide));
        moves.Add(Comments(pair.Comments, number));
        if (TakesKing(pair.Black)) moves.Add("{king taken}");
    }
    moves.Add(result);
    return pgn + moves.Text();
}

// Describes the position after the last recorded pair, so White is to move. Gives empty text for a
// record that has not been started.
std::string PositionFen(const GameRecord& record) {
    if (!record.Started()) return "";
    const RecordedPosition& at = record.PositionAfter(record.Moves());
    std::string fen;
    for (int y = 8; y >= 1; --y) {
        int empty = 0;
        for (int x = 1; x <= 8; ++x) {
            // A code is the piece's kind, 1 to 6, with 10 added for Black. Code 13 gives index 3
            // in the letters, R, written in lower case as r; code 3 stays R.
            const uint8_t code = at.At(x, y);
            if (code == 0) {
                ++empty;
                continue;
            }
            // The run of empty squares must be written before the piece that ends it, then start
            // again from zero. A rank with one piece on its fourth file comes out as 3, the
            // letter, then 4.
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = " PNRBQK"[code % 10];
            fen += code > 10 ? static_cast<char>(std::tolower(letter)) : letter;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (y > 1) fen += '/';
    }
    int clock = 0;
    for (size_t i = 0; i < record.Moves(); ++i) {
        for (const RecordedMove* move : {&record.Pair(i).White, &record.Pair(i).Black}) {
            if (!move->Played()) continue;
            // The condition is the whole "pawn move or capture", which sets the half-move clock
            // back to 0; another move adds one. Moves that were not played have been skipped, so
            // they do not count.
            clock = move->Kind == Pawn || move->Capture ? 0 : clock + 1;
        }
    }
    return fen + " w - - " + std::to_string(clock) + " " + std::to_string(record.Moves() + 1);
}

// Judges by the first thing after the leading white space only, so a true result does not promise
// that ReadPgnMoves will accept the text. Empty text gives false.
bool LooksLikePgn(std::string_view text) {
    size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte-order mark
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '[') return true;
    // A move number ("1."); a key code has no point.
    const size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at > digits && at < text.size() && text[at] == '.';
}

namespace {

std::string LineProblem(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// SkipTo passes `text` up to the byte that closes what starts at `at` (a
// comment's brace, a tag's bracket), counting lines; false when the text
// ends first.
bool SkipTo(std::string_view text, size_t& at, char close, int& line) {
    // Starts one past the opening byte and leaves `at` on the closing one, so the caller must step
    // over it. As `line` moves along too, callers keep the starting line for their message.
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\n') ++line;
        if (text[at] == close) return true;
    }
    return false;
}

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

}  // namespace

// Reads the first game only: the first result token ends the reading with true, and what follows
// it is ignored apart from the check for binary data. On false, `problem` is set and `moves` may
// hold the moves read before the trouble.
bool ReadPgnMoves(std::string_view text, std::vector<PgnMove>& moves, std::string& problem) {
    moves.clear();
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') ++line;
        // The byte is taken as unsigned so that those from 128 up, as in accented names, pass
        // instead of comparing as negative.
        if ((c < 32 && c != '\n' && c != '\r' && c != '\t') || c == 127) {
            problem = LineProblem(line, "this is no PGN file (it holds binary data)");
            return false;
        }
    }
    // The check above counted to the end of the text, so the count starts again for the real
    // reading.
    line = 1;
    size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // `number` and `black` name the move that is due next. They advance only when a move is
    // stored, so comments, tags and variations cannot disturb them.
    int number = 1;
    bool black = false;
    bool movesBegun = false;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            ++line;
            ++at;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
            continue;
        }
        const int startLine = line;
        if (c == '[') {
            if (movesBegun) {
                problem = LineProblem(line, "a tag among the moves: the game before it has no end");
                return false;
            }
            if (!SkipTo(text, at, ']', line)) {
                problem = LineProblem(startLine, "a tag is not closed: the file is cut short");
                return false;
            }
            ++at;
            continue;
        }
        if (c == '{') {
            if (!SkipTo(text, at, '}', line)) {
                problem = LineProblem(startLine, "a comment is not closed: the file is cut short");
                return false;
            }
            ++at;
            continue;
        }
        // A percent sign counts only in the first column. The skip stops on the line end without
        // passing it, so that the loop above counts that line.
        if (c == ';' || (c == '%' && (at == 0 || text[at - 1] == '\n'))) {
            while (at < text.size() && text[at] != '\n') ++at;
            continue;
        }
        if (c == '(') {
            int depth = 0;
            for (; at < text.size(); ++at) {
                if (text[at] == '\n') ++line;
                if (text[at] == '(') ++depth;
                // The depth falls only at a closing parenthesis, and the loop stops at the
                // outermost one: "(a (b) c)" goes 1, 2, 1, 0.
                if (text[at] == ')' && --depth == 0) break;
            }
            if (at == text.size()) {
                problem =
                    LineProblem(startLine, "a variation is not closed: the file is cut short");
                return false;
            }
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               std::strchr("{}();[]", text[end]) == nullptr) {
            ++end;
        }
        std::string_view token = text.substr(at, end - at);
        at = end;
        movesBegun = true;
        // Tested before the token is taken as a move, because "1-0" also starts with a digit and
        // would otherwise be stored as one.
        if (IsResult(token)) return true;
        if (token[0] == '$') continue;  // an annotation's number
        if (std::isdigit(static_cast<unsigned char>(token[0])) && token.find('.') != token.npos) {
            const size_t dot = token.find('.');
            // "3...Nf6" gives number 3 with Black next, and stripping the points leaves "Nf6". A
            // number standing alone, as in "3. Nf3", leaves nothing, and the move comes as the
            // next token.
            const int given = std::atoi(std::string(token.substr(0, dot)).c_str());
            const bool blackNext = token.substr(dot).starts_with("...");
            if (given != number || blackNext != black) {
                problem = LineProblem(line, "move number " + std::string(token) + " where " +
                                                std::to_string(number) + (black ? "..." : ".") +
                                                " was due");
                return false;
            }
            token = token.substr(dot);
            while (!token.empty() && token[0] == '.') token.remove_prefix(1);
            if (token.empty()) continue;
        }
        // Marks of check, mate and judgement are dropped from the end, so "Nxf7+!?" is kept as
        // "Nxf7". A mark standing apart as its own token leaves nothing and is skipped.
        std::string san(token);
        while (!san.empty() && std::strchr("+#!?", san.back()) != nullptr) san.pop_back();
        if (san.empty()) continue;
        moves.push_back({number, black, san, line});
        if (black) ++number;
        black = !black;
    }
    problem = LineProblem(line, "the game has no end (a result such as *): the file is cut short");
    return false;
}

namespace {

// Quiet: what the game runs on while a file is checked: no screen shown, no
// tone, no wait, and no input (the moves are played without the loop that
// reads them).
class Quiet : public Backend {
  public:
    bool OpenDisplay(char*, int) override { return true; }
    void Present() override {}
    PlayerInput NextInput() override { return PlayerInput::Key(0); }
    void StartTone(int) override {}
    void StopTone() override {}
    void Wait(int) override {}
    // A function marked as not returning must not return, so the whole process stops here if the
    // game asks to end during a replay.
    [[noreturn]] void EndProgram(int) override { std::abort(); }
};

// SavedGame keeps the game as it stands, screen and all, and puts it back
// when it goes.
class SavedGame {
  public:
    SavedGame()
        : state_(std::make_unique<ProgramState>(State)),
          backend_(BackendInUse()),
          observer_(CurrentObserver()) {
        // This storage is static and thus shared by all objects of the class, so only one
        // SavedGame may live at a time: a second would overwrite the first one's screen.
        graphics_ = Graphics();
    }
    ~SavedGame() {
        State = *state_;
        RestoreGraphics(graphics_);
        UseBackend(backend_, observer_);
    }

  private:
    std::unique_ptr<ProgramState> state_;
    static inline GraphicsState graphics_{};  // the screen is too large for the stack
    Backend* backend_;
    GameObserver* observer_;
};

std::string MoveName(const PgnMove& move) {
    return "move " + std::to_string(move.Number) + (move.Black ? "..." : "");
}

// Aims at the middle of the square, which PgnToScript later turns back into file and rank.
PlayerInput ClickOn(int x, int y) {
    return PlayerInput::Click(SquareLeft(x) + SquareSize / 2, SquareTop(y) + SquareSize / 2);
}

}  // namespace

// Gives two clicks for each White move, the piece and then its destination, and none for Black,
// whose moves are only checked. When a move fails, `inputs` keeps the clicks of the moves before
// it.
bool PgnInputs(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
    inputs.clear();
    std::vector<PgnMove> moves;
    if (!ReadPgnMoves(text, moves, problem)) return false;
    // Made before the state is reset, so that each return below, failing or not, puts the live
    // game back.
    SavedGame saved;
    Quiet quiet;
    UseBackend(&quiet);
    ResetProgramState();
    ResetGraphics();
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    PlaceInitialPieces();
    CursorX = 1;
    CursorY = 2;
    InputMode = ChoosingPiece;
    GameRecord record;
    record.Start();
    for (size_t i = 0; i < moves.size(); ++i) {
        const PgnMove& move = moves[i];
        const size_t pair = record.Moves();
        if (move.Black) {
            // The computer has played; the file must say the same.
            const MovePair& played = record.Pair(pair - 1);
            const std::string answer =
                played.Black.Played()
                    ? MoveSan(BeforeBlack(record, pair - 1), played.Black, BlackSide)
                    : "--";
            if (answer != move.San) {
                problem = "move " + std::to_string(move.Number) + ": the computer plays " + answer +
                          " here, the file has " + move.San;
                return false;
            }
            continue;
        }
        const RecordedPosition& position = record.PositionAfter(pair);
        int fromX = 0, fromY = 0, toX = 0, toY = 0;
        // Files and ranks run from 1 to 8, so fromX at 0 means not found yet, and testing it in
        // all four loops stops the whole search at the first match. From the initial position
        // "Nf3" is found with from 7,1 and to 6,3.
        for (int x = 1; x <= 8 && fromX == 0; ++x) {
            for (int y = 1; y <= 8 && fromX == 0; ++y) {
                const uint8_t code = position.At(x, y);
                // Skips empty squares and Black's pieces, whose codes lie above 10. For what is
                // left, the code is also the piece's kind, so it can be stored as Kind below.
                if (code == 0 || code > 10) continue;
                for (int tx = 1; tx <= 8 && fromX == 0; ++tx) {
                    for (int ty = 1; ty <= 8 && fromX == 0; ++ty) {
                        if (!CanReach(position, WhiteSide, code, x, y, tx, ty)) continue;
                        RecordedMove candidate;
                        candidate.Kind = static_cast<int8_t>(code);
                        candidate.FromX = static_cast<int8_t>(x);
                        candidate.FromY = static_cast<int8_t>(y);
                        candidate.ToX = static_cast<int8_t>(tx);
                        candidate.ToY = static_cast<int8_t>(ty);
                        candidate.Capture = position.At(tx, ty) > 10;
                        if (MoveSan(position, candidate, WhiteSide) != move.San) continue;
                        fromX = x, fromY = y, toX = tx, toY = ty;
                    }
                }
            }
        }
        if (fromX == 0) {
            problem = MoveName(move) + ": " + move.San + " is not a legal move here (line " +
                      std::to_string(move.Line) + ")";
            return false;
        }
        // The game's own procedures play it, as its loop would after the
        // piece was chosen and the destination given.
        SelectedSlot = static_cast<int16_t>(FindGameSlot(WhiteSide, fromX, fromY));
        CursorX = static_cast<int16_t>(toX);
        CursorY = static_cast<int16_t>(toY);
        InputMode = ChoosingDestination;
        // PlayerMove returns nothing, so the move counter tells whether the move was taken: it
        // must have risen by exactly one.
        const int before = MoveNumber;
        PlayerMove();
        InputMode = ChoosingPiece;
        if (MoveNumber != before + 1) {
            problem = MoveName(move) + ": the game refuses " + move.San;
            return false;
        }
        // Recorded only after the game took the move, so that a following Black entry finds the
        // computer's answer in the last pair.
        record.MovePlayed();
        inputs.push_back(ClickOn(fromX, fromY));
        inputs.push_back(ClickOn(toX, toY));
    }
    return true;
}

// The script is cleared only once the whole game has been replayed, so a failure leaves the
// caller's text as it was. A game without moves gives an empty script and true.
bool PgnToScript(std::string_view text, std::string& script, std::string& problem) {
    std::vector<PlayerInput> inputs;
    if (!PgnInputs(text, inputs, problem)) return false;
    script.clear();
    // Inputs come in pairs, origin and then destination, so each step of two makes one line of the
    // script.
    for (size_t i = 0; i + 1 < inputs.size(); i += 2) {
        const int fx = FileAt(inputs[i].X), fy = RankAt(inputs[i].Y);
        const int tx = FileAt(inputs[i + 1].X), ty = RankAt(inputs[i + 1].Y);
        script += "click " + SquareName(fx, fy) + " click " + SquareName(tx, ty) + "\n";
    }
    return true;
}
