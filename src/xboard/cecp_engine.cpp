// The xboard engine's side of the protocol.
//
// The engine plays Black only: the game's search is Black's, with its own
// move tables, and there is nothing to play White with. A move it receives
// is judged by the rules of its side (White's as the game judges the
// person's, Black's by the computer's tables); in force mode it plays none
// of its own. Every line that is no command gets "Error (unknown command)",
// so that the GUI and the engine never disagree on the position without
// being told.
#include "xboard/cecp_engine.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/number_text.h"

namespace {

// Echoed: the text of a line heard, as it may be written back in an answer.
// Only printable characters go back; any other byte becomes '?', so that no
// carriage return or other control in a bad line can make the GUI read a
// line of the engine's as two, or as a command it did not send.
std::string Echoed(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The GUI's piece types for the FEN's letters: pawn, knight, bishop, rook,
// queen in their places, the king in the last of its table's 22.
const char* const PieceToChar = "PNBRQ................Kpnbrq................k";

// The pieces' moves in Betza's notation: White's pawn may step two squares
// from its first rank, Black's pawn never; neither takes en passant nor
// promotes (on the last rank a pawn has no move left).
const char* const PieceLines[] = {
    "piece P fmWfcFifmnD",
    "piece p fmWfcF",
};

// Centipawns as the panel prints the value: its two decimals without the point.
int Centipawns(Real value) {
    char text[32];
    RealToText(value, text, sizeof text);
    std::string digits;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '.') digits += *c;
    return std::atoi(digits.c_str());
}

long long SteadyCentiseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10;
}

// Commands the engine takes note of and has nothing to do for.
bool Ignored(std::string_view command) {
    static const char* const names[] = {
        "xboard", "accepted", "rejected", "random", "hard",    "easy",   "level", "st",   "sd",
        "time",   "otim",     "computer", "name",   "rating",  "draw",   "?",     "hint", "bk",
        "ics",    "nps",      "cores",    "memory", "egtpath", "option", "."};
    for (const char* name : names)
        if (command == name) return true;
    return false;
}

}  // namespace

CecpEngine::CecpEngine(Send send, Clock clock)
    : send_(std::move(send)), clock_(clock ? std::move(clock) : Clock(&SteadyCentiseconds)) {}

bool CecpEngine::Hear(std::string_view line) {
    line = Trimmed(line);
    if (line.empty()) return true;
    const size_t space = line.find_first_of(" \t");
    const std::string_view command = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? "" : Trimmed(line.substr(space));

    if (command == "quit") return false;
    if (command == "protover") {
        SendFeatures();
    } else if (command == "new") {
        game_.NewGame();
        force_ = false;
        illegalPosition_ = false;
    } else if (command == "variant") {
        if (rest == VariantName) {
            SendVariant();
        } else {
            send_("Error (unsupported variant): " + Echoed(line));
        }
    } else if (command == "force") {
        force_ = true;
    } else if (command == "go") {
        Go();
    } else if (command == "playother") {
        // The engine takes the side not on move: Black, when White is to move.
        if (game_.SideToMove() == WhiteSide) {
            force_ = false;
        } else {
            send_(
                "tellusererror Torvel plays Black only: its search is the computer's, which "
                "plays Black");
            force_ = true;
        }
    } else if (command == "usermove") {
        HearMove(rest);
    } else if (command == "setboard") {
        SetBoard(rest);
    } else if (command == "undo") {
        TakeBack(1, line);
    } else if (command == "remove") {
        TakeBack(2, line);
    } else if (command == "result") {
        force_ = true;  // the game is over: no more moves of the engine's own
    } else if (command == "ping") {
        send_("pong " + Echoed(rest));
    } else if (command == "post") {
        post_ = true;
    } else if (command == "nopost") {
        post_ = false;
    } else if (command == "white" || command == "black") {
        // Obsolete: the side to move and the engine's side as the command names them.
        send_("Error (command not legal now): " + Echoed(line));
    } else if (Ignored(command)) {
    } else {
        Coordinates where;
        if (rest.empty() && ReadCoordinates(command, where)) {
            HearMove(command);  // a move without "usermove", as before it was accepted
        } else {
            send_("Error (unknown command): " + Echoed(line));
        }
    }
    return true;
}

