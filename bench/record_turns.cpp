// torvel_record_turns: plays games through the real program on the headless
// backend and prints, for every computer turn, the snapshot the benchmarks
// replay (in the form of turns/turn_positions.cpp) with a one-line summary.
//
//   torvel_record_turns --script FILE      the keys of a torvel-headless script
//   torvel_record_turns --random SEED N    N White moves from SEED: mostly the
//                                          one that wins the most material, at
//                                          times any legal move
//   torvel_record_turns --random SEED N --keys
//                                          the keys of those moves instead, as
//                                          a key script (the page's benchmark
//                                          types them)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/evaluate.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "play/program.h"
#include "screen/layout.h"
#include "script/key_script.h"
#include "state/position.h"

namespace {

using namespace KeyCode;

struct Move {
    int Slot, ToX, ToY;
    bool Capture;
};

// SideOn: what stands on (x, y) in GamePieces: 0 nothing, 1 White, 2 Black,
// -1 off the board.
int SideOn(int x, int y) {
    if (x < 1 || x > 8 || y < 1 || y > 8) return -1;
    for (int side = WhiteSide; side <= BlackSide; ++side)
        for (int slot = 1; slot <= 16; ++slot)
            if (GamePieces[side][slot].Kind > 0 && GamePieces[side][slot].X == x &&
                GamePieces[side][slot].Y == y)
                return side;
    return 0;
}

// WhiteMoves lists the moves the person may play, by the pieces' rules.
std::vector<Move> WhiteMoves() {
    std::vector<Move> moves;
    auto add = [&](int slot, int x, int y) {
        const int side = SideOn(x, y);
        if (side == 0 || side == BlackSide) moves.push_back({slot, x, y, side == BlackSide});
    };
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord p = GamePieces[WhiteSide][slot];
        if (p.Kind <= 0) continue;
        const int x = p.X, y = p.Y;
        switch (p.Kind) {
            case Pawn:
                if (SideOn(x, y + 1) == 0) moves.push_back({slot, x, y + 1, false});
                if (y == 2 && SideOn(x, 3) == 0 && SideOn(x, 4) == 0)
                    moves.push_back({slot, x, 4, false});
                for (int dx : {1, -1})
                    if (SideOn(x + dx, y + 1) == BlackSide)
                        moves.push_back({slot, x + dx, y + 1, true});
                break;
            case Knight:
                for (auto [dx, dy] : {std::pair{2, 1},
                                      {1, 2},
                                      {-1, 2},
                                      {-2, 1},
                                      {-2, -1},
                                      {-1, -2},
                                      {1, -2},
                                      {2, -1}})
                    add(slot, x + dx, y + dy);
                break;
            case King:
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0) add(slot, x + dx, y + dy);
                break;
            default:
                for (int dir = 0; dir < 8; ++dir) {
                    const bool diagonal = dir < 4;
                    if ((diagonal && p.Kind == Rook) || (!diagonal && p.Kind == Bishop)) continue;
                    static const int steps[8][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1},
                                                    {1, 0}, {-1, 0},  {0, 1},  {0, -1}};
                    for (int d = 1;; ++d) {
                        const int tx = x + d * steps[dir][0], ty = y + d * steps[dir][1];
                        const int side = SideOn(tx, ty);
                        if (side == -1 || side == WhiteSide) break;
                        moves.push_back({slot, tx, ty, side == BlackSide});
                        if (side == BlackSide) break;
                    }
                }
                break;
        }
    }
    return moves;
}

// KindOn: the kind of `side`'s piece on (x, y), 0 for none.
int KindOn(int side, int x, int y) {
    for (int slot = 1; slot <= 16; ++slot)
        if (GamePieces[side][slot].Kind > 0 && GamePieces[side][slot].X == x &&
            GamePieces[side][slot].Y == y)
            return GamePieces[side][slot].Kind;
    return 0;
}

// BlackAttacks tells whether a Black piece could take on (x, y).
bool BlackAttacks(int x, int y) {
    if (KindOn(BlackSide, x - 1, y + 1) == Pawn || KindOn(BlackSide, x + 1, y + 1) == Pawn)
        return true;
    for (auto [dx, dy] :
         {std::pair{2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1}})
        if (KindOn(BlackSide, x + dx, y + dy) == Knight) return true;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && KindOn(BlackSide, x + dx, y + dy) == King) return true;
    static const int steps[8][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1},
                                    {1, 0}, {-1, 0},  {0, 1},  {0, -1}};
    for (int dir = 0; dir < 8; ++dir) {
        for (int d = 1;; ++d) {
            const int tx = x + d * steps[dir][0], ty = y + d * steps[dir][1];
            const int side = SideOn(tx, ty);
            if (side == 0) continue;
            if (side == BlackSide) {
                const int kind = KindOn(BlackSide, tx, ty);
                if (kind == Queen || kind == (dir < 4 ? Bishop : Rook)) return true;
            }
            break;
        }
    }
    return false;
}

