/*
 * Checks that a list of moves survives being turned into a link fragment and read back, and that a
 * damaged fragment is refused. Moves built from square names or a seeded generator go through
 * GameLinkFragment, then ReadGameLinkFragment, which fills a move list or a problem text. The last
 * test covers the other output, the click script made from the same moves.
 */
#include "script/game_link.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Files and ranks count from 1, so "e2" to "e4" gives {5, 2, 5, 4}. Nothing is checked: pass a
// lower-case file letter and a digit.
SquareMove Move(const char* from, const char* to) {
    return {static_cast<int8_t>(from[0] - 'a' + 1), static_cast<int8_t>(from[1] - '0'),
            static_cast<int8_t>(to[0] - 'a' + 1), static_cast<int8_t>(to[1] - '0')};
}

// The moves need not be possible in chess, only join two different squares. Square numbers run 0
// to 63 along the ranks: 12 gives file 12 % 8 + 1 = 5 and rank 12 / 8 + 1 = 2, which is e2.
std::vector<SquareMove> RandomMoves(std::mt19937& random, size_t count) {
    std::vector<SquareMove> moves;
    while (moves.size() < count) {
        const int from = static_cast<int>(random() % 64), to = static_cast<int>(random() % 64);
        // A skipped pair adds nothing, so the loop draws again until count moves are there.
        if (from == to) continue;
        moves.push_back({static_cast<int8_t>(from % 8 + 1), static_cast<int8_t>(from / 8 + 1),
                         static_cast<int8_t>(to % 8 + 1), static_cast<int8_t>(to / 8 + 1)});
    }
    return moves;
}

// The form is fixed: links made by one version open in every later one.
// These were worked out apart from the code, bit by bit.
TEST(GameLink, FragmentsOfKnownGames) {
    const struct {
        std::vector<SquareMove> Moves;
        const char* Fragment;
    } cases[] = {
        {{}, "1__8"},
        {{Move("e2", "e4")}, "1McDy5w"},
        {{Move("e2", "e4"), Move("d2", "d4")}, "1McLbNCk"},
        {{Move("e2", "e4"), Move("d2", "d4"), Move("g1", "f3")}, "1McLbGVCfBA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameLinkFragment(c.Moves), c.Fragment);
        std::vector<SquareMove> read;
        std::string problem;
        // Read here with a leading "#", and without one in the next test: both must work.
        ASSERT_TRUE(ReadGameLinkFragment(std::string("#") + c.Fragment, read, problem)) << problem;
        EXPECT_EQ(read, c.Moves);
    }
}

// Games of every length up to a long one read back as they were made; 40
// moves take 84 characters.
TEST(GameLink, EveryLengthReadsBackAsMade) {
    std::mt19937 random(7);
    // Steps by 1 up to 10, then by 29, so the last length is exactly 300.
    for (size_t count = 0; count <= 300; count += count < 10 ? 1 : 29) {
        const std::vector<SquareMove> moves = RandomMoves(random, count);
        const std::string fragment = GameLinkFragment(moves);
        std::vector<SquareMove> read;
        std::string problem;
        ASSERT_TRUE(ReadGameLinkFragment(fragment, read, problem)) << count << ": " << problem;
        EXPECT_EQ(read, moves) << count;
        for (char c : fragment.substr(1)) ASSERT_TRUE(std::isalnum(c) || c == '-' || c == '_');
    }
    EXPECT_EQ(GameLinkFragment(RandomMoves(random, 40)).size(), 84u);
}

// A link cut anywhere, or with any one character changed, is refused in a
// player's words and gives no move; one of a newer form says so.
TEST(GameLink, CutChangedAndNewerLinksAreRefused) {
    std::mt19937 random(11);
    const std::string fragment = GameLinkFragment(RandomMoves(random, 40));
    std::vector<SquareMove> read;
    std::string problem;
    for (size_t length = 0; length < fragment.size(); ++length) {
        EXPECT_FALSE(ReadGameLinkFragment(fragment.substr(0, length), read, problem)) << length;
        EXPECT_TRUE(read.empty());
    }
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // Starts at 1 because the form digit in front has its own cases below. With 84 characters this
    // tries 83 * 63 = 5229 changed links.
    for (size_t at = 1; at < fragment.size(); ++at) {
        for (char c : alphabet) {
            if (c == fragment[at]) continue;
            std::string changed = fragment;
            changed[at] = c;
            EXPECT_FALSE(ReadGameLinkFragment(changed, read, problem)) << changed;
        }
    }
    // Holds the message of the last refusal in the loop above.
    EXPECT_EQ(problem, "the link holds no game of Torvel's: it was cut or changed");
    // Variants of the one-move link above: a blank, padding, an unknown form, one character too
    // many, a percent sign.
    for (const char* bad : {"1McD y5w", "1McDy5w=", "xMcDy5w", "1McDy5w1", "1Mc%Dy5w"})
        EXPECT_FALSE(ReadGameLinkFragment(bad, read, problem)) << bad;
    EXPECT_FALSE(ReadGameLinkFragment("2McDy5w", read, problem));
    EXPECT_EQ(problem, "the link was made by a newer Torvel; this one reads links of form 1");
    EXPECT_FALSE(ReadGameLinkFragment("", read, problem));
    EXPECT_EQ(problem, "the link holds no game");
}

TEST(GameLink, TheScriptClicksEachMove) {
    EXPECT_EQ(GameLinkScript({Move("e2", "e4"), Move("g1", "f3")}),
              "click e2 click e4\nclick g1 click f3\n");
    EXPECT_EQ(GameLinkScript({}), "");
}

}  // namespace
