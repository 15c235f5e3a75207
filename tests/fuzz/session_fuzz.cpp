// Fuzz target over games played through the session: each input byte is a
// click on a square, an arrow, Enter, a takeback or a new game, half the
// inputs read back from the store part way, and every store the session
// kept is replayed plainly and must come to the game the session showed
// and held (soak/session_check).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "soak/session_check.h"

namespace {

// Every legal move costs a whole computer turn; this keeps one input fast.
constexpr size_t MaxInputs = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte's low bit: read back part way or not.
    const SessionInputs inputs = SessionInputsFromBytes(data + 1, std::min(size - 1, MaxInputs));
    InputPlan plan;
    plan.Given = &inputs;
    plan.ReadBack = (data[0] & 1) != 0;
    SessionInputs played;
    SessionCheckStats stats;
    const std::string fault = CheckSessionGame(plan, played, stats);
    if (!fault.empty()) {
        std::fprintf(stderr, "session fault: %s\n%s", fault.c_str(),
                     FormatSessionScript(played).c_str());
        std::abort();
    }
    return 0;
}
