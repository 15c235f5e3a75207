#include "play/click_keys.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "play/program.h"
#include "support/headless_fixture.h"

namespace {

using Codes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Enter = 13;

Codes Expansion(int fromX, int fromY, int toX, int toY) {
    uint8_t codes[MaxClickKeys];
    const int count = ClickKeys(fromX, fromY, toX, toY, codes);
    return Codes(codes, codes + count);
}

Codes Steps(uint8_t arrow, int count) {
    Codes codes;
    for (int i = 0; i < count; ++i) codes.insert(codes.end(), {0, arrow});
    return codes;
}

Codes Join(std::initializer_list<Codes> parts) {
    Codes all;
    for (const Codes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Files first, then ranks, then Enter.
TEST(ClickKeys, StepsAcrossThenAlongThenEnter) {
    const struct {
        const char* Name;
        int FromX, FromY, ToX, ToY;
        Codes Want;
    } cases[] = {
        {"the cursor's own square", 1, 2, 1, 2, {Enter}},
        {"a2 to e4", 1, 2, 5, 4, Join({Steps(Right, 4), Steps(Up, 2), {Enter}})},
        {"c5 to c3", 3, 5, 3, 3, Join({Steps(Down, 2), {Enter}})},
        {"e4 to b4", 5, 4, 2, 4, Join({Steps(Left, 3), {Enter}})},
        {"h8 to a1, the longest", 8, 8, 1, 1, Join({Steps(Left, 7), Steps(Down, 7), {Enter}})},
        {"a1 to h8", 1, 1, 8, 8, Join({Steps(Right, 7), Steps(Up, 7), {Enter}})},
        {"g1 to f3", 7, 1, 6, 3, Join({Steps(Left, 1), Steps(Up, 2), {Enter}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expansion(c.FromX, c.FromY, c.ToX, c.ToY), c.Want) << c.Name;
    EXPECT_EQ(Expansion(8, 8, 1, 1).size(), static_cast<size_t>(MaxClickKeys));
}

// The centre pixel of a square, as torvel-headless scripts click it.
PlayerInput ClickOn(int file, int rank) {
    return PlayerInput::Click(SquareLeft(file) + 20, SquareTop(rank) + 20);
}

std::vector<PlayerInput> Keys(const Codes& codes) {
    std::vector<PlayerInput> inputs;
    for (uint8_t code : codes) inputs.push_back(PlayerInput::Key(code));
    return inputs;
}

class ClickGameTest : public HeadlessTest {
  protected:
    // Plays these inputs from start-up; the log, with the screen in `screen`.
    Lines Play(std::vector<PlayerInput> inputs) {
        ResetProgramState();
        ResetGraphics();
        log.Lines.clear();
        backend.SetInputs(std::move(inputs));
        try {
            RunProgram();
        } catch (const ProgramEnded&) {
        } catch (const KeysRanOut&) {
        }
        const auto& p = Graphics().Pixels;
        screen.assign(&p[0][0], &p[0][0] + sizeof p);
        pieces = GamePieces;
        return log.Lines;
    }

    static Lines WithoutClicks(Lines lines) {
        std::erase_if(lines, [](const std::string& l) { return l.rfind("click ", 0) == 0; });
        return lines;
    }

    std::vector<uint8_t> screen;
    PieceTable pieces{};
};

// A game played by clicks, with clicks off the board among them and clicks
// that are refused, is the game of the keys they stand for: the same log but
// for the click lines, the same screen and position.
TEST_F(ClickGameTest, ClicksPlayAsTheKeysTheyStandFor) {
    const std::vector<PlayerInput> clicks = {
        ClickOn(5, 2),
        ClickOn(5, 4),                 // e2-e4
        PlayerInput::Click(500, 300),  // the panel
        PlayerInput::Click(27, 300),   // the board's frame
        PlayerInput::Click(0, 0),      // the background
        PlayerInput::Click(639, 479),  //
        ClickOn(7, 1),
        ClickOn(7, 1),  // g1 chosen, then on itself: "Cant Take your Own"
        ClickOn(7, 1),
        ClickOn(7, 4),  // g1-g4: "Illegal Move"
        ClickOn(7, 1),
        ClickOn(6, 3),  // g1-f3
        PlayerInput::Key(0),
        PlayerInput::Key(Up),
        ClickOn(4, 2),  // a key, then d2 from f4
        ClickOn(4, 4),  // d2-d4
    };
    const Codes keys = Join({
        Steps(Right, 4), {Enter},        Steps(Up, 2),   {Enter},  // e2-e4
        Steps(Right, 2), Steps(Down, 3), {Enter},        {Enter},        {Enter},      Steps(Up, 3),
        {Enter},         Steps(Down, 3), {Enter},        Steps(Left, 1), Steps(Up, 2), {Enter},
        {0, Up},         Steps(Left, 2), Steps(Down, 2), {Enter},        Steps(Up, 2), {Enter},
    });
    const Lines byClicks = Play(clicks);
    const std::vector<uint8_t> clickScreen = screen;
    const PieceTable clickPieces = pieces;
    const Lines byKeys = Play(Keys(keys));

    EXPECT_EQ(WithoutClicks(byClicks), byKeys);
    EXPECT_EQ(std::count_if(byClicks.begin(), byClicks.end(),
                            [](const std::string& l) { return l.rfind("click ", 0) == 0; }),
              static_cast<long>(clicks.size()) - 2);
    EXPECT_TRUE(clickScreen == screen) << "the screens differ";
    EXPECT_EQ(std::memcmp(&clickPieces, &pieces, sizeof pieces), 0);
    EXPECT_EQ(pieces[WhiteSide][4].Y, 4);   // d4
    EXPECT_EQ(pieces[WhiteSide][15].X, 6);  // the knight on f3
    for (const char* refusal :
         {"text 405 173 4 2 \"Cant Take your Own\"", "text 435 173 13 2 \"Illegal Move\""}) {
        EXPECT_NE(std::find(byKeys.begin(), byKeys.end(), refusal), byKeys.end()) << refusal;
    }
}

// The keys of a click start from where the cursor is when the click is read,
// after the keys typed before it, and the click's line comes when it is read.
TEST_F(ClickGameTest, AClickStartsFromTheCursorWhenItIsRead) {
    const Lines lines =
        Play({PlayerInput::Key(0), PlayerInput::Key(Up), PlayerInput::Key(Up), ClickOn(2, 2)});
    const auto at = std::find(lines.begin(), lines.end(), "click 90 390");
    ASSERT_NE(at, lines.end());
    // Up, then the capital H (also up): the cursor is on a4 when the click is read.
    const Lines keys(at + 1, lines.end());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "key 0"), 3);
    EXPECT_EQ(keys[0], "key 0");
    EXPECT_EQ(keys[1], "key 77");
    EXPECT_EQ(keys[3], "key 80");
    EXPECT_EQ(keys[5], "key 80");
    EXPECT_EQ(keys[6], "key 13");
    EXPECT_EQ(CursorX, 2);
    EXPECT_EQ(CursorY, 2);
    EXPECT_EQ(SelectedSlot, 2);  // the b2 pawn chosen
    EXPECT_EQ(InputMode, ChoosingDestination);
}

Lines Without(Lines lines, const std::string& last) {
    if (!lines.empty() && lines.back() == last) lines.pop_back();
    return lines;
}

// A new game starts over from start-up, as the program did: the same log and
// screen as a fresh run of the keys after it, the game before it gone, and
// the keys of a click are not carried over.
TEST_F(ClickGameTest, ANewGameStartsOverFromStartUp) {
    const Codes before = Join({Steps(Right, 4), {Enter}, Steps(Up, 2), {Enter}, {Enter}});
    const Codes after = Join({{Enter}, Steps(Up, 1), {Enter}});
    std::vector<PlayerInput> inputs = Keys(before);
    inputs.push_back(PlayerInput::NewGame());
    inputs.push_back(ClickOn(3, 2));
    inputs.push_back(PlayerInput::NewGame());
    for (uint8_t code : after) inputs.push_back(PlayerInput::Key(code));

    const Lines both = Play(inputs);
    const std::vector<uint8_t> bothScreen = screen;
    const PieceTable bothPieces = pieces;
    const int16_t moves = MoveNumber;

    Lines want = Without(Play(Keys(before)), "eof");
    want.push_back("newgame");
    const Lines clicked = Without(Play({ClickOn(3, 2)}), "eof");
    want.insert(want.end(), clicked.begin(), clicked.end());
    want.push_back("newgame");
    const Lines fresh = Play(Keys(after));
    want.insert(want.end(), fresh.begin(), fresh.end());

    EXPECT_EQ(both, want);
    EXPECT_TRUE(bothScreen == screen) << "the screen after the new game differs from a fresh one";
    EXPECT_EQ(std::memcmp(&bothPieces, &pieces, sizeof pieces), 0);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), "sound 600"), 3);
}

}  // namespace
