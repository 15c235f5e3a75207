// The game's record against what the game itself shows: at every wait of
// random games and of tests/data/game1.script, with takebacks of every kind
// (onto a kept copy, inside a replayed part, down to start-up), each pair of
// the record written in the panel's notation is the line the panel showed
// when that pair was the last played, and each recorded position is the
// game's.
#include "app/common/game_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/common/move_notation.h"
#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "support/notation_rules.h"
#include "support/played_game.h"
#include "support/quiet_front.h"
#include "support/square_geometry.h"

namespace {

// The panel's lines of the last pair, as the game's state holds them.
std::string PanelShows() {
    return std::string(WhiteMoveText.Chars) + "|" + BlackMoveText.Chars;
}

std::string RecordShows(const GameRecord& record, size_t pair) {
    const MovePair& p = record.Pair(pair);
    const int number = static_cast<int>(pair) + 1;
    return PanelMoveLine(p.White, number) + "|" +
           (p.Black.Played() ? PanelMoveLine(p.Black, number) : "");
}

// Checker: the machine under the session. At each wait for the player it
// checks the record, then gives the next input: the script's, else a random
// one (a White piece clicked, a square clicked, a takeback, a run of them).
class Checker : public HeadlessBackend {
  public:
    Checker(uint64_t seed, int randomInputs, std::vector<PlayerInput> script = {})
        : rng_(seed), left_(randomInputs), script_(std::move(script)) {}
    void Watch(const Session* session) { session_ = session; }

    PlayerInput NextInput() override {
        Check();
        if (next_ < script_.size()) return script_[next_++];
        if (left_-- <= 0) throw KeysRanOut{};
        const uint64_t roll = rng_() % 100;
        if (roll < 2) return PlayerInput::TakeBack();
        if (roll < 3) {
            for (uint64_t n = 2 + rng_() % 10; n > 0; --n)
                script_.push_back(PlayerInput::TakeBack());
            return script_[next_++];
        }
        if (InputMode == ChoosingDestination) {
            const PieceRecord& chosen = GamePieces[WhiteSide][SelectedSlot];
            const int x = Clamp(chosen.X + static_cast<int>(rng_() % 5) - 2);
            const int y = Clamp(chosen.Y + static_cast<int>(rng_() % 5) - 2);
            return Square(rng_() % 4 == 0 ? Clamp(static_cast<int>(rng_() % 8) + 1) : x, y);
        }
        for (int tries = 0; tries < 40; ++tries) {
            const PieceRecord& piece = GamePieces[WhiteSide][1 + rng_() % 16];
            if (piece.Kind > 0) return Square(piece.X, piece.Y);
        }
        return PlayerInput::Key(13);
    }

    int Waits = 0;
    size_t MostMoves = 0;
    int TakebacksSeen = 0;

  private:
    static int Clamp(int v) { return v < 1 ? 1 : v > 8 ? 8 : v; }
    static PlayerInput Square(int x, int y) {
        return PlayerInput::Click(ExpectedSquareLeft(x) + 20, ExpectedSquareTop(y) + 20);
    }

    void Check() {
        const GameRecord& record = session_->Record();
        ++Waits;
        ASSERT_TRUE(record.Started());
        const size_t moves = record.Moves();
        ASSERT_EQ(moves, static_cast<size_t>(MoveNumber));
        if (moves < seen_.size()) ++TakebacksSeen;
        seen_.resize(moves);
        if (moves > 0 && seen_[moves - 1].empty()) seen_[moves - 1] = PanelShows();
        MostMoves = std::max(MostMoves, moves);
        for (size_t i = 0; i < moves; ++i) {
            ASSERT_EQ(RecordShows(record, i), seen_[i]) << "pair " << i + 1 << " of " << moves;
        }
        ASSERT_TRUE(record.PositionAfter(moves) == GameRecord::PositionOf(GamePieces));
        if (moves > 0) {
            // Each move's notation, as the test's own rules have it.
            const MovePair& last = record.Pair(moves - 1);
            ASSERT_EQ(MoveSan(BeforeWhite(record, moves - 1), last.White, WhiteSide),
                      ExpectedSan(BeforeWhite(record, moves - 1), last.White, WhiteSide));
            if (last.Black.Played()) {
                ASSERT_EQ(MoveSan(BeforeBlack(record, moves - 1), last.Black, BlackSide),
                          ExpectedSan(BeforeBlack(record, moves - 1), last.Black, BlackSide));
            }
            // The comments are those the panel shows after the computer's move.
            if (last.Black.Played()) {
                EXPECT_STREQ(last.Comments.Line[0], PerfectMoveText.Chars);
                EXPECT_STREQ(last.Comments.Value, ShownValueText.Chars);
            }
        }
    }

    std::mt19937_64 rng_;
    int left_;
    std::vector<PlayerInput> script_;
    size_t next_ = 0;
    const Session* session_ = nullptr;
    std::vector<std::string> seen_;  // the panel's lines of pair n, when n was the last
};

void PlayOn(Checker& checker) {
    QuietFront front;
    Session session(checker, front);
    checker.Watch(&session);
    session.Use();
    PlayFromStartUp();
}

TEST(GameRecord, EqualsThePanelOverRandomGamesWithTakebacks) {
    int takebacks = 0;
    size_t longest = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Checker checker(seed, 6000);
        PlayOn(checker);
        if (HasFatalFailure()) return;
        takebacks += checker.TakebacksSeen;
        longest = std::max(longest, checker.MostMoves);
    }
    // The games must have reached what the test is for: past the copies
    // kept every eight moves, and taken back.
    EXPECT_GT(longest, 16u);
    EXPECT_GT(takebacks, 20);
}

TEST(GameRecord, EqualsThePanelOverGameOneTakenBackAtEveryMove) {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::string script, refused;
    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#' || line == "esc") continue;
        // Each move played, taken back, and played again; the twelfth line
        // is refused, and goes with the move after it, as a takeback takes it.
        if (++lines == 12) {
            refused = line + " ";
            continue;
        }
        line = refused + line;
        refused.clear();
        script += line + "\ntakeback\n" + line + "\n";
    }
    script += "takeback takeback takeback takeback takeback takeback takeback takeback takeback";
    Checker checker(0, 0, ScriptInputs(script));
    PlayOn(checker);
    EXPECT_EQ(checker.MostMoves, 13u);
    EXPECT_GT(checker.TakebacksSeen, 20);
}

}  // namespace
