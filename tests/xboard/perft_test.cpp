// perft by the game's rules: the counts from the start, and over a table of
// positions the counts of Fairy-Stockfish with the rules' variant file.
#include "xboard/perft.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "xboard/position_fen.h"
#include "xboard/rule_moves.h"

namespace {

const std::string FairyStockfish = "/usr/games/fairy-stockfish";
const std::string VariantFile = TORVEL_SOURCE_DIR "/docs/fairy-stockfish-torvel.ini";

void SetUpFen(const std::string& fen, int& side) {
    FenPosition position;
    std::string problem;
    ASSERT_TRUE(ReadFen(fen, position, problem)) << fen << ": " << problem;
    ResetProgramState();
    GamePieces = position.Pieces;
    side = position.SideToMove;
}

// Fairy-Stockfish's pawns step two from their first rank for both sides;
// Torvel's Black pawns never do. MovesWithBlackDoubleSteps adds that one
// move to the game's, to set the game's rules beside Fairy-Stockfish's.
std::vector<RuleMove> MovesWithBlackDoubleSteps(int side) {
    std::vector<RuleMove> moves = MovesOf(side);
    if (side == BlackSide) {
        BuildGameBoard();
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord p = GamePieces[BlackSide][slot];
            if (p.Kind == Pawn && p.Y == 7 && Board[p.X][6] == 0 && Board[p.X][5] == 0)
                moves.push_back({BlackSide, slot, p.X, 7, p.X, 5, false, 0});
        }
    }
    return moves;
}

bool HaveFairyStockfish() {
    return access(FairyStockfish.c_str(), X_OK) == 0;
}

// FairyPerft: Fairy-Stockfish's counts for `fen` at depths 1..deepest, in the
// variant that plays on after a king is taken, as Torvel does.
std::vector<uint64_t> FairyPerft(const std::string& fen, int deepest) {
    std::string input = "setoption name VariantPath value " + VariantFile +
                        "\nsetoption name UCI_Variant value torvel-endless\nposition fen " + fen +
                        "\n";
    for (int depth = 1; depth <= deepest; ++depth)
        input += "go perft " + std::to_string(depth) + "\n";
    input += "quit\n";
    ChildOptions options;
    options.Input = input;
    const ChildRun run = RunChild(FairyStockfish, {}, options);
    std::vector<uint64_t> counts;
    for (const std::string& line : run.OutLines()) {
        const std::string prefix = "Nodes searched: ";
        if (line.rfind(prefix, 0) == 0) counts.push_back(std::stoull(line.substr(prefix.size())));
    }
    return counts;
}

TEST(Perft, FromTheStartCountsTheGamesOwnRules) {
    // An independent count of these rules from the start (no Black double step).
    const uint64_t expected[] = {1, 20, 240, 5340, 78688};
    int side = 0;
    SetUpFen(StartFen, side);
    const PieceTable start = GamePieces;
    for (int depth = 0; depth <= 4; ++depth)
        EXPECT_EQ(Perft(side, depth), expected[depth]) << depth;
    EXPECT_EQ(std::memcmp(&start, &GamePieces, sizeof start), 0) << "perft left GamePieces changed";
}

TEST(Perft, DivideSumsToTheCountAndNamesEachFirstMove) {
    int side = 0;
    SetUpFen("4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", side);
    const std::vector<PerftBranch> branches = PerftDivide(side, 2);
    std::vector<std::string> moves;
    uint64_t sum = 0;
    for (const PerftBranch& b : branches) {
        moves.push_back(b.Move);
        sum += b.Nodes;
    }
    // The king's steps as PlayerMove allows them, d2 taking the queen; beside
    // the queen is no check in these rules.
    EXPECT_EQ(moves, (std::vector<std::string>{"e1d1", "e1d2", "e1e2", "e1f1", "e1f2"}));
    EXPECT_EQ(sum, Perft(side, 2));
    EXPECT_EQ(branches[1].Nodes, 5u) << "after Kxd2 only the Black king moves";
}

struct PerftCase {
    const char* Name;
    const char* Fen;
    int Depth;  // the deepest depth compared (each depth from 1 on is)
};

class PerftAgainstFairyStockfish : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftAgainstFairyStockfish, CountsAlike) {
    if (!HaveFairyStockfish()) {
        if (std::getenv("CI") != nullptr) FAIL() << FairyStockfish << " is missing";
        GTEST_SKIP() << FairyStockfish << " is missing (scripts/install-deps.sh --test)";
    }
    const PerftCase& c = GetParam();
    const std::vector<uint64_t> fairy = FairyPerft(c.Fen, c.Depth);
    ASSERT_EQ(fairy.size(), static_cast<size_t>(c.Depth)) << "Fairy-Stockfish gave no count";
    int side = 0;
    SetUpFen(c.Fen, side);
    for (int depth = 1; depth <= c.Depth; ++depth) {
        // The counts differ from Fairy-Stockfish's by Black's double steps
        // alone (where a Black pawn stands on rank 7 with the way free).
        EXPECT_EQ(Perft(side, depth, &MovesWithBlackDoubleSteps), fairy[depth - 1])
            << c.Name << " depth " << depth;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, PerftAgainstFairyStockfish, ::testing::Values(
    PerftCase{"start", StartFen, 4},
    PerftCase{"pawns_on_the_last_rank", "P2qk3/8/8/8/8/8/6P1/3QK2p w - - 0 1", 4},
    PerftCase{"pawn_reaching_the_last_rank", "3k4/1P6/8/8/8/8/6p1/3K4 w - - 0 1", 4},
    PerftCase{"knights_among_crowds", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w - - 0 1", 3},
    PerftCase{"blocked_rooks_and_queens", "4k3/8/2p1q3/8/1R2P1r1/8/2Q5/4K3 w - - 0 1", 4},
    PerftCase{"white_king_can_be_taken", "4k3/8/8/8/8/8/3q4/4K3 b - - 0 1", 4},
    PerftCase{"black_king_can_be_taken", "4k3/3Q4/8/8/8/8/8/R3K3 b - - 0 1", 4},
    PerftCase{"no_kings", "8/3p4/8/2n5/8/5B2/3P4/8 w - - 0 1", 4},
    PerftCase{"black_pawns_on_rank_7_free_ahead", "4k3/pppppppp/8/8/8/8/8/4K3 b - - 0 1", 4},
    PerftCase{"black_pawns_on_rank_7_blocked", "4k3/pppppppp/P1N5/8/3Q4/8/8/4K3 b - - 0 1", 3}),
    [](const ::testing::TestParamInfo<PerftCase>& info) { return std::string(info.param.Name); });
// clang-format on

TEST(VariantFile, PassesFairyStockfishsCheck) {
    if (!HaveFairyStockfish()) {
        if (std::getenv("CI") != nullptr) FAIL() << FairyStockfish << " is missing";
        GTEST_SKIP() << FairyStockfish << " is missing (scripts/install-deps.sh --test)";
    }
    const ChildRun run = RunChild(FairyStockfish, {"check", VariantFile});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // It names each variant it parses on standard error; any other line there
    // is a complaint about the file (an unknown option, a bad value).
    std::vector<std::string> variants;
    size_t at = 0;
    for (size_t end; (end = run.Err.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = run.Err.substr(at, end - at);
        const std::string parsing = "Parsing variant: ";
        ASSERT_EQ(line.rfind(parsing, 0), 0u) << "fairy-stockfish check: " << line;
        variants.push_back(line.substr(parsing.size()));
    }
    EXPECT_EQ(variants, (std::vector<std::string>{"torvel", "torvel-endless"}));
}

}  // namespace
