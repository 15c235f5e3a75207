// The page's session against the stand-in page: the game kept in the
// browser key by key and replayed at once when the page opens again, a kept
// game that cannot be used discarded with a message, the notices and what of
// them is said.
#include "app/web/page_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/web/stand_in_page.h"
#include "backends/web/web_page.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "script/key_script.h"
#include "state/position.h"
#include "support/played_game.h"

namespace {

using Lines = std::vector<std::string>;

const auto Script = ScriptInputs;

// PageInputs: inputs as the page's queue gives them.
std::vector<int> PageInputs(const std::vector<PlayerInput>& inputs) {
    std::vector<int> values;
    for (const PlayerInput& input : inputs) {
        switch (input.What) {
            case PlayerInput::Kind::Key:
                values.push_back(input.Code);
                break;
            case PlayerInput::Kind::Click:
                values.push_back(TorvelPageClick + input.Y * 640 + input.X);
                break;
            case PlayerInput::Kind::NewGame:
                values.push_back(TorvelPageNewGame);
                break;
            case PlayerInput::Kind::TakeBack:
                values.push_back(TorvelPageTakeBack);
                break;
            case PlayerInput::Kind::Review:
                values.push_back(input.X < 0 ? TorvelPageBack : TorvelPageReview - input.X);
                break;
        }
    }
    return values;
}

std::vector<uint8_t> ShownRgba() {
    return ScreenRgba();
}

// Reference: the runner's log (without its eof) and screen for these inputs.
Lines Reference(const std::vector<PlayerInput>& inputs, std::vector<uint8_t>* screen = nullptr) {
    Lines log = RunnerLog(inputs);
    if (screen != nullptr) *screen = ShownRgba();
    if (!log.empty() && log.back() == "eof") log.pop_back();
    return log;
}

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PageSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { Page() = StandInPage{}; }
    void TearDown() override { UseBackend(nullptr); }

    // Open plays the page opened with `kept` in the browser's storage and
    // `inputs` from the player, until they run out or the game ends.
    void Open(const std::string& kept, const std::vector<PlayerInput>& inputs) {
        Page().Kept = kept;
        Page().Inputs = PageInputs(inputs);
        ResetProgramState();
        ResetGraphics();
        WebBackend page;
        PageSession session(page);
        session.Start();
        session.Use();
        try {
            RunProgram();
        } catch (const PageKeysRanOut&) {
        } catch (const PageSuspended&) {
        } catch (const PageReturnedToKept&) {
        }
        UseBackend(nullptr);
    }
};

// KeysOf: the key codes in a script's text ("" holds none).
const auto KeysOf = ScriptInputs;

// Each key the game reads is kept before the next input is read, a click
// as the keys it stood for, Esc not at all; what is kept replays to the
// screen the game left.
TEST_F(PageSessionTest, EachKeyIsKeptBeforeTheNextIsRead) {
    const auto played = Script("click e2 click e4 up enter click a2 click a4 72 104 click b1");
    Open("", Joined(played, Script("esc")));
    const std::string withEsc = Page().Kept;
    Page() = StandInPage{};
    Open("", played);
    const std::string kept = Page().Kept;
    EXPECT_EQ(withEsc, kept) << "Esc is kept";
    ASSERT_EQ(kept.rfind(KeptGameHeader, 0), 0u) << kept;
    EXPECT_EQ(kept.find("click"), std::string::npos) << kept;
    std::vector<uint8_t> replayed;
    Reference(Script(kept), &replayed);
    EXPECT_TRUE(Page().Shown == replayed) << "the kept game replays to another screen:\n" << kept;

    const StandInPage& page = Page();
    ASSERT_EQ(page.KeptAtEachRead.size(), page.LogSizeAtEachRead.size());
    ASSERT_GT(page.KeptAtEachRead.size(), 10u);
    for (size_t i = 0; i < page.KeptAtEachRead.size(); ++i) {
        std::vector<PlayerInput> read;
        for (size_t line = 0; line < page.LogSizeAtEachRead[i]; ++line) {
            if (page.Log[line].rfind("key ", 0) == 0) {
                read.push_back(PlayerInput::Key(std::stoi(page.Log[line].substr(4))));
            }
        }
        if (!read.empty() && read.back() == PlayerInput::Key(0)) read.pop_back();
        EXPECT_EQ(KeysOf(page.KeptAtEachRead[i]), read) << "at input " << i << ", kept:\n"
                                                        << page.KeptAtEachRead[i];
    }
}

