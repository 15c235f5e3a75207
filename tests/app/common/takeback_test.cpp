// Taking back a move, on the session as torvel-headless plays it: the game
// after `SCRIPT takeback MORE` is the game of the script cut where the
// takeback goes back to, followed by MORE, to the screen, the state and the
// event log after the takeback's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/move_list.h"
#include "app/common/session.h"
#include "app/desktop/game_file.h"
#include "app/desktop/recent_games.h"
#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "state/position.h"
#include "support/child_process.h"
#include "support/played_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Screen = std::vector<uint8_t>;

class SilentFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string& message) override { Told.push_back(message); }
    Lines Told;
};

struct Played {
    Lines Log;
    Screen Shown;
    ProgramState Final;
    Lines Moves;
};

// OnSession plays the inputs from start-up on a session over the headless
// machine, as torvel-headless does, keeping the game in `store` if given.
Played OnSession(const std::vector<PlayerInput>& inputs, GameStore* store = nullptr) {
    struct Sink : EventSink {
        void Event(const char* line) override { All.emplace_back(line); }
        Lines All;
    } sink;
    struct Texts : GameObserver {
        void TextDrawn(int x, int y, int colour, int, const char* text) override {
            All.push_back({x, y, colour, text});
        }
        std::vector<DrawnText> All;
    } texts;
    HeadlessBackend machine;
    SilentFront front;
    Session session(machine, front);
    session.LogEvents(&sink);
    session.Watch(&texts);
    session.Keep(store);
    machine.TellEndTo(&session.Log());
    machine.SetInputs(inputs);
    session.Use();
    PlayFromStartUp();
    const auto& p = Graphics().Pixels;
    return {sink.All, Screen(&p[0][0], &p[0][0] + sizeof p), State, MoveList(texts.All)};
}

// The plain runner's game, without a session: what a takeback must equal.
Played Plainly(const std::vector<PlayerInput>& inputs) {
    Played played;
    played.Log = RunnerLog(inputs);
    const auto& p = Graphics().Pixels;
    played.Shown.assign(&p[0][0], &p[0][0] + sizeof p);
    played.Final = State;
    return played;
}

// GoOnWith goes on with the game in the file at `path`, as torvel
// --continue does, with these keys after its replay; the screen at the end.
Screen GoOnWith(const std::string& path, const std::string& keys) {
    GameFile file;
    std::string problem;
    EXPECT_TRUE(file.OpenToGoOn(path, problem)) << problem;
    HeadlessBackend machine;
    SilentFront front;
    Session session(machine, front);
    session.Keep(&file);
    session.Replay(file.Replay());
    machine.SetInputs(ScriptInputs(keys));
    session.Use();
    PlayFromStartUp();
    EXPECT_TRUE(front.Told.empty()) << keys << ": " << front.Told[0];
    const auto& p = Graphics().Pixels;
    return Screen(&p[0][0], &p[0][0] + sizeof p);
}

