// Whole games through torvel-headless: each computer turn as the event log
// shows it, and one fixed game compared line by line with its recorded log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Built from the source path the compiler saw: tests/engine/whole_game_test.cpp loses two
// components and gives tests/data. If that path is relative, it is looked up from the test's
// working directory.
const fs::path DataFolder = fs::path(__FILE__).parent_path().parent_path() / "data";

// A file that cannot be opened gives an empty vector and no error, so the caller has to check the
// size.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// RunScript plays `script` with torvel-headless and returns its event log.
std::vector<std::string> RunScript(const fs::path& script) {
    const ChildRun run = RunChild(TORVEL_HEADLESS_BIN, {script.string()});
    // Only an EXPECT, so the output of a failed run is still returned and its log can be compared
    // as far as it goes.
    EXPECT_EQ(run.Status, 0) << run.Err;
    return run.OutLines();
}

TEST(WholeGame, MatchesTheRecordedLog) {
    const std::vector<std::string> expected = ReadLines(DataFolder / "game1.log");
    // Without this check a missing recording would give the loop below nothing to compare.
    ASSERT_GT(expected.size(), 900u);
    const std::vector<std::string> lines = RunScript(DataFolder / "game1.script");
    for (size_t i = 0; i < expected.size() && i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "first difference at line " << i + 1 << " of game1.log";
    // The loop stops at the end of the shorter log, so a log that breaks off early or runs on is
    // caught here.
    EXPECT_EQ(lines.size(), expected.size());
}

// One computer turn, from the "White:" line to the "Choose a Piece" that ends it.
struct Turn {
    std::vector<std::string> Lines;
};

// Lines before the first turn and between turns are dropped. If the log ends inside a turn, the
// last Turn is kept without its closing line.
std::vector<Turn> Turns(const std::vector<std::string>& log) {
    std::vector<Turn> turns;
    bool inTurn = false;
    for (size_t i = 0; i < log.size(); ++i) {
        // The text at 480 207 in colour 0 erases the previous White move, which is the first thing
        // a turn does.
        if (log[i].rfind("text 480 207 0 2 ", 0) == 0) {
            turns.push_back({});
            inTurn = true;
        }
        if (inTurn) turns.back().Lines.push_back(log[i]);
        // Tested after the push, so the closing line belongs to the turn. The erasing of the same
        // prompt has colour 0 instead of 2 and does not end it.
        if (inTurn && log[i] == R"(text 435 173 2 2 "Choose a Piece")") inTurn = false;
    }
    return turns;
}

// A six-character move text: letter, origin, "-" or ":", destination.
bool IsMoveText(const std::string& t) {
    auto file = [](char c) { return c >= 'A' && c <= 'H'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    // The length is tested first, which keeps the indexes below in range. " E2-E4" passes, while
    // "E2-E4" without its leading letter or space has five characters and fails.
    return t.size() == 6 && std::string(" HRBQK").find(t[0]) != std::string::npos && file(t[1]) &&
           rank(t[2]) && (t[3] == '-' || t[3] == ':') && file(t[4]) && rank(t[5]);
}

// A value with two decimals, as "-0.35" or "150.51".
bool IsValueText(const std::string& t) {
    const size_t point = t.find('.');
    // In "-0.35" the point is at 2 and the length is 5, so exactly two characters follow it. An
    // empty text has no point and returns before t[0] is read.
    if (point == std::string::npos || point + 3 != t.size()) return false;
    const size_t first = t[0] == '-' ? 1 : 0;
    // At least one digit must stand before the point: "-.35" has its point at 1, where the digits
    // should begin, and is refused.
    if (point == first) return false;
    for (size_t i = first; i < t.size(); ++i)
        if (i != point && (t[i] < '0' || t[i] > '9')) return false;
    return true;
}

// Expects one quoted text that ends the line, since the last character is dropped as the closing
// quote.
std::string Quoted(const std::string& line) {
    const size_t open = line.find('"');
    return line.substr(open + 1, line.size() - open - 2);
}

TEST(WholeGame, EachTurnAsDescribed) {
    const std::vector<std::string> log = RunScript(DataFolder / "game1.script");
    const std::vector<Turn> turns = Turns(log);
    ASSERT_EQ(turns.size(), 13u);
    // The texts written in the previous turn, which the next turn must erase. They start empty, so
    // turn 1 has to erase an empty text.
    std::string whiteBefore, blackBefore;
    for (size_t t = 0; t < turns.size(); ++t) {
        SCOPED_TRACE("turn " + std::to_string(t + 1));
        const std::vector<std::string>& l = turns[t].Lines;
        const std::string number = std::to_string(t + 1);
        // Four opening lines, at least one panel update of nine, and four for a commit without a
        // capture. This also keeps l[0] to l[3] in range.
        ASSERT_GE(l.size(), 4u + 9u + 4u);
        // The White line, erased and written; the prompt swapped.
        EXPECT_EQ(l[0], "text 480 207 0 2 \"" + whiteBefore + "\"");
        whiteBefore = Quoted(l[1]);
        ASSERT_EQ(l[1].rfind("text 480 207 15 2 \"" + number + ".", 0), 0u) << l[1];
        const std::string whiteMove = whiteBefore.substr(whiteBefore.size() - 6);
        EXPECT_TRUE(IsMoveText(whiteMove)) << whiteBefore;
        // A capture has no space after the full stop: in turn 3, " E4:D5" is written as "3. E4:D5"
        // and " E2-E4" as "3.  E2-E4".
        EXPECT_EQ(whiteBefore, number + (whiteMove[3] == ':' ? "." : ". ") + whiteMove);
        EXPECT_EQ(l[2], R"(text 435 173 0 2 "Choose a Piece")");
        EXPECT_EQ(l[3], R"(text 410 173 1 2 "My Move...Thinking")");
        // Panel updates of nine texts each, until the commit's erasing of "Black:".
        size_t i = 4;
        std::string perfect;
        int updates = 0;
        // Needing nine lines from i on keeps l[i + 8] in range. The first line that is not a panel
        // heading ends the updates.
        while (i + 9 <= l.size() && l[i].rfind("text 415 375 15 2 ", 0) == 0) {
            EXPECT_EQ(l[i], "text 415 375 15 2 \"" + number + ".    ...\"");
            EXPECT_EQ(l[i + 1].rfind("text 520 375 15 2 ", 0), 0u);
            EXPECT_EQ(l[i + 2], "text 415 395 15 2 \"" + std::to_string(t + 2) + ".\"");
            EXPECT_EQ(l[i + 3].rfind("text 440 395 15 2 ", 0), 0u);
            EXPECT_EQ(l[i + 4].rfind("text 520 395 15 2 ", 0), 0u);
            EXPECT_EQ(l[i + 5],
                      "text 415 415 15 2 \"" + std::to_string(t + 3) + ".    ...    ...\"");
            EXPECT_EQ(l[i + 6].rfind("text 520 294 12 2 ", 0), 0u);
            EXPECT_TRUE(IsValueText(Quoted(l[i + 6]))) << l[i + 6];
            EXPECT_EQ(l[i + 7].rfind("text 520 267 12 2 ", 0), 0u);
            EXPECT_TRUE(IsValueText(Quoted(l[i + 7]))) << l[i + 7];
            EXPECT_EQ(l[i + 8].rfind("text 545 323 12 1 ", 0), 0u);
            // Overwritten by each update, so after the loop it holds the last one's move, which
            // the commit must play.
            perfect = Quoted(l[i + 8]);
            EXPECT_EQ(Quoted(l[i + 1]), perfect);
            for (size_t k : {1u, 3u, 4u}) EXPECT_TRUE(IsMoveText(Quoted(l[i + k]))) << l[i + k];
            ++updates;
            i += 9;
        }
        EXPECT_GE(updates, 1);
        // The commit: the recorded move is the one played.
        ASSERT_LT(i + 2, l.size());
        EXPECT_EQ(l[i], "text 480 238 0 2 \"" + blackBefore + "\"");
        blackBefore = Quoted(l[i + 1]);
        EXPECT_EQ(l[i + 1], "text 480 238 1 2 \"" + number + (perfect[3] == ':' ? "." : ". ") +
                                perfect + "\"");
        // Everything after the two Black lines is compared as a whole, so an extra, missing or
        // misplaced line fails.
        std::vector<std::string> rest(l.begin() + static_cast<long>(i) + 2, l.end());
        std::vector<std::string> expectedRest;
        // Only a capture sounds, and it does so before the prompt is swapped back.
        if (perfect[3] == ':') expectedRest = {"sound 800", "delay 30", "nosound"};
        expectedRest.push_back(R"(text 410 173 0 2 "My Move...Thinking")");
        expectedRest.push_back(R"(text 435 173 2 2 "Choose a Piece")");
        EXPECT_EQ(rest, expectedRest);
    }
}

}  // namespace
