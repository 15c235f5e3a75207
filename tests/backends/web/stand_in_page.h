// A stand-in for the web page, for the web backend's native tests: it keeps
// what the backend asks of the page and gives keys from a list. The program
// leaves a test through an exception when the keys run out or it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StandInPage {
    bool CanDraw = true;
    std::vector<uint8_t> Keys;  // still to be read
    std::vector<std::string> Log;
    // What else the page was asked, in order: "show", "key", "wait 80",
    // "tone 600", "quiet", "end 0".
    std::vector<std::string> Calls;
    std::vector<uint8_t> Shown;  // the last picture shown, RGBA
};

// The page the backend's calls go to while a test runs.
StandInPage& Page();

struct PageKeysRanOut {};
struct PageSuspended {};