bool SameState(const ProgramState& a, const ProgramState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The keys of each White move of tests/data/game1.script, one line each (the
// twelfth a refused move), as in that file.
Lines GameOneMoves() {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    Lines moves;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#' && line != "esc") moves.push_back(line);
    }
    return moves;
}

std::string FirstLines(const Lines& moves, size_t count) {
    std::string script;
    for (size_t i = 0; i < count; ++i) script += moves[i] + "\n";
    return script;
}

// TailAfter: the log of `whole` after its first `count` lines.
Lines TailAfter(const Lines& whole, size_t count) {
    return Lines(whole.begin() + static_cast<std::ptrdiff_t>(count), whole.end());
}

const char More[] = "up click h2 click h3 right";

TEST(TakeBack, GoesBackToTheWaitAfterTheMoveBefore) {
    const Lines moves = GameOneMoves();
    ASSERT_EQ(moves.size(), 14u);
    const struct {
        size_t Played;      // lines of game1 played
        const char* Extra;  // typed after them, before the takeback
        size_t Cut;         // lines of game1 the takeback goes back to
    } cases[] = {
        {1, "", 0},          // one move: back to start-up
        {2, "", 1},          // two moves: to the first move's end
        {5, "up up", 4},     // keys typed since the last move go with it
        {5, "click a1", 4},  // so does a piece chosen
        {9, "", 8},          // to a copy the session keeps
        {12, "", 10},        // a refused move is no move: back past it too
        {14, "", 13},        // the whole game
    };
    for (const auto& c : cases) {
        const std::string script = FirstLines(moves, c.Played) + c.Extra + "\n";
        const std::string cut = FirstLines(moves, c.Cut);
        SCOPED_TRACE(script + "takeback");
        const Played taken = OnSession(ScriptInputs(script + "takeback\n" + More));
        const Played before = Plainly(ScriptInputs(script));
        const Played atCut = Plainly(ScriptInputs(cut));
        const Played expected = Plainly(ScriptInputs(cut + More));

        EXPECT_TRUE(taken.Shown == expected.Shown) << "another screen";
        EXPECT_TRUE(SameState(taken.Final, expected.Final)) << "another state";
        Lines log(before.Log.begin(), before.Log.end() - 1);  // without its eof
        log.push_back("takeback");
        const Lines after = TailAfter(expected.Log, atCut.Log.size() - 1);
        log.insert(log.end(), after.begin(), after.end());
        EXPECT_EQ(taken.Log, log);
    }
}

// Taken back again and again, the game goes back to start-up, where a
// takeback does nothing: no line, the game as it stands.
TEST(TakeBack, RepeatedDownToStartUpThenNothing) {
    const Lines moves = GameOneMoves();
    const std::string script = FirstLines(moves, 3);
    const Played taken = OnSession(
        ScriptInputs(script + "takeback takeback takeback takeback " + "takeback " + More));
    const Played startUp = Plainly({});
    const Played expected = Plainly(ScriptInputs(More));
    EXPECT_TRUE(taken.Shown == expected.Shown);
    EXPECT_TRUE(SameState(taken.Final, expected.Final));
    Lines log = Plainly(ScriptInputs(script)).Log;
    log.pop_back();
    log.insert(log.end(), {"takeback", "takeback", "takeback"});
    const Lines after = TailAfter(expected.Log, startUp.Log.size() - 1);
    log.insert(log.end(), after.begin(), after.end());
    EXPECT_EQ(taken.Log, log);
}

// The keys a takeback gives the game again are its own already: counted
// once, a second takeback after more moves goes back exactly one move.
TEST(TakeBack, AgainAfterMovesPlayedSinceTheLast) {
    const Lines moves = GameOneMoves();
    const std::string afterTwo = FirstLines(moves, 2);
    const char twoMoves[] = "click f1 click b5 click b5 click c6\n";  // game1's third and fourth
    const Played taken =
        OnSession(ScriptInputs(FirstLines(moves, 3) + "takeback " + twoMoves + "takeback " + More));
    const Played expected = Plainly(ScriptInputs(afterTwo + "click f1 click b5 " + More));
    EXPECT_TRUE(taken.Shown == expected.Shown) << "another screen";
    EXPECT_TRUE(SameState(taken.Final, expected.Final)) << "another state";
}

TEST(TakeBack, WithNoMovePlayedDoesNothing) {
    const std::string script = "up right enter left";  // a piece chosen, no move
    const Played taken = OnSession(ScriptInputs("takeback " + std::string(script) + " takeback"));
    const Played plain = Plainly(ScriptInputs(script));
    EXPECT_TRUE(taken.Shown == plain.Shown);
    EXPECT_TRUE(SameState(taken.Final, plain.Final));
    EXPECT_EQ(taken.Log, plain.Log);
}

// The store follows: the file holds the game as it stands after the
// takeback, cut at the byte where that point's keys end, and replays to the
// same screen; a game read back and taken back into its replayed part is
// written anew, whole.
TEST(TakeBack, TheRecordingHoldsTheGameAsItThenStands) {
    const fs::path folder = MakeTempFolder("torvel-takeback");
    ASSERT_FALSE(folder.empty());
    const Lines moves = GameOneMoves();
    const std::string path = (folder / "game").string();
    {
        GameFile file;
        std::string problem;
        ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
        OnSession(ScriptInputs(FirstLines(moves, 2)), &file);
    }
    const std::string afterTwo = ReadWholeFile(path);
    std::ofstream(path, std::ios::app) << "# a note of the player's\n";
    {
        GameFile file;
        std::string problem;
        ASSERT_TRUE(file.OpenNew((folder / "long").string(), problem)) << problem;
        OnSession(ScriptInputs(FirstLines(moves, 3) + "up up takeback"), &file);
    }
    EXPECT_EQ(ReadWholeFile((folder / "long").string()), afterTwo);

    const Played shown = OnSession(ScriptInputs(FirstLines(moves, 4) + "takeback takeback"));
    GoOnWith(path, moves[2] + " " + moves[3] + " takeback takeback");  // two moves read back
    const std::string retaken = ReadWholeFile(path);
    const Played replayed = Plainly(ScriptInputs(retaken));
    EXPECT_TRUE(replayed.Shown == shown.Shown) << retaken;
    EXPECT_EQ(retaken, afterTwo + "# a note of the player's\n")
        << "the file is cut: what it held before stays as it was";
    RemoveTempFolder(folder);
}

// A takeback past where a game read back ended, into its replayed part,
// leaves the file holding the game as it then stands, which replays to the
// same screen.
TEST(TakeBack, IntoAGameReadBackTheFileHoldsWhatIsLeft) {
    const fs::path folder = MakeTempFolder("torvel-readback");
    ASSERT_FALSE(folder.empty());
    const Lines moves = GameOneMoves();
    const std::string path = (folder / "game").string();
    {
        GameFile file;
        std::string problem;
        ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
        OnSession(ScriptInputs(FirstLines(moves, 3)), &file);
    }
    GoOnWith(path, "takeback takeback up");
    const std::string left = ReadWholeFile(path);
    EXPECT_TRUE(Plainly(ScriptInputs(left)).Shown ==
                Plainly(ScriptInputs(FirstLines(moves, 1) + "up")).Shown)
        << left;
    RemoveTempFolder(folder);
}

// A takeback into a game read back cuts its file just after the token where
// the game then stands: the player's comments, clicks and blanks before it
// stay as written, and the cut game replays to the screen shown.
TEST(TakeBack, IntoAGameReadBackKeepsWhatThePlayerWrote) {
    const fs::path folder = MakeTempFolder("torvel-takeback");
    ASSERT_FALSE(folder.empty());
    const Lines moves = GameOneMoves();
    const std::string second = "# the second move\nclick d2\nclick   d4";
    const std::string written =
        "# my game, by hand\n\n" + moves[0] + "\n" + second + "\n# a third\n" + moves[2] + "\n";
    const std::string path = (folder / "game").string();
    std::ofstream(path) << written;
    const struct {
        const char* Keys;      // typed after the replay
        std::string Kept;      // what the file then holds
        std::string Replayed;  // the game it stands for
    } cases[] = {
        {"takeback", "# my game, by hand\n\n" + moves[0] + "\n" + second,
         moves[0] + " click d2 click d4"},
        {"takeback takeback", "# my game, by hand\n\n" + moves[0], moves[0]},
        {"takeback takeback takeback", "# my game, by hand\n\n", ""},
        {"takeback takeback up", "# my game, by hand\n\n" + moves[0] + "\nup\n", moves[0] + " up"},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::trunc) << written;
        const Screen shown = GoOnWith(path, c.Keys);
        const std::string kept = ReadWholeFile(path);
        EXPECT_EQ(kept, c.Kept) << c.Keys;
        EXPECT_TRUE(Plainly(ScriptInputs(kept)).Shown == shown) << c.Keys;
        EXPECT_TRUE(Plainly(ScriptInputs(c.Replayed)).Shown == shown) << c.Keys;
    }
    RemoveTempFolder(folder);
}

