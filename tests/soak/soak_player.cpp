#include "soak/soak_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "play/program.h"
#include "soak/position_checks.h"

namespace {

struct SoakFailure {
    std::string What;
};

constexpr uint8_t Up = 72, Down = 80, LeftKey = 75, RightKey = 77, Enter = 13, Esc = 27;

// The tones the program may sound, and the longest text it may draw.
constexpr int KnownTones[] = {600, 500, 1000, 450, 1200, 700, 800};
constexpr size_t LongestText = 25;

int LivePieces(const PieceTable& pieces, int side) {
    int count = 0;
    for (int slot = 1; slot <= 16; ++slot) count += pieces[side][slot].Kind != Captured;
    return count;
}

std::string MoveText(const RuleMove& m) {
    char text[48];
    std::snprintf(text, sizeof text, "slot %d %c%d%c%c%d", m.Slot, 'a' + m.FromX - 1, m.FromY,
                  m.Capture ? ':' : '-', 'a' + m.ToX - 1, m.ToY);
    return text;
}

}  // namespace

std::string SoakPlayer::PlayGame(const SoakSettings& settings, SoakStats& stats,
                                 const std::vector<uint8_t>& script) {
    settings_ = settings;
    stats_ = &stats;
    rng_.seed(settings.Seed);
    script_ = script;
    given_.clear();
    pending_.clear();
    haveBefore_ = turnPlayed_ = endingWithEsc_ = gameOver_ = havePlan_ = false;
    turnsThisGame_ = 0;
    deferredFault_.clear();
    ++stats.Games;

    ResetProgramState();
    ResetGraphics();
    UseBackend(this, this);
    std::string fault;
    try {
        RunProgram();
    } catch (const ProgramEnded& end) {
        if (!endingWithEsc_) {
            fault = "the program ended with code " + std::to_string(end.Code) + " without an Esc";
        } else if (end.Code != 0) {
            fault = "Esc ended the program with code " + std::to_string(end.Code);
        }
    } catch (const KeysRanOut&) {
        // The script is used up; the last key read was checked like any other.
    } catch (const SoakFailure& failure) {
        fault = failure.What;
    }
    UseBackend(nullptr);
    if (fault.empty() && !deferredFault_.empty()) fault = deferredFault_;
    return fault;
}

void SoakPlayer::Fail(const std::string& what) {
    char where[96];
    std::snprintf(where, sizeof where, "after %zu keys (move %d): ", given_.size(), MoveNumber);
    throw SoakFailure{where + what};
}

PlayerInput SoakPlayer::NextInput() {
    Observe();
    uint8_t key = ChooseKey();
    before_.Pieces = GamePieces;
    before_.CursorX = CursorX;
    before_.CursorY = CursorY;
    before_.InputMode = InputMode;
    before_.SelectedSlot = SelectedSlot;
    before_.MoveNumber = MoveNumber;
    before_.Key = key;
    haveBefore_ = true;
    if (key == Esc) endingWithEsc_ = true;
    given_.push_back(key);
    ++stats_->Keys;
    SetKeys({key});  // read through the headless backend's own key path
    return HeadlessBackend::NextInput();
}

// Observe: everything the program must show whenever it waits for a key.
void SoakPlayer::Observe() {
    if (!deferredFault_.empty()) Fail(deferredFault_);
    if (ToneHz() != 0)
        Fail("a tone of " + std::to_string(ToneHz()) +
             " Hz still sounds while the program waits for a key");
    turnPlayed_ = false;
    if (!haveBefore_) {
        if (!SameTable(GamePieces, InitialPieces()))
            Fail("start-up left another position: " + DescribeTable(GamePieces));
        if (CursorX != 1 || CursorY != 2 || InputMode != 1 || MoveNumber != 0)
            Fail("start-up left the cursor, stage or move number wrong");
    } else {
        JudgeKey(before_);
    }
    if (InputMode != 1 && InputMode != 2)
        Fail("the program waits for a key in stage " + std::to_string(InputMode));
    std::string fault = CheckGamePieces(GamePieces);
    if (!fault.empty()) Fail(fault + "; position " + DescribeTable(GamePieces));
    if (settings_.CheckScreenEveryKey || turnPlayed_ || !haveBefore_ || ScriptEnds()) CheckScreen();
}

