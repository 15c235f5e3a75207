// A stand-in for the web page, for the web backend's native tests: it keeps
// what the backend asks of the page and gives keys from a list. The program
// leaves a test through an exception when the keys run out or it ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StandInPage {
    bool CanDraw = true;
    std::vector<uint8_t> Keys;  // still to be read
    // Also still to be read, before the keys: what TorvelPageNextInput gives
    // (key codes, clicks as TorvelPageClick + y * 640 + x, TorvelPageNewGame).
    std::vector<int> Inputs;
    std::vector<std::string> Log;
    // What else the page was asked, in order: "show", "key", "wait 80",
    // "tone 600", "quiet", "end 0".
    std::vector<std::string> Calls;
    std::vector<uint8_t> Shown;                  // the last picture shown, RGBA
    std::vector<std::pair<int, int>> ShownRows;  // each show's changed rows: first, count
    // The notices under the screen, in order: "notice TEXT", "flash MS TEXT".
    std::vector<std::string> Notices;
    std::vector<std::string> Said;     // the lines said for a screen reader
    std::string Kept;                  // the game kept in the browser
    bool KeepRefused = false;          // the browser's storage refuses to keep it
    bool StorageFull = false;          // ... because it is full
    std::string Opened;                // the game file the player opened
    std::vector<std::string> Saved;    // the games given to save as files
    int Keeps = 0;                     // how many times a game was kept
    int KeptMoves = 0, KeptKings = 0;  // how the kept game stands, as last kept
    // The games gone to the recent games, in order, each as it was kept.
    std::vector<std::string> Recent;
    bool Afresh = false;    // the program runs a new game
    bool Returned = false;  // the program asked for the kept game back
    // When each input was asked for: what was kept, and how long the log was.
    std::vector<std::string> KeptAtEachRead;
    std::vector<size_t> LogSizeAtEachRead;
};

// The page the backend's calls go to while a test runs.
StandInPage& Page();

// ScreenRgba: the framebuffer as the page shows it (640 x 480 RGBA),
// converted whole.
std::vector<uint8_t> ScreenRgba();

struct PageKeysRanOut {};
struct PageSuspended {};
// The program asked to go back to the kept game, and is dropped.
struct PageReturnedToKept {};
