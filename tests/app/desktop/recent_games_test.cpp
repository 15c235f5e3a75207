#include "app/desktop/recent_games.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Keys of whole moves from start-up: e2-e4, then d2-d4 (the cursor on e4).
const char E4[] = "right\nright\nright\nright\nenter\nup\nup\nenter\n";
const char D4[] = "left\ndown\ndown\nenter\nup\nup\nenter\n";

class RecentGamesTest : public TempFolderTest {
  protected:
    RecentGamesTest() : TempFolderTest("torvel-recent") {}

    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directory(folder / "games");
    }

    // Game writes a game file last written `age` seconds before the others'
    // base time.
    fs::path Game(const std::string& name, const std::string& text, int age = 0) {
        const fs::path path = folder / "games" / name;
        std::ofstream(path, std::ios::binary) << text;
        const timespec times[2] = {{1700000000 - age, 0}, {1700000000 - age, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }

    std::vector<RecentGame> Listed(GamesFolder& games, bool summarize, Names& told) {
        std::string problem;
        if (games.Fd() < 0) {
            EXPECT_TRUE(games.Open(folder.string(), problem)) << problem;
        }
        return games.Games(summarize, told);
    }

    static Names NamesOf(const std::vector<RecentGame>& games) {
        Names names;
        for (const RecentGame& game : games) names.push_back(game.Name);
        return names;
    }
};

// The most recently played first, whatever the names say; each with its
// moves and how it stands, from the game played through.
TEST_F(RecentGamesTest, GamesComeMostRecentlyPlayedFirstWithTheirMovesAndStanding) {
    Game("2020-01-01-000000.torvel", std::string("# mine\n") + E4 + D4, 30);
    Game("2024-05-05-000000.torvel", E4, 60);
    Game("2019-01-01-000000.torvel", "", 10);
    // e2-e4, Ke2, Ke3: Black's queen takes the king on e3.
    Game("2018-01-01-000000.torvel", "click e2 click e4 click e1 click e2 click e2 click e3\n", 20);
    Game("notes.txt", "not a game, not ours to look at");
    GamesFolder games;
    Names told;
    const std::vector<RecentGame> listed = Listed(games, true, told);
    EXPECT_TRUE(told.empty()) << told[0];
    ASSERT_EQ(NamesOf(listed), (Names{"2019-01-01-000000.torvel", "2018-01-01-000000.torvel",
                                      "2020-01-01-000000.torvel", "2024-05-05-000000.torvel"}));
    const struct {
        int Moves;
        const char* Standing;
    } expected[] = {{0, "playing"}, {3, "your king taken"}, {2, "playing"}, {1, "playing"}};
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_TRUE(listed[i].Summary.Read) << listed[i].Name;
        EXPECT_EQ(listed[i].Summary.Moves, expected[i].Moves) << listed[i].Name;
        EXPECT_EQ(Standing(listed[i].Summary), expected[i].Standing) << listed[i].Name;
    }
    EXPECT_EQ(fs::exists(folder / "games" / "notes.txt"), true);
}