void SoakPlayer::CheckScreen() {
    std::string fault = pictures_.Compare(GamePieces, InputMode == 2 ? SelectedSlot : 0, CursorX,
                                          CursorY, InputMode == 1 ? Green : Cyan);
    if (!fault.empty())
        Fail("the screen disagrees with the position: " + fault + "; position " +
             DescribeTable(GamePieces));
}

// JudgeKey: what the selection loop must have done with the previous key.
void SoakPlayer::JudgeKey(const Before& before) {
    int x = before.CursorX, y = before.CursorY, mode = before.InputMode, slot = before.SelectedSlot;
    bool moved = false;
    const uint8_t key = before.Key;
    if (key == Up && y < 8) ++y;
    if (key == Down && y > 1) --y;
    if (key == LeftKey && x > 1) --x;
    if (key == RightKey && x < 8) ++x;
    // The tests of one pass, in their order; the search for a piece sees the
    // stage that the player's move left.
    if (key == Enter && mode == 2) {
        WhiteVerdict verdict = JudgeWhiteMove(before.Pieces, slot, x, y);
        mode = verdict == WhiteVerdict::Illegal ? 1 : 10;
        if (verdict == WhiteVerdict::Legal) {
            const PieceRecord& r = before.Pieces[WhiteSide][slot];
            SquareMap map = MapSquares(before.Pieces);
            bool capture = map.Side[x][y] == BlackSide;
            JudgeTurn(before,
                      RuleMove{slot, r.X, r.Y, x, y, capture, capture ? map.Slot[x][y] : 0});
            moved = true;
        } else {
            ++stats_->Refusals;
        }
    }
    if (key == Enter && mode == 1) {
        // The search counts SelectedSlot up from 1 and stops on the piece or
        // on slot 17, which is where a vain search leaves it.
        for (slot = 1; slot < 17; ++slot) {
            const PieceRecord& r = before.Pieces[WhiteSide][slot];
            if (r.X == x && r.Y == y) break;
        }
        if (slot < 17) mode = 2;
    }
    if (mode == 10) mode = 1;  // the next pass's first step
    if (!moved && (!SameTable(GamePieces, before.Pieces) || MoveNumber != before.MoveNumber))
        Fail("key " + std::to_string(key) +
             " changed the position or the move number without a legal move");
    if (CursorX != x || CursorY != y || InputMode != mode || SelectedSlot != slot ||
        LastKey != key) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "key %d left cursor (%d, %d), stage %d, slot %d, last key %d; expected (%d, "
                      "%d), %d, %d, %d",
                      key, CursorX, CursorY, InputMode, SelectedSlot, LastKey, x, y, mode, slot,
                      key);
        Fail(text);
    }
}

// JudgeTurn: the person's legal move was played as the rules say, and the
// computer answered with one of its own moves (or passed, having none).
void SoakPlayer::JudgeTurn(const Before& before, const RuleMove& white) {
    ++stats_->Turns;
    ++turnsThisGame_;
    turnPlayed_ = true;
    if (MoveNumber != before.MoveNumber + 1)
        Fail("the legal move " + MoveText(white) + " left move number " +
             std::to_string(MoveNumber));
    PieceTable faced = before.Pieces;
    ApplyMove(faced, WhiteSide, white);
    if (white.Capture && before.Pieces[BlackSide][white.CapturedSlot].Kind == King)
        ++stats_->KingCaptures;

    const std::vector<RuleMove> answers = BlackCandidates(faced);
    bool pawnCanMove = std::any_of(answers.begin(), answers.end(), [&](const RuleMove& m) {
        return faced[BlackSide][m.Slot].Kind == Pawn;
    });
    if (!pawnCanMove) ++stats_->NoPawnMoveTurns;
    if (answers.empty()) {
        if (!SameTable(GamePieces, faced))
            Fail("Black had no move after " + MoveText(white) +
                 " but the position changed: " + DescribeTable(GamePieces));
        ++stats_->BlackPasses;
    } else {
        const RuleMove* played = nullptr;
        for (const RuleMove& m : answers) {
            PieceTable after = faced;
            ApplyMove(after, BlackSide, m);
            if (SameTable(after, GamePieces)) {
                played = &m;
                break;
            }
        }
        if (played == nullptr)
            Fail("after " + MoveText(white) + " Black's answer is none of its moves: before " +
                 DescribeTable(faced) + "; after " + DescribeTable(GamePieces));
        if (played->Capture && faced[WhiteSide][played->CapturedSlot].Kind == King)
            ++stats_->KingCaptures;
    }
    stats_->FewestWhitePieces =
        std::min(stats_->FewestWhitePieces, LivePieces(GamePieces, WhiteSide));
    stats_->FewestBlackPieces =
        std::min(stats_->FewestBlackPieces, LivePieces(GamePieces, BlackSide));
}