// A kept game is replayed at once: nothing is shown, sounded or waited for
// until the game asks for the player's first input; then the page shows the
// position and the player goes on, the kept game growing from there. The
// log and the screen are those of the whole game played plainly.
TEST_F(PageSessionTest, AKeptGameIsReplayedAtOnceThenThePlayerGoesOn) {
    const auto before = Script("right right right right enter up up enter left enter up enter");
    Open("", before);
    const std::string kept = Page().Kept;
    std::vector<uint8_t> atReload;
    Reference(before, &atReload);

    const auto after = Script("click g1 click f3 up");
    Page() = StandInPage{};
    Open(kept, after);
    std::vector<uint8_t> expected;
    EXPECT_EQ(Page().Log, Reference(Joined(before, after), &expected));
    EXPECT_TRUE(Page().Shown == expected);
    std::vector<PlayerInput> read;
    for (const std::string& line : Page().Log) {
        if (line.rfind("key ", 0) == 0) read.push_back(PlayerInput::Key(std::stoi(line.substr(4))));
    }
    EXPECT_EQ(KeysOf(Page().Kept), read) << "the kept game grows from where it was";
    const Lines& calls = Page().Calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "show") << "the first call is the position shown";
    EXPECT_EQ(calls[1], "key");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "tone 600"), 0) << "no start-up tone";
    // What the page showed first is the position before the reload.
    Page() = StandInPage{};
    Open(kept, {});
    EXPECT_TRUE(Page().Shown == atReload);
}

// A kept game that cannot be used is discarded before any of it is played:
// the page says why, keeps nothing, and a new game starts from start-up.
TEST_F(PageSessionTest, AKeptGameThatCannotBeUsedIsDiscardedWithAMessage) {
    const std::string header = KeptGameHeader;
    const struct {
        const char* Name;
        std::string Kept;
        std::string Why;
    } cases[] = {
        {"not Torvel's", "right\nenter\n", "it is not a game kept by Torvel"},
        {"a header cut short", header.substr(0, 20), "it is not a game kept by Torvel"},
        {"a bad token", header + "right\nenter\nrigth\n",
         "line 4: bad token \"rigth\" (expected up, down, left, right, enter, esc, click SQUARE "
         "or a key code 0..255)"},
        {"a code out of range", header + "300\n", "line 2: bad token \"300\""},
        {"a click off the board", header + "click i9\n", "line 2: bad token \"i9\""},
        {"bytes of another kind", header + "up\n\xff\x01<b>\n",
         "line 3: bad token \"\\xFF\\x01<b>\""},
        {"an Esc", header + "up\nesc\nup\n", "line 3: an Esc (key code 27) ends the game there"},
        {"too long", header + std::string(MaxKeptGameBytes, '\n'),
         "it is " + std::to_string(header.size() + MaxKeptGameBytes) +
             " bytes long, more than the " + std::to_string(MaxKeptGameBytes) +
             " a kept game may be"},
    };
    const Lines startUp = Reference({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page() = StandInPage{};
        testing::internal::CaptureStderr();
        Open(c.Kept, {});
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Page().Kept, "");
        EXPECT_EQ(Page().Log, startUp);
        ASSERT_EQ(Page().Notices.size(), 1u);
        // The player reads a player's words; the reason goes to the console.
        const std::string& notice = Page().Notices[0];
        EXPECT_EQ(notice,
                  "flash 10000 the game kept in this browser could not be read back, so a new game "
                  "starts");
        const std::string start = "torvel: the kept game was discarded: ";
        EXPECT_EQ(console.rfind(start, 0), 0u) << console;
        EXPECT_EQ(console.find(c.Why), start.size()) << console;
        ASSERT_FALSE(Page().Said.empty());
        EXPECT_EQ("flash 10000 " + Page().Said[0], notice);
    }
}

// The longest kept game is read back and played.
TEST_F(PageSessionTest, AKeptGameOfTheLargestSizeIsReplayed) {
    std::string kept = KeptGameHeader;
    kept += std::string(MaxKeptGameBytes - kept.size() - 6, '\n') + "right\n";
    Open(kept, {});
    EXPECT_EQ(Page().Notices, Lines{});
    EXPECT_EQ(Page().Log, Reference(Script("right")));
}