// A new game beyond the most kept removes the least recently played, but
// never the one being played nor one another torvel has open.
TEST_F(RecentGamesTest, BeyondTheMostKeptTheLeastRecentlyPlayedGo) {
    for (size_t i = 0; i < RecentGamesKept + 3; ++i) {
        Game("game-" + std::to_string(100 + i) + ".torvel", E4, static_cast<int>(i) * 10);
    }
    const std::string oldest = "game-" + std::to_string(100 + RecentGamesKept + 2) + ".torvel";
    const std::string open = "game-" + std::to_string(100 + RecentGamesKept + 1) + ".torvel";
    const int held = ::open((folder / "games" / open).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    GamesFolder games;
    Names told;
    Listed(games, false, told);
    games.KeepRecent(oldest);  // being played: it stays
    const std::vector<RecentGame> listed = Listed(games, false, told);
    close(held);
    // The playing one and the open one stay beside the most kept but one.
    ASSERT_EQ(listed.size(), RecentGamesKept + 1);
    EXPECT_EQ(listed.front().Name, "game-100.torvel");
    EXPECT_EQ(listed[RecentGamesKept - 2].Name,
              "game-" + std::to_string(100 + RecentGamesKept - 2) + ".torvel");
    EXPECT_EQ(NamesOf(listed).back(), oldest);
    EXPECT_TRUE(fs::exists(folder / "games" / open));
    EXPECT_FALSE(fs::exists(folder / "games" /
                            ("game-" + std::to_string(100 + RecentGamesKept) + ".torvel")));
    EXPECT_FALSE(fs::exists(folder / "games" /
                            ("game-" + std::to_string(100 + RecentGamesKept - 1) + ".torvel")));
}

// What lies where a game would and is no game of ours is set aside under a
// name of its own, told once, and never written: a link's target, a FIFO, a
// folder's files and a newer game's bytes stay as they were.
TEST_F(RecentGamesTest, WhatIsNoGameOfOursIsSetAsideToldOnceAndLeftAsItIs) {
    const fs::path notes = Write("notes.txt", "my notes\n");
    fs::create_symlink(notes, folder / "games" / "link.torvel");
    ASSERT_EQ(mkfifo((folder / "games" / "fifo.torvel").c_str(), 0600), 0);
    fs::create_directory(folder / "games" / "folder.torvel");
    std::ofstream(folder / "games" / "folder.torvel" / "inside") << "inside\n";
    const std::string newer = "# Torvel\n# torvel-format: 2\nundo\nright\n";
    Game("newer.torvel", newer);
    Game("broken.torvel", "enter\nclick z9\n");
    Game("esc.torvel", "enter\nesc\n");
    Game("good.torvel", E4);
    Game("newer.torvel.set-aside", "set aside before\n");
    // What a torvel killed while it wrote a game whole left, and one still
    // being written by this one.
    Game(".old.torvel.4194305-0", E4);
    const std::string writing = ".new.torvel." + std::to_string(getpid()) + "-0";
    Game(writing, E4);
    const struct {
        const char* Name;
        const char* Aside;
        const char* Says;
    } cases[] = {
        {"link.torvel", "link.torvel.set-aside", "is a symbolic link, not a game of Torvel"},
        {"fifo.torvel", "fifo.torvel.set-aside", "is a FIFO, not a game of Torvel"},
        {"folder.torvel", "folder.torvel.set-aside", "is a folder, not a game of Torvel"},
        {"newer.torvel", "newer.torvel.set-aside-2",
         "was made by a newer Torvel; this one reads format 1"},
        {"broken.torvel", "broken.torvel.set-aside",
         "is not a game of Torvel (line 2: bad token \"z9\""},
        {"esc.torvel", "esc.torvel.set-aside", "is not a game of Torvel (line 2: an Esc"},
    };
    GamesFolder games;
    Names told;
    const std::vector<RecentGame> listed = Listed(games, false, told);
    EXPECT_EQ(NamesOf(listed), Names{"good.torvel"});
    ASSERT_EQ(told.size(), std::size(cases)) << ::testing::PrintToString(told);
    for (const auto& c : cases) {
        const fs::path aside = folder / "games" / c.Aside;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "games" / c.Name))) << c.Name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << c.Aside;
        bool said = false;
        for (const std::string& line : told) {
            said = said || (line.find(std::string("/games/") + c.Name + " " + c.Says) !=
                                std::string::npos &&
                            line.find(std::string("set aside as ") + c.Aside) != std::string::npos);
        }
        EXPECT_TRUE(said) << c.Name << " in " << ::testing::PrintToString(told);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "games" / "link.torvel.set-aside"));
    EXPECT_EQ(ReadWholeFile(notes), "my notes\n");
    EXPECT_TRUE(fs::is_fifo(folder / "games" / "fifo.torvel.set-aside"));
    EXPECT_EQ(ReadWholeFile(folder / "games" / "folder.torvel.set-aside" / "inside"), "inside\n");
    EXPECT_EQ(ReadWholeFile(folder / "games" / "newer.torvel.set-aside-2"), newer);
    EXPECT_EQ(ReadWholeFile(folder / "games" / "newer.torvel.set-aside"), "set aside before\n");
    EXPECT_FALSE(fs::exists(folder / "games" / ".old.torvel.4194305-0"));
    EXPECT_TRUE(fs::exists(folder / "games" / writing));

    told.clear();
    EXPECT_EQ(NamesOf(Listed(games, true, told)), Names{"good.torvel"});
    EXPECT_TRUE(told.empty()) << "told once: " << told[0];
}

// A game another torvel is writing is listed as in play, never judged nor
// set aside, and cannot be forgotten while it is played.
TEST_F(RecentGamesTest, AGameInPlayIsListedAndKeptUntilItEnds) {
    const fs::path path = Game("2026-01-01-000000.torvel", "righ");  // a key half written
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    GamesFolder games;
    Names told;
    std::vector<RecentGame> listed = Listed(games, true, told);
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Summary.Problem, "being played in another torvel");
    std::string problem;
    EXPECT_FALSE(games.Forget(listed[0].Name, problem));
    EXPECT_NE(problem.find("another torvel is playing it"), std::string::npos) << problem;
    EXPECT_TRUE(fs::exists(path));
    close(held);
    std::ofstream(path, std::ios::app) << "t\n";
    EXPECT_TRUE(games.Forget(listed[0].Name, problem)) << problem;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(Listed(games, false, told).empty());
}

// The game kept before there were recent games becomes the most recent one;
// a link there is set aside, its target untouched.
TEST_F(RecentGamesTest, TheGameKeptBeforeBecomesARecentGame) {
    Game("2020-01-01-000000.torvel", E4, 100);
    Write("game", std::string(E4) + D4);
    GamesFolder games;
    Names told;
    std::vector<RecentGame> listed = Listed(games, true, told);
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Summary.Moves, 2);
    EXPECT_EQ(ReadWholeFile(folder / "games" / listed[0].Name), std::string(E4) + D4);
    EXPECT_FALSE(fs::exists(folder / "game"));

    const fs::path notes = Write("notes.txt", "my notes\n");
    fs::create_symlink(notes, folder / "game");
    GamesFolder again;
    listed = Listed(again, false, told);
    EXPECT_EQ(listed.size(), 2u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("/game is a symbolic link, not a game of Torvel: set aside as "
                           "game.set-aside"),
              std::string::npos)
        << told[0];
    EXPECT_TRUE(fs::is_symlink(folder / "game.set-aside"));
    EXPECT_EQ(ReadWholeFile(notes), "my notes\n");
}

}  // namespace