// BlackPawnMoves counts the moves Black's pawns have at the root.
int BlackPawnMoves() {
    int count = 0;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord p = GamePieces[BlackSide][slot];
        if (p.Kind != Pawn) continue;
        count += SideOn(p.X, p.Y - 1) == 0;
        count += SideOn(p.X + 1, p.Y - 1) == WhiteSide;
        count += SideOn(p.X - 1, p.Y - 1) == WhiteSide;
    }
    return count;
}

void PrintRecords(const char* name, int side) {
    std::printf("     /* %s */ {{", name);
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& r = GamePieces[side][slot];
        std::printf("%s{%d, %d, %d}", slot > 1 ? ", " : "", r.X, r.Y, r.Kind);
    }
    std::printf("}},\n");
}

void PrintLine(const LineMove& m, bool last) {
    std::printf("{%d, %d, %d, %d, %d, %s, %d}%s", m.FromX, m.FromY, m.ToX, m.ToY, m.Slot,
                m.Capture ? "true" : "false", m.CapturedSlot, last ? "" : ", ");
}

// PrintSnapshot writes the state ComputerMove is about to read.
void PrintSnapshot(const std::string& label) {
    int pieces[3] = {}, pawns[3] = {}, queens[3] = {};
    for (int side = WhiteSide; side <= BlackSide; ++side)
        for (int slot = 1; slot <= 16; ++slot) {
            const int kind = GamePieces[side][slot].Kind;
            pieces[side] += kind > 0;
            pawns[side] += kind == Pawn;
            queens[side] += kind == Queen;
        }
    std::printf(
        "    // %s move %d: White %d pieces (%d pawns, %d queen), Black %d (%d pawns, %d queen), "
        "%d Black pawn moves\n",
        label.c_str(), MoveNumber, pieces[1], pawns[1], queens[1], pieces[2], pawns[2], queens[2],
        BlackPawnMoves());
    std::printf("    {\"%s move %d\",\n", label.c_str(), MoveNumber);
    PrintRecords("White", WhiteSide);
    PrintRecords("Black", BlackSide);
    std::printf("     %d, %d, %d, %d, %d, %s, %d,\n     {", SelectedSlot, CursorX, CursorY,
                PlayerFromX, PlayerFromY, PlayerCaptured ? "true" : "false", MoveNumber);
    for (int i = 1; i <= 3; ++i) PrintLine(BestLine[i], i == 3);
    std::printf("},\n     \"%s\", \"%s\"},\n", WhiteMoveText.Chars, BlackMoveText.Chars);
}

// Player: the keys of a script, or random White moves typed with the cursor;
// prints a snapshot each time the computer's turn begins.
class Player : public HeadlessBackend, public GameObserver {
  public:
    Player(std::string label, std::vector<uint8_t> script) : label_(std::move(label)) {
        keys_.assign(script.begin(), script.end());
        scripted_ = true;
    }
    Player(std::string label, unsigned seed, int turns)
        : label_(std::move(label)), random_(seed), turnsLeft_(turns) {}

    PlayerInput NextInput() override {
        if (keys_.empty() && !scripted_) PlanMove();
        if (keys_.empty()) throw KeysRanOut{};
        const uint8_t code = keys_.front();
        keys_.pop_front();
        if (printKeys_) std::fputs(keyWriter_.Add(code).c_str(), stdout);
        return PlayerInput::Key(code);
    }

    // PrintKeys prints the keys read, as a key script, in place of the snapshots.
    void PrintKeys() { printKeys_ = true; }

    // The turn's first text is the erasing of the previous "White:" line.
    // The commit's "Choose a Piece" in colour 2 ends it.
    void TextDrawn(int x, int y, int colour, int, const char*) override {
        if (printKeys_) return;
        if (x == 480 && y == 207 && colour == 0) {
            PrintSnapshot(label_);
            evaluationsBefore_ = EvaluateCalls;
            inTurn_ = true;
        } else if (inTurn_ && x == ChoosePieceMessage.X && y == MessageRowY && colour == Green) {
            std::printf("    // (the turn called Evaluate %llu times)\n",
                        EvaluateCalls - evaluationsBefore_);
            inTurn_ = false;
        }
    }