// ScriptEnds: a script ends with its last key or after MaxTurns turns.
bool SoakPlayer::ScriptEnds() const {
    return settings_.Plan == KeyPlan::Script && pending_.empty() &&
           (given_.size() >= script_.size() || turnsThisGame_ >= settings_.MaxTurns);
}

uint8_t SoakPlayer::ChooseKey() {
    if (!pending_.empty()) {
        uint8_t key = pending_.back();
        pending_.pop_back();
        return key;
    }
    if (settings_.Plan == KeyPlan::Script) {
        if (ScriptEnds()) throw KeysRanOut{};
        return script_[given_.size()];
    }
    if (static_cast<long long>(given_.size()) >= settings_.KeyBudget ||
        turnsThisGame_ >= settings_.MaxTurns || gameOver_)
        return Esc;
    if (settings_.Plan == KeyPlan::RandomKeys ||
        static_cast<int>(Roll(100)) < settings_.NoisePercent)
        return RandomKey();
    return PlannedKey();
}

// RandomKey: any key a person might press but Esc. Extended keys come as 0
// and their scan code, arrows most often.
uint8_t SoakPlayer::RandomKey() {
    static constexpr uint8_t Arrows[] = {Up, Down, LeftKey, RightKey};
    static constexpr uint8_t OtherExtended[] = {59, 60, 61, 62, 63, 64, 65, 66,
                                                67, 68, 71, 73, 79, 81, 82, 83};
    const uint64_t r = Roll(100);
    if (r < 35) {
        pending_.push_back(Arrows[Roll(4)]);
        return 0;
    }
    if (r < 40) {
        pending_.push_back(OtherExtended[Roll(sizeof OtherExtended)]);
        return 0;
    }
    if (r < 55) return Arrows[Roll(4)];  // the capital letters H, P, K, M
    if (r < 70) return Enter;
    uint8_t code = static_cast<uint8_t>(1 + Roll(254));  // 1..254, then 27 becomes 255
    return code == Esc ? 255 : code;
}

// StepTowards: one cursor step towards (x, y), as an arrow or a capital letter.
uint8_t SoakPlayer::StepTowards(int x, int y) {
    const bool fileFirst = CursorX != x && (CursorY == y || Roll(2) == 0);
    uint8_t code = fileFirst ? (x > CursorX ? RightKey : LeftKey) : (y > CursorY ? Up : Down);
    if (Roll(2) == 0) return code;
    pending_.push_back(code);
    return 0;
}

bool SoakPlayer::PlanStillGood() const {
    if (!havePlan_) return false;
    const PieceRecord& r = GamePieces[WhiteSide][plan_.Slot];
    if (r.X != plan_.FromX || r.Y != plan_.FromY) return false;
    if (InputMode == 2 && SelectedSlot != plan_.Slot) return false;
    if (planRefusal_) return true;
    return JudgeWhiteMove(GamePieces, plan_.Slot, plan_.ToX, plan_.ToY) == WhiteVerdict::Legal;
}

