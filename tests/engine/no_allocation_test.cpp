// The computer's whole turn allocates nothing. This file replaces the global
// operator new and delete for the test program: they forward to malloc and
// free (so AddressSanitizer still sees every block) and count the
// allocations made while Counting is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/search.h"
#include "play/computer_move.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"
#include "support/headless_fixture.h"

// GCC sees free() given a block from operator new once both are inlined into
// one caller; here that pairing is the point.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};

void* Allocate(std::size_t size) {
    if (Counting) ++Allocations;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

class NoAllocationTest : public HeadlessTest {};

TEST_F(NoAllocationTest, TheCounterSeesAnAllocation) {
    Counting = true;
    void* p = ::operator new(16);
    Counting = false;
    ::operator delete(p);
    EXPECT_EQ(Allocations.exchange(0), 1);
}

TEST_F(NoAllocationTest, ComputerMoveAllocatesNothing) {
    StartScreen();
    PlaceInitialPieces();
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 16; ++i)
            DrawPiece(GamePieces[s][i].X, GamePieces[s][i].Y, GamePieces[s][i].Kind,
                      static_cast<int16_t>(s));
    // White has played e2-e4.
    GamePieces[WhiteSide][5].Y = 4;
    SelectedSlot = 5;
    CursorX = 5;
    CursorY = 4;
    PlayerFromX = 5;
    PlayerFromY = 2;
    MoveNumber = 1;
    game.Log.SetSink(nullptr);  // the recorder of the test keeps its lines in strings
    Allocations = 0;
    Counting = true;
    ComputerMove();
    Counting = false;
    EXPECT_EQ(Allocations.exchange(0), 0);
    EXPECT_NE(GamePieces[BlackSide][BestLine[1].Slot].X, 0);  // a move was played
}

}  // namespace