// A new game is held until its first move: the recent game before it stays
// as it was, and a takeback before that move goes back to it, to its screen,
// its later keys added to its own file; the first move begins a new recent
// game, and the one before is still there as it was.
TEST(TakeBack, ANewGameKeepsTheGameBeforeAndGoesBackToIt) {
    const fs::path state = MakeTempFolder("torvel-kept");
    ASSERT_FALSE(state.empty());
    const Lines moves = GameOneMoves();
    GamesFolder folder;
    std::string problem;
    ASSERT_TRUE(folder.Open(state.string(), problem)) << problem;
    const std::string before = "# my game\n" + moves[0] + "\n";
    std::ofstream(state / "games" / "1999-01-01-000000.torvel") << before;
    auto names = [&] {
        Lines found;
        for (const auto& entry : fs::directory_iterator(state / "games")) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    {
        GameFile file;
        file.KeepGamesIn(&folder);
        ASSERT_TRUE(file.StartRecent("1999-01-01-000000.torvel", problem)) << problem;
        OnSession(ScriptInputs("up up right enter"), &file);  // no move
    }
    EXPECT_EQ(ReadWholeFile(state / "games" / "1999-01-01-000000.torvel"), before);
    EXPECT_EQ(names(), Lines{"1999-01-01-000000.torvel"});
    {
        GameFile file;
        file.KeepGamesIn(&folder);
        ASSERT_TRUE(file.StartRecent("1999-01-01-000000.torvel", problem)) << problem;
        const Played back = OnSession(ScriptInputs("up takeback " + moves[1]), &file);
        EXPECT_TRUE(back.Shown == Plainly(ScriptInputs(moves[0] + " " + moves[1])).Shown);
    }
    const std::string goneOn = ReadWholeFile(state / "games" / "1999-01-01-000000.torvel");
    EXPECT_EQ(goneOn.rfind(before, 0), 0u) << goneOn;
    EXPECT_TRUE(Plainly(ScriptInputs(goneOn)).Shown ==
                Plainly(ScriptInputs(moves[0] + " " + moves[1])).Shown)
        << goneOn;
    EXPECT_EQ(names(), Lines{"1999-01-01-000000.torvel"});
    {
        GameFile file;
        file.KeepGamesIn(&folder);
        ASSERT_TRUE(file.StartRecent("1999-01-01-000000.torvel", problem)) << problem;
        OnSession(ScriptInputs(moves[0] + " up"), &file);
    }
    EXPECT_EQ(ReadWholeFile(state / "games" / "1999-01-01-000000.torvel"), goneOn);
    const Lines now = names();
    ASSERT_EQ(now.size(), 2u);
    const std::string kept = ReadWholeFile(state / "games" / now[1]);
    EXPECT_EQ(kept.rfind(GameFileHeader, 0), 0u) << kept;
    EXPECT_TRUE(Plainly(ScriptInputs(kept)).Shown == Plainly(ScriptInputs(moves[0] + " up")).Shown)
        << kept;
    RemoveTempFolder(state);
}

// The list of moves, from the texts drawn, as the panel writes them.
TEST(MoveList, OneNumberedLinePerMovePairFollowingTakebacks) {
    const Lines moves = GameOneMoves();
    const Played whole = OnSession(ScriptInputs(FirstLines(moves, 14)));
    ASSERT_EQ(whole.Moves.size(), 13u);
    EXPECT_EQ(whole.Moves[0], "1. E2-E4 E7-E6");
    EXPECT_EQ(whole.Moves[2], "3. BF1-B5 HB8-C6");  // a piece's letter
    EXPECT_EQ(whole.Moves[3], "4. BB5:C6 D7:C6");   // captures
    EXPECT_EQ(whole.Moves[12], "13. HC3:B5 BF8-D6");
    const Played taken = OnSession(ScriptInputs(FirstLines(moves, 5) + "takeback takeback"));
    EXPECT_EQ(taken.Moves, Lines(whole.Moves.begin(), whole.Moves.begin() + 3));
    EXPECT_TRUE(OnSession(ScriptInputs(FirstLines(moves, 1) + "takeback")).Moves.empty());
    // A White move whose answer is not drawn stands alone.
    EXPECT_EQ(MoveList({{480, 207, 15, "1.  E2-E4"}, {480, 238, 1, ""}}), Lines{"1. E2-E4"});
}

}  // namespace
