// Fuzz target over key scripts played through the whole program: each input
// byte is one key code (an Esc ends the game there; an input stops after a
// few turns), and the soak's checking backend judges the program after every
// key: the selection loop, the person's moves and the computer's answers
// against the rules, the position's invariants, and the board on the screen
// after every turn and at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "soak/screen_check.h"
#include "soak/soak_player.h"

namespace {

// Every legal move costs a whole computer turn; these keep one input fast.
constexpr size_t MaxKeys = 256;
constexpr int MaxTurns = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BoardPictures* pictures = [] {
        auto* made = new BoardPictures;
        made->Capture();
        return made;
    }();
    static SoakPlayer player(*pictures);
    static SoakStats stats;

    const std::vector<uint8_t> keys(data, data + std::min(size, MaxKeys));
    SoakSettings settings;
    settings.Plan = KeyPlan::Script;
    settings.MaxTurns = MaxTurns;
    settings.CheckScreenEveryKey = false;
    const std::string fault = player.PlayGame(settings, stats, keys);
    if (!fault.empty()) {
        std::fprintf(stderr, "game fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
