/*
 * Tests how the piece tables and the board are set up, rebuilt and reset. Most tests place the
 * initial pieces, alter a few records by hand, rebuild the board from GamePieces or SearchPieces
 * and read squares back. Both rebuilds write the same Board, so its squares reflect whichever ran
 * last.
 */
#include "state/position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

class PositionTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProgramState(); }
};

TEST_F(PositionTest, InitialBoardByRank) {
    PlaceInitialPieces();
    BuildGameBoard();
    // Index 0 is padding so that the file number indexes directly. A Black piece is marked as its
    // kind plus 10: the king is 6 on e1 and 16 on e8.
    const int rank1[9] = {0, 3, 2, 4, 5, 6, 4, 2, 3};
    const int rank8[9] = {0, 13, 12, 14, 15, 16, 14, 12, 13};
    for (int x = 1; x <= 8; ++x) {
        EXPECT_EQ(Board[x][1], rank1[x]) << "file " << x;
        EXPECT_EQ(Board[x][2], 1);
        for (int y = 3; y <= 6; ++y) EXPECT_EQ(Board[x][y], 0);
        EXPECT_EQ(Board[x][7], 11);
        EXPECT_EQ(Board[x][8], rank8[x]) << "file " << x;
    }
}

TEST_F(PositionTest, SlotsOfTheStartingPosition) {
    PlaceInitialPieces();
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(GamePieces[s][i].X, i);
            EXPECT_EQ(GamePieces[s][i].Y, s == 1 ? 2 : 7);
            EXPECT_EQ(GamePieces[s][i].Kind, Pawn);
            // Slot 8 + i holds the back-rank piece of file i, so slot 12 is the queen on file 4.
            EXPECT_EQ(GamePieces[s][i + 8].X, i);
            EXPECT_EQ(GamePieces[s][i + 8].Y, s == 1 ? 1 : 8);
            EXPECT_EQ(GamePieces[s][i + 8].Kind, BackRankKinds[i]);
        }
        // Slot 17 is never touched.
        EXPECT_EQ(GamePieces[s][17].X, 0);
        EXPECT_EQ(GamePieces[s][17].Y, 0);
        EXPECT_EQ(GamePieces[s][17].Kind, 0);
    }
    // Nothing but GamePieces is filled.
    EXPECT_EQ(SearchPieces[1][1].Kind, 0);
}

TEST_F(PositionTest, CapturedRecordsAndSlot17LeaveNoMark) {
    PlaceInitialPieces();
    // Only Kind tells this capture, since the coordinates still name a board square.
    GamePieces[BlackSide][12].Kind = Captured;  // the Black queen, X and Y still d8
    GamePieces[WhiteSide][5] = {-1, 2, Captured};
    GamePieces[WhiteSide][17] = {4, 4, Queen};  // never written to the board
    BuildGameBoard();
    EXPECT_EQ(Board[4][8], 0);
    EXPECT_EQ(Board[5][2], 0);
    EXPECT_EQ(Board[4][4], 0);
}

TEST_F(PositionTest, ZeroRecordsAtStartUpMarkNothing) {
    // Before PlaceInitialPieces every record is (0, 0, 0); rebuilding from
    // them leaves every square empty and the border intact.
    BuildGameBoard();
    BuildSearchBoard();
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) EXPECT_EQ(Board[x][y], 0);
    // A zero record names square (0, 0), so a mark written for it would show up here.
    EXPECT_EQ(Board[0][0], OffBoard);
}

TEST_F(PositionTest, SearchBoardSkipsTheSearchsCapturesAndSlot17) {
    PlaceInitialPieces();
    SearchPieces = GamePieces;
    SearchPieces[WhiteSide][12].Kind =
        Captured;  // the d1 queen, X and Y kept as the search leaves them
    SearchPieces[BlackSide][17] = {5, 5, Rook};
    BuildSearchBoard();
    EXPECT_EQ(Board[4][1], 0);
    EXPECT_EQ(Board[5][5], 0);
    // The king proves the board was filled, so the zeros above mean something.
    EXPECT_EQ(Board[5][1], King);
}

TEST_F(PositionTest, LaterSlotWinsASharedSquare) {
    PlaceInitialPieces();
    // Both records are live, and the Black mark, 1 + 10 = 11, must replace White's.
    GamePieces[BlackSide][3] = {1, 2, Pawn};  // on top of White's a-pawn
    BuildGameBoard();
    EXPECT_EQ(Board[1][2], 11);
}

TEST_F(PositionTest, RebuildsDoNotTouchTheOtherTable) {
    PlaceInitialPieces();
    SearchPieces = GamePieces;
    SearchPieces[WhiteSide][5].Y = 4;
    const PieceTable game = GamePieces;
    BuildSearchBoard();
    EXPECT_EQ(Board[5][4], 1);
    EXPECT_EQ(Board[5][2], 0);
    EXPECT_EQ(0, memcmp(&game, &GamePieces, sizeof game));
    // This overwrites the search board, so the e-pawn is back on e2 while its search record keeps
    // rank 4.
    BuildGameBoard();
    EXPECT_EQ(Board[5][2], 1);
    EXPECT_EQ(SearchPieces[WhiteSide][5].Y, 4);
}

TEST_F(PositionTest, BorderReadsOffBoard) {
    for (const BoardGrid* grid : {&Board, &ReplySaveBoard, &FollowUpSaveBoard}) {
        for (int i = -1; i <= 10; ++i) {
            // The border is two squares deep on each side, as far as a knight's jump from the edge
            // can reach.
            for (int edge : {-1, 0, 9, 10}) {
                EXPECT_EQ((*grid)[edge][i], OffBoard);
                EXPECT_EQ((*grid)[i][edge], OffBoard);
            }
        }
    }
}

TEST_F(PositionTest, ResetZeroesEverything) {
    PlaceInitialPieces();
    CursorX = 5;
    RootBest = 3.5;
    BestLine[2].ToX = 7;
    ResetProgramState();
    EXPECT_EQ(GamePieces[1][9].Kind, 0);
    EXPECT_EQ(CursorX, 0);
    EXPECT_EQ(RootBest, 0.0);
    EXPECT_EQ(BestLine[2].ToX, 0);
    EXPECT_EQ(Board[0][0], OffBoard);
}

}  // namespace