  private:
    // Walk types the arrows that take the cursor from (cx, cy) to (x, y).
    void Walk(int cx, int cy, int x, int y) {
        for (; cx < x; ++cx) keys_.insert(keys_.end(), {ArrowPrefix, Right});
        for (; cx > x; --cx) keys_.insert(keys_.end(), {ArrowPrefix, Left});
        for (; cy < y; ++cy) keys_.insert(keys_.end(), {ArrowPrefix, Up});
        for (; cy > y; --cy) keys_.insert(keys_.end(), {ArrowPrefix, Down});
    }

    void PlanMove() {
        const std::vector<Move> moves = WhiteMoves();
        if (turnsLeft_-- <= 0 || moves.empty()) {
            keys_.push_back(Esc);
            return;
        }
        // Mostly the move that wins the most material at once, counting the
        // mover lost when it lands on a square Black attacks; sometimes any move.
        static const int worth[7] = {0, 1, 3, 5, 3, 9, 100};
        Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(random_)];
        if (std::uniform_int_distribution<int>(0, 99)(random_) >= 25) {
            int best = -1000;
            for (const Move& candidate : moves) {
                const PieceRecord& mover = GamePieces[WhiteSide][candidate.Slot];
                const int gain =
                    worth[std::max(KindOn(BlackSide, candidate.ToX, candidate.ToY), 0)] -
                    (BlackAttacks(candidate.ToX, candidate.ToY) ? worth[mover.Kind] : 0);
                const int noisy = gain * 4 + std::uniform_int_distribution<int>(0, 3)(random_);
                if (noisy > best) {
                    best = noisy;
                    m = candidate;
                }
            }
        }
        const PieceRecord& piece = GamePieces[WhiteSide][m.Slot];
        // Walk from the cursor to the piece, choose it, then walk on to the target.
        Walk(CursorX, CursorY, piece.X, piece.Y);
        keys_.push_back(Enter);
        Walk(piece.X, piece.Y, m.ToX, m.ToY);
        keys_.push_back(Enter);
    }

    std::string label_;
    std::deque<uint8_t> keys_;
    bool scripted_ = false;
    std::mt19937 random_;
    int turnsLeft_ = 0;
    bool inTurn_ = false;
    unsigned long long evaluationsBefore_ = 0;
    bool printKeys_ = false;
    KeyScriptWriter keyWriter_;
};

int Play(Player& player) {
    UseBackend(&player, &player);
    try {
        RunProgram();
    } catch (const ProgramEnded&) {
    } catch (const KeysRanOut&) {
    }
    UseBackend(nullptr);
    return 0;
}

int Usage() {
    std::fputs("usage: torvel_record_turns --script FILE | --random SEED TURNS [--keys]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--script") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "torvel_record_turns: cannot read %s\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<PlayerInput> inputs;
        std::vector<int> lines;
        KeyScriptError error;
        if (!ParseKeyScript(text.str(), inputs, error, &lines)) {
            std::fprintf(stderr, "torvel_record_turns: %s %s\n", argv[2], error.Message().c_str());
            return 1;
        }
        std::vector<uint8_t> codes;
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].What != PlayerInput::Kind::Key) {
                std::fprintf(stderr, "torvel_record_turns: %s line %d: a click; keys only here\n",
                             argv[2], lines[i]);
                return 1;
            }
            codes.push_back(inputs[i].Code);
        }
        std::string label = argv[2];
        label = label.substr(label.find_last_of('/') + 1);
        Player player(label, codes);
        return Play(player);
    }
    const bool keys = argc == 5 && std::strcmp(argv[4], "--keys") == 0;
    if ((argc == 4 || keys) && std::strcmp(argv[1], "--random") == 0) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0') return Usage();
        const long turns = std::strtol(argv[3], &end, 10);
        if (*argv[3] == '\0' || *end != '\0' || turns < 0 || turns > 10000) return Usage();
        Player player("seed " + std::string(argv[2]), static_cast<unsigned>(seed),
                      static_cast<int>(turns));
        if (keys) player.PrintKeys();
        return Play(player);
    }
    return Usage();
}
