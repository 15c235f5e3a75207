// The xboard engine held to its replies: a table of exchanges, each a list of
// lines to the engine and what it must answer to each; and its thinking
// output beside the panel the game draws for the same turn.
#include "xboard/cecp_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/backend.h"
#include "play/program.h"

namespace {

// Matches: whether `text` is as `pattern` says: "*" stands for any run of
// characters, "{move}" for a move in coordinates (e2e4), "#" for a '?'
// (what the engine echoes for an unprintable byte); all else for itself.
bool Matches(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (size_t skip = 0; skip <= text.size(); ++skip)
            if (Matches(text.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (pattern.substr(0, 6) == "{move}") {
        Coordinates where;
        return text.size() >= 4 && ReadCoordinates(text.substr(0, 4), where) &&
               Matches(text.substr(4), pattern.substr(6));
    }
    const char wanted = pattern[0] == '#' ? '?' : pattern[0];
    return !text.empty() && text[0] == wanted && Matches(text.substr(1), pattern.substr(1));
}

// One line to the engine and the lines it answers with, each a pattern.
struct Said {
    std::string In;
    std::vector<std::string> Out;
};

struct Exchange {
    const char* Name;
    std::vector<Said> Lines;
};

const std::string AnyMove = "move {move}";
const std::string BlackOnly =
    "tellusererror Torvel plays Black only: its search is the computer's, which plays Black";

// clang-format off
const Exchange Exchanges[] = {
    {"start_up", {
        {"xboard", {}},
        {"protover 2", {"feature done=0",
                        "feature myname=\"Torvel *\" variants=\"torvel\" usermove=1 setboard=1 "
                        "ping=1 playother=1 colors=0 time=0 draw=0 sigint=0 sigterm=0 analyze=0 "
                        "pause=0 reuse=1 san=0 name=0 nps=0",
                        "feature done=1"}},
        {"accepted usermove", {}},
        {"rejected pause", {}},
        {"new", {}},
        {"variant torvel", {"setup (PNBRQ................Kpnbrq................k) 8x8+0_fairy "
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
                            "piece P fmWfcFifmnD", "piece p fmWfcF"}},
        {"variant normal", {"Error (unsupported variant): variant normal"}},
        {"ping 1", {"pong 1"}}}},
    {"a_game_of_moves", {
        {"new", {}},
        {"random", {}},
        {"level 40 5 0", {}},
        {"usermove e2e4", {AnyMove}},
        {"usermove d2d4", {AnyMove}},
        {"usermove g1f3", {AnyMove}},
        {"ping 2", {"pong 2"}}}},
    {"illegal_moves", {
        {"new", {}},
        {"usermove e2e5", {"Illegal move: e2e5"}},        // the pawn's rule
        {"usermove e1e2", {"Illegal move: e1e2"}},        // a White piece stands there
        {"usermove e1g1", {"Illegal move: e1g1"}},        // no castling
        {"usermove e3e4", {"Illegal move: e3e4"}},        // no piece there
        {"usermove e7e5", {"Illegal move: e7e5"}},        // Black's, with White to move
        {"usermove e2e4", {AnyMove}},
        {"usermove e4e6", {"Illegal move: e4e6"}}}},
    {"no_promotion", {
        {"setboard 4k3/P7/8/8/8/8/8/4K3 w - - 0 1", {}},
        {"usermove a7a8q", {"Illegal move (no promotion in these rules): a7a8q"}},
        {"usermove a7a8", {AnyMove}}}},
    {"force_and_go", {
        {"new", {}},
        {"force", {}},
        {"e2e4", {}},                                     // a move without "usermove"
        {"usermove e7e5", {"Illegal move: e7e5"}},        // Black's pawns step one square
        {"usermove e7e6", {}},                            // Black's, judged by its tables
        {"usermove e7e6", {"Illegal move: e7e6"}},
        {"go", {BlackOnly}},                              // White to move
        {"usermove d2d4", {}},                            // still forced after the refusal
        {"usermove d7d6", {}},
        {"usermove e7e6", {"Illegal move: e7e6"}},        // White to move again
        {"usermove g1f3", {}},
        {"go", {AnyMove}},
        {"usermove b1c3", {AnyMove}}}},                   // go left force mode
    {"undo_and_remove", {
        {"new", {}},
        {"undo", {"Error (command not legal now): undo"}},
        {"remove", {"Error (command not legal now): remove"}},
        {"usermove e2e4", {AnyMove}},
        {"remove", {}},
        {"force", {}},
        {"usermove e2e3", {}},                            // White to move again
        {"undo", {}},
        {"usermove e2e4", {}},
        {"undo", {}},
        {"undo", {"Error (command not legal now): undo"}},
        {"usermove a2a4", {}}}},
    {"playother", {
        {"new", {}},
        {"force", {}},
        {"playother", {}},
        {"usermove e2e4", {AnyMove}},
        {"force", {}},
        {"usermove d2d4", {}},
        {"playother", {BlackOnly}}}},
    {"setboard", {
        {"setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - - 0 1", {}},
        {"usermove e2e4", {"Illegal move: e2e4"}},
        {"go", {AnyMove}},
        {"setboard 8/8/8/8/8/8/8/K7 b - - 0 1", {}},
        {"go", {"tellusererror Black has no move here: Torvel's computer would pass, which "
                "the protocol cannot say"}},
        {"usermove a1a2", {"Illegal move: a1a2"}},         // Black is still to move
        {"setboard 4k3/8/8/8/8/8/8/4K3 w KQkq e3 0 1", {}},  // chess's rights, meaningless here
        {"setboard 4k3/8/8/8/8/8/8/4K3 w KQxq - 0 1",
         {"tellusererror Illegal position: these rules have no castling: its field must be -"}},
        {"usermove e1e2", {"Illegal move (no position set up): e1e2"}},
        {"go", {"Error (no position set up): go"}},
        {"setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1", {}},
        {"usermove e1e2", {}},                            // forced since Black could not move
        {"go", {AnyMove}}}},
    {"king_taken", {
        {"setboard 4k3/p7/8/8/8/8/8/4R1K1 w - - 0 1", {}},
        {"usermove e1e8", {"1-0 {White takes the king}"}},
        {"usermove e8e1", {"Illegal move: e8e1"}},        // Black to move
        {"go", {"move a7a6"}},                            // playing on, as the game does
        {"usermove g1g2", {AnyMove}},
        {"setboard 8/8/8/8/8/8/5p2/4KB2 b - - 0 1", {}},  // Black's one move takes the king
        {"go", {"move f2e1", "0-1 {Black takes the king}"}},
        {"usermove f1e2", {}}}},                          // forced since the claim
    {"result", {
        {"new", {}},
        {"usermove e2e4", {AnyMove}},
        {"result 1-0 {White resigns... or not}", {}},
        {"usermove d2d4", {}}}},                            // no more moves of its own
    {"garbage", {
        {"", {}},
        {" \t\r", {}},
        {"hello world", {"Error (unknown command): hello world"}},
        {"usermove", {"Error (not a move in coordinates): "}},
        {"usermove zz99", {"Error (not a move in coordinates): zz99"}},
        {"usermove e2e4e5", {"Error (not a move in coordinates): e2e4e5"}},
        {"e2e4 please", {"Error (unknown command): e2e4 please"}},
        {"setboard", {"tellusererror Illegal position: *"}},
        {"setboard rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
         {"tellusererror Illegal position: *"}},
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - zero 1",
         {"tellusererror Illegal position: *"}},
        {"new", {}},
        {"white", {"Error (command not legal now): white"}},
        {"usermove e2e4\x01", {"Error (not a move in coordinates): e2e4#"}},
        {"junk\rmove e2e4", {"Error (unknown command): junk#move e2e4"}},
        {"usermove e2e4", {AnyMove}}}},                     // in step still
    {"quit", {
        {"new", {}},
        {"quit", {}}}},
};
// clang-format on

void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << exchange.Name;
}

class CecpExchange : public ::testing::TestWithParam<Exchange> {};

TEST_P(CecpExchange, AnswersAsTheProtocolSays) {
    std::vector<std::string> sent;
    CecpEngine engine([&](const std::string& line) { sent.push_back(line); }, [] { return 0LL; });
    const Exchange& exchange = GetParam();
    for (const Said& said : exchange.Lines) {
        sent.clear();
        const bool goesOn = engine.Hear(said.In);
        EXPECT_EQ(goesOn, said.In != "quit") << said.In;
        ASSERT_EQ(sent.size(), said.Out.size()) << "to \"" << said.In << "\" it said:\n"
                                                << ::testing::PrintToString(sent);
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_TRUE(Matches(sent[i], said.Out[i]))
                << "to \"" << said.In << "\" it said \"" << sent[i] << "\", not \"" << said.Out[i]
                << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Exchanges, CecpExchange, ::testing::ValuesIn(Exchanges),
                         [](const ::testing::TestParamInfo<Exchange>& info) {
                             return std::string(info.param.Name);
                         });

// Answers: the engine's answer to White's `moves`, played one by one.
std::vector<std::string> Answers(CecpEngine& engine, std::vector<std::string>& sent,
                                 const std::vector<std::string>& moves) {
    std::vector<std::string> answers;
    for (const std::string& move : moves) {
        sent.clear();
        engine.Hear("usermove " + move);
        answers.push_back(sent.empty() ? "" : sent.back());
    }
    return answers;
}

TEST(CecpEngine, TakenBackMovesAreAnsweredAsBefore) {
    std::vector<std::string> sent;
    CecpEngine engine([&](const std::string& line) { sent.push_back(line); });
    engine.Hear("new");
    const std::vector<std::string> first = Answers(engine, sent, {"e2e4", "d2d4", "g1f3"});
    engine.Hear("remove");
    engine.Hear("remove");
    const std::vector<std::string> again = Answers(engine, sent, {"d2d4", "g1f3"});
    EXPECT_EQ(again, std::vector<std::string>(first.begin() + 1, first.end()));
    engine.Hear("new");
    EXPECT_EQ(Answers(engine, sent, {"e2e4"})[0], first[0]);
}

// The panel's texts of the last computer turn, as the game draws them.
class PanelTexts : public GameObserver {
  public:
    void TextDrawn(int x, int y, int colour, int, const char* text) override {
        if (colour == 0) return;  // an erasure
        if (y == 294 && x == 520) ExpValue = text;
        if (y == 375 && x == 520) Line[0] = text;
        if (y == 395 && x == 440) Line[1] = text;
        if (y == 395 && x == 520) Line[2] = text;
    }
    std::string ExpValue, Line[3];
};

// Coordinates of a panel move text: " E7-E6" is e7e6.
std::string Coordinates(const std::string& panel) {
    std::string out;
    for (int i : {1, 2, 4, 5}) out += static_cast<char>(std::tolower(panel[i]));
    return out;
}

// A thinking line: depth 3, the value, the time (0 by the test's clock),
// the nodes, the expected line.
struct Thinking {
    bool Read;
    int Value;
    long long Nodes;
    std::string Pv;
};
Thinking ReadThinking(const std::string& line) {
    std::istringstream words(line);
    int depth = 0, time = -1;
    Thinking t{false, 0, 0, ""};
    if (!(words >> depth >> t.Value >> time >> t.Nodes) || depth != 3 || time != 0) return t;
    std::getline(words >> std::ws, t.Pv);
    t.Read = !t.Pv.empty();
    return t;
}

TEST(CecpEngine, ThinksAsThePanelStatesIt) {
    // The game in the runner: e2e4, then d2d4 (the cursor starts on a2).
    const std::vector<uint8_t> keys = {0,  77, 0,  77, 0,  77, 0,  77, 13, 0,  72, 0,  72,
                                       13, 0,  75, 0,  80, 0,  80, 13, 0,  72, 0,  72, 13};
    PanelTexts panel;
    {
        HeadlessBackend machine(keys);
        UseBackend(&machine, &panel);
        ResetProgramState();
        try {
            RunProgram();
        } catch (const KeysRanOut&) {
        }
        UseBackend(nullptr);
    }
    ASSERT_FALSE(panel.ExpValue.empty());

    std::vector<std::string> sent;
    CecpEngine engine([&](const std::string& line) { sent.push_back(line); }, [] { return 0LL; });
    for (const char* line : {"new", "post", "usermove e2e4", "usermove d2d4"}) engine.Hear(line);
    ASSERT_GE(sent.size(), 3u);
    // The last thinking line before the move, "depth value time nodes pv".
    const Thinking last = ReadThinking(sent[sent.size() - 2]);
    ASSERT_TRUE(last.Read) << sent[sent.size() - 2];
    std::string value = panel.ExpValue;
    value.erase(value.find('.'), 1);
    EXPECT_EQ(last.Value, std::stoi(value)) << "the panel's Exp. Value: " << panel.ExpValue;
    EXPECT_EQ(last.Pv, Coordinates(panel.Line[0]) + " " + Coordinates(panel.Line[1]) + " " +
                           Coordinates(panel.Line[2]));
    EXPECT_EQ(sent.back(), "move " + Coordinates(panel.Line[0]));
    // One thinking line per improvement, the values rising, the nodes growing.
    int previous = -100000;
    long long nodes = 0;
    for (size_t i = 0; i + 1 < sent.size(); ++i) {
        if (sent[i].rfind("move ", 0) == 0) {
            previous = -100000;
            nodes = 0;
            continue;
        }
        const Thinking line = ReadThinking(sent[i]);
        ASSERT_TRUE(line.Read) << sent[i];
        EXPECT_GT(line.Value, previous) << sent[i];
        EXPECT_GT(line.Nodes, nodes) << sent[i];
        previous = line.Value;
        nodes = line.Nodes;
    }
}

}  // namespace

namespace {

// Seeded random lines: the protocol's words with random arguments, bytes
// of any value, long and empty lines.
std::string RandomLine(std::mt19937& random) {
    static const char* const words[] = {
        "usermove", "setboard", "undo", "remove",  "go",    "force", "new",      "variant",
        "result",   "ping",     "post", "nopost",  "level", "time",  "protover", "playother",
        "white",    "black",    "edit", "analyze", "?",     "hint",  "quit"};
    std::uniform_int_distribution<int> pick(0, 9);
    std::string line;
    switch (pick(random)) {
        case 0: {  // any bytes
            std::uniform_int_distribution<int> length(0, 80), byte(0, 255);
            for (int n = length(random); n > 0; --n) {
                const char c = static_cast<char>(byte(random));
                line += c == '\n' ? '\r' : c;  // a line ends at its '\n'
            }
            return line;
        }
        case 1:  // a FEN-like board of random pieces and counts
        case 2: {
            line = "setboard ";
            const char* letters = "pnbrqkPNBRQK12345678/";
            std::uniform_int_distribution<int> length(0, 70), letter(0, 20), field(0, 3);
            for (int n = length(random); n > 0; --n) line += letters[letter(random)];
            line += field(random) == 0 ? " b" : " w";
            line += field(random) == 0 ? " KQkq e3 0 1" : " - - 0 1";
            return line;
        }
        default: {  // a word and coordinates, some of them moves of the rules
            std::uniform_int_distribution<int> word(0, sizeof words / sizeof words[0] - 1),
                file(0, 9), rank(0, 9);
            line = words[word(random)];
            if (line == "quit") line = "usermove";  // the engine's end is tested apart
            for (int i = 0; i < 2; ++i) {
                line += i == 0 ? " " : "";
                line += static_cast<char>('a' + file(random));
                line += static_cast<char>('0' + rank(random));
            }
            return line;
        }
    }
}

TEST(CecpEngine, RandomLinesNeitherCrashNorDesynchroniseIt) {
    // After any lines, "new" and the same moves are answered as by a fresh
    // engine, and every ping is answered in its turn.
    const std::vector<std::string> game = {"nopost",        "new",           "usermove e2e4",
                                           "usermove d2d4", "usermove g1f3", "usermove f1c4"};
    auto answers = [](CecpEngine& engine, std::vector<std::string>& sent,
                      const std::vector<std::string>& lines) {
        sent.clear();
        for (const std::string& line : lines) engine.Hear(line);
        return sent;
    };
    std::vector<std::string> freshSent;
    CecpEngine fresh([&](const std::string& line) { freshSent.push_back(line); });
    const std::vector<std::string> expected = answers(fresh, freshSent, game);

    std::mt19937 random(20270103);
    std::vector<std::string> sent;
    CecpEngine engine([&](const std::string& line) { sent.push_back(line); });
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 100; ++i) {
            sent.clear();
            const std::string line = RandomLine(random);
            ASSERT_TRUE(engine.Hear(line)) << line;
            for (const std::string& said : sent)
                for (char c : said)
                    ASSERT_TRUE(c >= 32 && c <= 126) << "an unprintable byte in: " << said;
        }
        sent.clear();
        engine.Hear("ping " + std::to_string(round));
        ASSERT_EQ(sent, std::vector<std::string>{"pong " + std::to_string(round)});
        EXPECT_EQ(answers(engine, sent, game), expected) << "round " << round;
    }
}

}  // namespace
