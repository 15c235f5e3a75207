// The game as the xboard engine plays it.
#include "xboard/engine_game.h"

#include "engine/search.h"
#include "engine/search_probe.h"
#include "platform/graphics.h"

namespace {

// The turn being searched, for the search's probe (a plain function).
struct Turn {
    ThinkingWatcher* Watcher;
    long long Nodes;
    bool Improved;
};
Turn* searching = nullptr;

RuleMove LineEntry(int side, const LineMove& line) {
    return {side, line.Slot, line.FromX, line.FromY, line.ToX, line.ToY, line.Capture, 0};
}

// HearTriedMove counts the moves the search tries; a root move valued above
// RootBest is the one the search is about to record and show: the panel's
// reply and follow-up are then the ones behind its value.
void HearTriedMove(const TriedMove& move) {
    ++searching->Nodes;
    if (move.Ply != 1 || !(move.Value > RootBest)) return;
    searching->Improved = true;
    if (searching->Watcher == nullptr) return;
    ThinkingLine line{
        move.Value,
        {{BlackSide, move.Slot, move.FromX, move.FromY, move.ToX, move.ToY, move.Capture, 0},
         LineEntry(WhiteSide, BestLine[2]),
         LineEntry(BlackSide, BestLine[3])},
        searching->Nodes};
    searching->Watcher->Improved(line);
}

}  // namespace

EngineGame::EngineGame() {
    UseBackend(&machine_);
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    NewGame();
}

EngineGame::~EngineGame() {
    UseBackend(nullptr);
}

void EngineGame::NewGame() {
    ResetProgramState();
    PlaceInitialPieces();
    MoveNumber = 0;
    history_.clear();
    sideToMove_ = WhiteSide;
}

void EngineGame::SetPosition(const FenPosition& position) {
    ResetProgramState();
    GamePieces = position.Pieces;
    MoveNumber = static_cast<int16_t>(position.MoveNumber);
    history_.clear();
    sideToMove_ = position.SideToMove;
}

void EngineGame::Record() {
    history_.push_back({State, sideToMove_});
}

void EngineGame::SwapSides() {
    sideToMove_ = 3 - sideToMove_;
}

// PlayRecorded plays a move whose position before has been recorded.
void EngineGame::PlayRecorded(const RuleMove& move) {
    tookKing_ = move.Capture && GamePieces[3 - move.Side][move.CapturedSlot].Kind == King;
    PlayMove(move);
    SwapSides();
}

bool EngineGame::Play(const Coordinates& where, RuleMove& played) {
    Record();  // before the rules are asked, which rebuild Board
    if (!FindMove(sideToMove_, where, played)) {
        State = history_.back().State;
        history_.pop_back();
        return false;
    }
    if (played.Side == WhiteSide) ++MoveNumber;  // as PlayerMove counts White's moves
    PlayRecorded(played);
    return true;
}

bool EngineGame::PlayBlackTurn(RuleMove& played, ThinkingWatcher* watcher) {
    if (sideToMove_ != BlackSide) return false;
    Record();
    Turn turn{watcher, 0, false};
    searching = &turn;
    TriedMoveProbe = &HearTriedMove;
    const bool moved = SearchRoot();
    TriedMoveProbe = nullptr;
    searching = nullptr;
    if (!moved) {
        history_.pop_back();
        return false;
    }
    const LineMove& best = BestLine[1];
    const PieceRecord& mover = GamePieces[BlackSide][best.Slot];
    played = {BlackSide, best.Slot, mover.X,      mover.Y,
              best.ToX,  best.ToY,  best.Capture, best.Capture ? best.CapturedSlot : 0};
    if (!turn.Improved && watcher != nullptr) {
        // No candidate beat -125.0: the search recorded its best one after
        // the others, and the panel shows that.
        watcher->Improved(
            {RootBest,
             {played, LineEntry(WhiteSide, BestLine[2]), LineEntry(BlackSide, BestLine[3])},
             turn.Nodes});
    }
    PlayRecorded(played);
    return true;
}

bool EngineGame::TakeBack() {
    if (history_.empty()) return false;
    State = history_.back().State;
    sideToMove_ = history_.back().SideToMove;
    history_.pop_back();
    tookKing_ = false;
    return true;
}