// A new game, F2 or a new program's, leaves the game before it kept until
// its first move; then the game before goes to the recent games. A Take
// back before that move goes back to the game before (the page replays it);
// one after it takes back the new game's move.
TEST_F(PageSessionTest, ANewGameKeepsTheOneBeforeUntilItsFirstMove) {
    const auto before = Script("right right right right enter up up enter");  // e2-e4
    Open("", before);
    const std::string old = Page().Kept;
    const auto NewGame = PlayerInput::NewGame(), TakeBack = PlayerInput::TakeBack();
    std::vector<uint8_t> startUp;
    Reference({}, &startUp);
    const struct {
        const char* Name;
        bool Afresh;  // a new program, after Esc; else F2 in the game
        std::vector<PlayerInput> Inputs;
        bool Returned;
        std::vector<PlayerInput> Kept;  // the keys kept at the end
        size_t Recent;                  // games gone to the recent ones
    } cases[] = {
        {"F2, keys but no move", false, Joined({NewGame}, Script("up enter")), false, before, 0},
        {"F2, F2 again, Take back", false,
         Joined({NewGame}, Joined(Script("up"), {NewGame, TakeBack})), true, before, 0},
        {"F2, a move", false, Joined({NewGame}, Script("enter up enter")), false,
         Script("enter up enter"), 1},
        // The new game's move alone is taken back: start-up, kept as none.
        {"F2, a move, Take back",
         false,
         Joined({NewGame}, Joined(Script("enter up enter"), {TakeBack})),
         false,
         {},
         1},
        {"a new program, Take back", true, Joined(Script("up"), {TakeBack}), true, before, 0},
        {"a new program, a move", true, Script("right enter up enter"), false,
         Script("right enter up enter"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page() = StandInPage{};
        Page().Afresh = c.Afresh;
        Open(old, c.Inputs);  // the game before replayed, or held by a new program
        EXPECT_EQ(Page().Returned, c.Returned);
        EXPECT_EQ(KeysOf(Page().Kept), c.Kept);
        ASSERT_EQ(Page().Recent.size(), c.Recent);
        if (c.Recent > 0) {
            EXPECT_EQ(KeysOf(Page().Recent[0]), before);
        }
        if (c.Afresh) {
            EXPECT_EQ(Page().Log.front(), "sound 600") << "a new program replays none";
        }
        if (c.Kept.empty()) {
            EXPECT_TRUE(Page().Shown == startUp);
        }
    }
}

// The kept game is kept with how it stands, the moves and the kings taken.
TEST_F(PageSessionTest, TheKeptGameIsKeptWithHowItStands) {
    // e2-e4, Ke1-e2, Ke2-e3: Black's queen takes the king on e3.
    Open("", Script("click e2 click e4 click e1 click e2 click e2 click e3 up"));
    EXPECT_EQ(Page().KeptMoves, 3);
    EXPECT_EQ(Page().KeptKings, 1);
    Open(Page().Kept, {});
    EXPECT_EQ(Page().KeptMoves, 3) << "as read back";
}

// Storage that refuses (private browsing, a full quota) does not stop the
// game: the page says so once, plainly, keeps nothing, and the game is as
// without.
TEST_F(PageSessionTest, StorageThatRefusesIsToldOnceAndTheGameGoesOn) {
    const auto played = Script("right right right right enter up up enter up enter");
    const std::string after =
        ": it goes on, but a reload of the page starts a new one; Save game keeps it as a file";
    for (const bool full : {false, true}) {
        Page() = StandInPage{};
        Page().KeepRefused = !full;
        Page().StorageFull = full;
        Open("", played);
        EXPECT_EQ(Page().Log, Reference(played));
        EXPECT_EQ(Page().Notices,
                  Lines{"flash 10000 " +
                        std::string(full ? "the browser's storage is full"
                                         : "the browser refused to keep this game") +
                        after});
    }
}

// A game too long to keep is no longer kept, and none of it stays.
TEST_F(PageSessionTest, AGameTooLongToKeepIsToldAndNoneOfItStays) {
    std::string kept = KeptGameHeader;
    kept += std::string(MaxKeptGameBytes - kept.size() - 12, '\n');
    Open(kept, Script("right right right"));
    EXPECT_EQ(Page().Kept, "");
    EXPECT_EQ(Page().Notices,
              Lines{"flash 10000 this game has grown longer than the page keeps: it goes on, but "
                    "a reload of the page starts a new one; Save game keeps it as a file"});
    EXPECT_EQ(Page().Log, Reference(Script("right right right")));
}

// The notices are the window's: a refusal for 3 s (the page told it was one,
// to be felt), a king taken until a new game, which is also said; none of
// them while a kept game is replayed.
TEST_F(PageSessionTest, NoticesAreShownAndAKingTakenIsSaid) {
    // e2-e4, Ke1-e2, Ke2-e3: Black's queen takes the king on e3; then a refusal.
    const auto losing = Script("click e2 click e4 click e1 click e2 click e2 click e3");
    Open("", Joined(losing, Script("click a2 click a2")));
    const std::string king = "your king has been taken (F2: new game)";
    EXPECT_EQ(Page().Notices,
              (Lines{"notice " + king, "flash 3000 Cant Take your Own", "refused"}));
    EXPECT_TRUE(Has(Page().Said, king));

    const std::string kept = Page().Kept;
    Page() = StandInPage{};
    Open(kept, {PlayerInput::NewGame()});
    EXPECT_EQ(Page().Notices, (Lines{"notice " + king, "notice ", "flash 0 "}))
        << "the replay shows the king's notice once, the refusal not at all";
}

// The panel's lines are not said as the game writes them (the page's script
// says the computer's move and, on request, the panel, from the game's
// state); a refusal is, while it is on the screen, and its erasure is not.
TEST_F(PageSessionTest, OnlyTheRefusalsAreSaidOfWhatTheGameWrites) {
    Open("", Script("right right right right enter up up enter"));
    EXPECT_EQ(Page().Said, Lines{}) << "a move and the computer's answer";
    Page() = StandInPage{};
    Open("", Script("enter enter enter up up up enter"));
    EXPECT_EQ(Page().Said, (Lines{"Cant Take your Own", "Illegal Move"}));
}

// A game file opened is checked whole, its lines counted as the file has
// them: a valid one (the desktop's, with its own comments) becomes the kept
// game, with the page's header, the game before among the recent games; one
// that cannot be used, or holds no key, is refused with the line or why,
// and what the browser keeps is untouched.
TEST_F(PageSessionTest, AnOpenedFileIsKeptOnlyWhenValid) {
    const std::string desktop = "# Torvel: the keys of one game.\nright\nenter\nup\n";
    const struct {
        std::string file;
        std::string kept;  // what the browser keeps after it
        std::string told;  // "": nothing
    } cases[] = {
        {desktop, KeptGameHeader + desktop, ""},
        {std::string(KeptGameHeader) + "up\n", std::string(KeptGameHeader) + "up\n", ""},
        {"right\nrigth\n", "old",
         "flash 10000 the file is not a game Torvel can open (line 2); the game goes on"},
        {"up\nesc\n", "old",
         "flash 10000 the file is not a game Torvel can open (line 2); the game goes on"},
        {"", "old", "flash 10000 the file holds no move; the game goes on"},
        {"# a comment\n\n   \n# another\n", "old",
         "flash 10000 the file holds no move; the game goes on"},
        {std::string(MaxKeptGameBytes, '\n'), "old",
         "flash 10000 the file is too long to open; the game goes on"},
    };
    for (const auto& c : cases) {
        Page() = StandInPage{};
        Page().Kept = "old";
        Page().Opened = c.file;
        WebBackend page;
        PageSession session(page);
        EXPECT_EQ(session.Open(), c.told.empty()) << c.file.substr(0, 40);
        EXPECT_EQ(Page().Kept, c.kept);
        // The game it replaces goes to the recent games.
        EXPECT_EQ(Page().Recent, c.told.empty() ? Lines{"old"} : Lines{});
        if (c.told.empty()) {
            EXPECT_EQ(Page().Notices, Lines{});
        } else {
            EXPECT_EQ(Page().Notices, Lines{c.told});
        }
    }
}

// Save gives the game so far as the kept game's text, which replays it.
TEST_F(PageSessionTest, SaveGivesTheGameSoFar) {
    const auto played = Script("right right right right enter up up enter");
    Open("", played);
    WebBackend page;
    PageSession session(page);
    session.Start();  // goes on with the game the browser keeps
    session.Save();
    ASSERT_EQ(Page().Saved.size(), 1u);
    EXPECT_EQ(Page().Saved[0], Page().Kept);
    EXPECT_EQ(KeysOf(Page().Saved[0]), played);
}

}  // namespace