void CecpEngine::HearTooLong(std::string_view start) {
    send_("Error (line too long): " + Echoed(start.substr(0, 40)) + "...");
}

void CecpEngine::SendFeatures() {
    send_("feature done=0");
    send_(std::string("feature myname=\"Torvel ") + TORVEL_VERSION + "\" variants=\"" +
          VariantName +
          "\" usermove=1 setboard=1 ping=1 playother=1 colors=0 time=0 draw=0 "
          "sigint=0 sigterm=0 analyze=0 pause=0 reuse=1 san=0 name=0 nps=0");
    send_("feature done=1");
}

void CecpEngine::SendVariant() {
    send_(std::string("setup (") + PieceToChar + ") 8x8+0_fairy " + StartFen);
    for (const char* line : PieceLines) send_(line);
}

void CecpEngine::HearMove(std::string_view text) {
    const std::string move = Echoed(text);
    Coordinates where;
    if (!ReadCoordinates(text, where)) {
        send_("Error (not a move in coordinates): " + move);
        return;
    }
    if (illegalPosition_) {
        send_("Illegal move (no position set up): " + move);
        return;
    }
    if (where.Promotion != '\0') {
        send_("Illegal move (no promotion in these rules): " + move);
        return;
    }
    RuleMove played;
    if (!game_.Play(where, played)) {
        send_("Illegal move: " + move);
        return;
    }
    if (game_.TookKing()) {
        ClaimKing(played.Side);
    } else if (!force_ && game_.SideToMove() == BlackSide) {
        PlayTurn();
    }
}

void CecpEngine::SetBoard(std::string_view fen) {
    FenPosition position;
    std::string problem;
    if (!ReadFen(fen, position, problem, ChessRights::Ignored)) {
        send_("tellusererror Illegal position: " + problem);
        illegalPosition_ = true;
        return;
    }
    illegalPosition_ = false;
    game_.SetPosition(position);
}

void CecpEngine::Go() {
    if (illegalPosition_) {
        send_("Error (no position set up): go");
        return;
    }
    if (game_.SideToMove() != BlackSide) {
        send_(
            "tellusererror Torvel plays Black only: its search is the computer's, which "
            "plays Black");
        force_ = true;
        return;
    }
    force_ = false;
    PlayTurn();
}

void CecpEngine::PlayTurn() {
    searchStart_ = clock_();
    RuleMove played;
    if (!game_.PlayBlackTurn(played, post_ ? this : nullptr)) {
        // The game would pass the turn back to White; the protocol has no
        // pass, and no rule of these ends the game.
        send_(
            "tellusererror Black has no move here: Torvel's computer would pass, which "
            "the protocol cannot say");
        force_ = true;
        return;
    }
    send_("move " + MoveText(played));
    if (game_.TookKing()) ClaimKing(BlackSide);
}

// Torvel's own game goes on after a king is taken, but a chess program
// needs an end: the engine claims the game for the side that took it and
// stops playing; "go" makes it play on, as the game would.
void CecpEngine::ClaimKing(int taker) {
    send_(taker == WhiteSide ? "1-0 {White takes the king}" : "0-1 {Black takes the king}");
    force_ = true;
}

void CecpEngine::Improved(const ThinkingLine& line) {
    std::string pv;
    for (const RuleMove& move : line.Line) {
        if (move.Slot == 0) continue;  // an entry no search has written yet
        if (!pv.empty()) pv += ' ';
        pv += MoveText(move);
    }
    send_("3 " + std::to_string(Centipawns(line.Value)) + " " +
          std::to_string(clock_() - searchStart_) + " " + std::to_string(line.Nodes) + " " + pv);
}

void CecpEngine::TakeBack(int moves, std::string_view command) {
    if (game_.MovesPlayed() < moves) {
        send_("Error (command not legal now): " + Echoed(command));
        return;
    }
    for (int i = 0; i < moves; ++i) game_.TakeBack();
}
