// The computer's reasoning heard from its search: for the bench turns and a
// table of positions, the candidates are Black's table moves in order, each
// value, reply and follow-up is what the search plies give when run again on
// their own, the chosen move is the first of the highest value and the one
// played; and listening changes neither the event log nor the screen.
#include "app/common/turn_reasoning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/search.h"
#include "play/computer_move.h"
#include "play/program.h"
#include "support/headless_fixture.h"
#include "turn_snapshot.h"
#include "xboard/position_fen.h"
#include "xboard/rule_moves.h"

namespace {

bool Same(const WeighedStep& step, const LineMove& line) {
    return step.Slot == line.Slot && step.FromX == line.FromX && step.FromY == line.FromY &&
           step.ToX == line.ToX && step.ToY == line.ToY && step.Capture == line.Capture;
}

// Plays one side's step into SearchPieces as the search does: a piece taken
// keeps its square and gets Kind -1.
void Apply(int side, const WeighedStep& step) {
    for (int slot = 1; slot <= 16; ++slot) {
        PieceRecord& other = SearchPieces[3 - side][slot];
        if (other.Kind != Captured && other.X == step.ToX && other.Y == step.ToY)
            other.Kind = Captured;
    }
    SearchPieces[side][step.Slot].X = static_cast<int16_t>(step.ToX);
    SearchPieces[side][step.Slot].Y = static_cast<int16_t>(step.ToY);
}

class TurnReasoningTest : public HeadlessTest {
  protected:
    // CheckTurn runs the computer's turn on GamePieces as it stands and holds
    // the reasoning heard to the search's own plies.
    void CheckTurn(const std::string& name) {
        const PieceTable before = GamePieces;
        std::vector<std::string> table;
        for (const RuleMove& move : BlackMoves()) table.push_back(MoveText(move));

        ReasoningListener listener;
        listener.StartTurn();
        ComputerMove();
        const TurnReasoning turn = listener.EndTurn();
        const PieceTable after = GamePieces;

        std::vector<std::string> weighed;
        for (const WeighedMove& c : turn.Candidates) {
            weighed.push_back(std::string{
                static_cast<char>('a' + c.Move.FromX - 1), static_cast<char>('0' + c.Move.FromY),
                static_cast<char>('a' + c.Move.ToX - 1), static_cast<char>('0' + c.Move.ToY)});
        }
        ASSERT_EQ(weighed, table) << name;
        if (table.empty()) {
            EXPECT_EQ(turn.Chosen, -1) << name;
            return;
        }
        // The first of the highest value, as the root's strict test keeps it.
        int best = 0;
        for (int i = 1; i < static_cast<int>(turn.Candidates.size()); ++i)
            if (turn.Candidates[i].Value > turn.Candidates[best].Value) best = i;
        EXPECT_EQ(turn.Chosen, best) << name;
        const WeighedStep& chosen = turn.Candidates[turn.Chosen].Move;
        EXPECT_EQ(after[BlackSide][chosen.Slot].X, chosen.ToX) << name << ": not the move played";
        EXPECT_EQ(after[BlackSide][chosen.Slot].Y, chosen.ToY) << name << ": not the move played";

        for (const WeighedMove& c : turn.Candidates) {
            const std::string what = name + " " + weighed[&c - &turn.Candidates[0]];
            // The reply search alone, on the candidate's position.
            SearchPieces = before;
            Apply(BlackSide, c.Move);
            SearchReplies();
            EXPECT_EQ(ReplyBest, c.Value) << what;
            EXPECT_EQ(c.HasReply, ReplyBest != -1000.0) << what;
            if (!c.HasReply) continue;
            EXPECT_TRUE(Same(c.Reply, BestLine[2])) << what << ": not the reply behind the value";
            // The third ply alone after that reply: the best reply's follow-ups
            // never reach the ReplyBest of the replies before it, so it gives
            // the same as with ReplyBest out of reach.
            SearchPieces = before;
            Apply(BlackSide, c.Move);
            Apply(WhiteSide, c.Reply);
            ReplyBest = 1000.0;
            BestLine[3] = LineMove{};
            SearchThirdPly();
            EXPECT_EQ(FollowUpBest, c.Value) << what;
            EXPECT_EQ(c.HasFollowUp, FollowUpBest > -300.0) << what;
            if (c.HasFollowUp) {
                EXPECT_TRUE(Same(c.FollowUp, BestLine[3])) << what << ": not the follow-up";
            } else {
                EXPECT_EQ(BestLine[3].Slot, 0) << what << ": a follow-up was accepted";
            }
        }
    }
};

TEST_F(TurnReasoningTest, BenchTurnsAreHeardAsTheSearchWeighsThem) {
    for (int i = 0; i < BenchTurnCount; ++i) {
        ResetProgramState();
        StartScreen();
        RestoreTurn(BenchTurns[i]);
        CheckTurn(BenchTurns[i].Name);
    }
}

TEST_F(TurnReasoningTest, PositionsAreHeardAsTheSearchWeighsThem) {
    // Ties (no Black pawn: every value -300), White without a reply, a king
    // that can be taken, Black without any move, pawns on rank 7.
    for (const char* fen : {"4k3/8/8/8/8/8/3q4/4K3 b - - 0 1", "4k3/p7/8/8/8/8/8/8 b - - 0 1",
                            "4k3/p7/8/8/8/8/3q4/4K3 b - - 0 1", "8/8/8/8/8/8/8/K7 b - - 0 1",
                            "r3k2r/pppppppp/8/3Q4/8/8/PPPPPPPP/R3K2R b - - 0 1"}) {
        FenPosition position;
        std::string problem;
        ASSERT_TRUE(ReadFen(fen, position, problem)) << problem;
        ResetProgramState();
        StartScreen();
        GamePieces = position.Pieces;
        SelectedSlot = 13;  // the White line of the turn names some White slot
        CheckTurn(fen);
    }
}

// Plays the keys of tests/data/game1.script's first moves and gives the log.
std::vector<std::string> PlayedLog(bool listening, std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> keys = {0,  77, 0,  77, 0,  77, 0,  77, 13, 0,  72, 0,  72,
                                       13, 0,  75, 0,  80, 0,  80, 13, 0,  72, 0,  72, 13};
    RecordingSink log;
    HeadlessGame game(&log);
    game.Machine.SetKeys(keys);
    game.Use();
    ResetProgramState();
    ResetGraphics();
    {
        std::unique_ptr<ReasoningListener> listener;
        if (listening) listener = std::make_unique<ReasoningListener>();
        try {
            RunProgram();
        } catch (const KeysRanOut&) {
        }
    }
    UseBackend(nullptr);
    pixels.assign(&Graphics().Pixels[0][0], &Graphics().Pixels[0][0] + sizeof Graphics().Pixels);
    return log.Lines;
}

TEST(TurnReasoning, ListeningChangesNeitherTheLogNorTheScreen) {
    std::vector<uint8_t> plainScreen, heardScreen;
    const std::vector<std::string> plain = PlayedLog(false, plainScreen);
    const std::vector<std::string> heard = PlayedLog(true, heardScreen);
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(plain, heard);
    EXPECT_TRUE(plainScreen == heardScreen);
}

TEST(TurnReasoning, JsonHasTheShapeAndThePanelsNumbers) {
    // -0.125 prints as the panel prints it, from its exact value: -0.12.
    TurnReasoning turn{
        7,
        {{{9, 1, 8, 1, 5, true}, -0.125, true, {3, 3, 2, 3, 3, false}, false, {}},
         {{1, 1, 7, 1, 6, false}, -1000.0, false, {}, false, {}},
         {{2, 2, 7, 2, 6, false}, 0.5, true, {3, 3, 2, 3, 4, false}, true, {3, 3, 7, 3, 5, false}}},
        2};
    EXPECT_EQ(
        ReasoningJson(turn),
        "{\"turn\": 7, \"chosen\": \"b7b6\", \"candidates\": ["
        "{\"move\": \"a8a5\", \"value\": -0.12, \"reply\": \"c2c3\", \"followup\": null}, "
        "{\"move\": \"a7a6\", \"value\": -1000.00, \"reply\": null, \"followup\": null}, "
        "{\"move\": \"b7b6\", \"value\": 0.50, \"reply\": \"c2c4\", \"followup\": \"c7c5\"}]}");
    turn.Candidates.clear();
    turn.Chosen = -1;
    EXPECT_EQ(ReasoningJson(turn), "{\"turn\": 7, \"chosen\": null, \"candidates\": []}");
}

}  // namespace
