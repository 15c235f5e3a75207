// SoakPlayer: the headless backend, playing the real program. It hands the
// selection loop one key code at a time, chosen when the program asks for
// it, and at every key read it judges what the previous key did (cursor,
// stage, chosen piece, the person's move and the computer's answer, each
// against the rules written independently in game_rules) and checks the
// position and the board on the screen. The first fault ends the game with
// a description.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "soak/game_rules.h"
#include "soak/screen_check.h"
#include "state/position.h"

// Where the keys come from.
enum class KeyPlan {
    RandomKeys,  // arrows (0 + code), capital letters, Enter, other codes; never Esc
    LegalGames,  // mostly legal White moves typed with the cursor, mixed with random keys
    Script,      // a given sequence of codes
};

struct SoakSettings {
    KeyPlan Plan = KeyPlan::RandomKeys;
    uint64_t Seed = 1;
    long long KeyBudget = 10000;  // keys of one game, then Esc
    int MaxTurns = 1000;          // legal White moves of one game, then Esc (or the script's end)
    int NoisePercent = 15;        // LegalGames: share of random keys
    bool CheckScreenEveryKey = true;  // else only after each turn and at the end
};

struct SoakStats {
    long long Keys = 0;  // key codes the program read
    long long Games = 0;
    long long Turns = 0;            // legal White moves, each answered by the computer
    long long Refusals = 0;         // "Cant Take your Own" and "Illegal Move"
    long long KingCaptures = 0;     // kings taken, by either side
    long long NoPawnMoveTurns = 0;  // turns that left Black without a pawn move
    long long BlackPasses = 0;      // turns where Black had no move at all
    int FewestWhitePieces = 16;
    int FewestBlackPieces = 16;
};

class SoakPlayer : public HeadlessBackend, public GameObserver {
  public:
    explicit SoakPlayer(const BoardPictures& pictures) : pictures_(pictures) {}

    // PlayGame runs the program once, from start-up to the Esc that ends it
    // (or the end of the script), and returns an empty text or the first fault.
    std::string PlayGame(const SoakSettings& settings, SoakStats& stats,
                         const std::vector<uint8_t>& script = {});

    // The codes given to the program in the last game, in order.
    const std::vector<uint8_t>& KeysGiven() const { return given_; }

    PlayerInput NextInput() override;
    void StartTone(int hz) override;
    void Wait(int ms) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;

  private:
    // What the program showed when it read a key, and the key it was given.
    struct Before {
        PieceTable Pieces;
        int CursorX, CursorY, InputMode, SelectedSlot, MoveNumber;
        uint8_t Key;
    };

    [[noreturn]] void Fail(const std::string& what);
    void Observe();
    void JudgeKey(const Before& before);
    void JudgeTurn(const Before& before, const RuleMove& white);
    void CheckScreen();
    bool ScriptEnds() const;
    uint8_t ChooseKey();
    uint8_t RandomKey();
    uint8_t PlannedKey();
    uint8_t StepTowards(int x, int y);
    bool PlanStillGood() const;
    void PlanMove(const std::vector<RuleMove>& moves);
    void PlanRefusal();
    uint64_t Roll(uint64_t n) { return rng_() % n; }

    const BoardPictures& pictures_;
    SoakSettings settings_;
    SoakStats* stats_ = nullptr;
    std::mt19937_64 rng_;
    std::vector<uint8_t> script_;
    std::vector<uint8_t> given_;
    std::vector<uint8_t> pending_;  // the second code of an extended key
    Before before_{};
    bool haveBefore_ = false;
    bool turnPlayed_ = false;
    bool endingWithEsc_ = false;
    bool gameOver_ = false;
    int turnsThisGame_ = 0;
    std::string deferredFault_;  // found outside a key read, reported at the next
    RuleMove plan_{};
    bool havePlan_ = false;
    bool planRefusal_ = false;  // the plan is a destination the rules may refuse
};

// FormatKeyScript writes codes as a key script for torvel-headless, so that
// a failed game can be replayed.
std::string FormatKeyScript(const std::vector<uint8_t>& codes);