// PlanMove: prefer taking the Black king, then often any capture, so that
// games reach bare boards; else any legal move.
void SoakPlayer::PlanMove(const std::vector<RuleMove>& moves) {
    std::vector<RuleMove> kings, captures;
    for (const RuleMove& m : moves) {
        if (!m.Capture) continue;
        captures.push_back(m);
        if (GamePieces[BlackSide][m.CapturedSlot].Kind == King) kings.push_back(m);
    }
    const std::vector<RuleMove>* from = &moves;
    if (!kings.empty() && Roll(10) != 0)
        from = &kings;
    else if (!captures.empty() && Roll(10) < 6)
        from = &captures;
    plan_ = (*from)[Roll(from->size())];
    havePlan_ = true;
    planRefusal_ = false;
    if (Roll(8) == 0) PlanRefusal();
}

// PlanRefusal: the planned piece goes to a square the rules most likely
// refuse, mostly near it, where a rule's edge is tried (a blocked path, a
// pawn's step from the wrong rank or onto a piece, a king's double step).
void SoakPlayer::PlanRefusal() {
    int x = static_cast<int>(1 + Roll(8)), y = static_cast<int>(1 + Roll(8));
    if (Roll(10) < 7) {
        x = std::clamp(plan_.FromX + static_cast<int>(Roll(5)) - 2, 1, 8);
        y = std::clamp(plan_.FromY + static_cast<int>(Roll(5)) - 2, 1, 8);
    }
    plan_.ToX = x;
    plan_.ToY = y;
    plan_.Capture = false;
    havePlan_ = planRefusal_ = true;
}

// PlannedKey: the next key of a legal White move: walk to the piece, Enter,
// walk to the destination, Enter. Now and then a refused destination.
uint8_t SoakPlayer::PlannedKey() {
    if (!PlanStillGood()) {
        std::vector<RuleMove> moves = LegalWhiteMoves(GamePieces);
        if (InputMode == 2) {
            std::erase_if(moves, [&](const RuleMove& m) { return m.Slot != SelectedSlot; });
            const PieceRecord& r = GamePieces[WhiteSide][SelectedSlot];
            if (moves.empty()) {
                plan_ = RuleMove{SelectedSlot, r.X, r.Y, r.X, r.Y, false, 0};
                PlanRefusal();
            } else {
                PlanMove(moves);
            }
        } else if (moves.empty()) {
            gameOver_ = true;  // White cannot move: the game is over for the soak
            return Esc;
        } else {
            PlanMove(moves);
        }
    }
    const int x = InputMode == 2 ? plan_.ToX : plan_.FromX;
    const int y = InputMode == 2 ? plan_.ToY : plan_.FromY;
    if (CursorX != x || CursorY != y) return StepTowards(x, y);
    if (InputMode == 2) havePlan_ = false;  // this Enter plays (or tries) it
    return Enter;
}

void SoakPlayer::StartTone(int hz) {
    if (std::find(std::begin(KnownTones), std::end(KnownTones), hz) == std::end(KnownTones) &&
        deferredFault_.empty())
        deferredFault_ = "a tone of " + std::to_string(hz) + " Hz, which the program never sounds";
    if (ToneHz() != 0 && deferredFault_.empty())
        deferredFault_ = "a tone of " + std::to_string(hz) + " Hz starts while " +
                         std::to_string(ToneHz()) + " Hz sounds";
    HeadlessBackend::StartTone(hz);
}

void SoakPlayer::Wait(int ms) {
    if (ms <= 0 && deferredFault_.empty())
        deferredFault_ = "a wait of " + std::to_string(ms) + " ms";
    HeadlessBackend::Wait(ms);
}

void SoakPlayer::TextDrawn(int x, int y, int /*colour*/, int /*size*/, const char* text) {
    if ((text == nullptr || std::strlen(text) > LongestText) && deferredFault_.empty())
        deferredFault_ = "a text longer than 25 characters at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")";
}

std::string FormatKeyScript(const std::vector<uint8_t>& codes) {
    std::string script = "# a soak game, replayable with torvel-headless\n";
    for (size_t i = 0; i < codes.size(); ++i) {
        script += std::to_string(codes[i]);
        script += (i % 20 == 19) ? '\n' : ' ';
    }
    script += '\n';
    return script;
}
