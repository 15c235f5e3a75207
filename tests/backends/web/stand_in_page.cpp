// The stand-in page's side of the web backend's calls (as the real page's
// script does them, web/js/game.js).
#include "backends/web/stand_in_page.h"

#include <cstring>
#include <memory>

#include "backends/web/web_backend.h"
#include "backends/web/web_page.h"

// One object serves the whole test run, so what a test leaves in it stays until the fixture's
// SetUp assigns a fresh StandInPage.
StandInPage& Page() {
    static StandInPage page;
    return page;
}

// The new picture has no earlier rows to compare with, so the update converts all 480. It goes on
// the heap because the RGBA bytes alone take 640 * 480 * 4 = 1,228,800.
std::vector<uint8_t> ScreenRgba() {
    const auto shown = std::make_unique<ShownPicture>();
    UpdateShownPicture(*shown);
    return std::vector<uint8_t>(shown->Rgba, shown->Rgba + sizeof shown->Rgba);
}

int TorvelPageOpen() {
    return Page().CanDraw ? 1 : 0;
}

// Copies the whole picture whatever the row range says; first and count are only recorded.
void TorvelPageShow(const uint8_t* rgba, int first, int count) {
    Page().Calls.push_back("show");
    Page().ShownRows.push_back({first, count});
    Page().Shown.assign(rgba, rgba + 640 * 480 * 4);
}

// Empties Inputs before touching Keys. The kept game and log size are noted before either is
// looked at, so a read that finds nothing still leaves an entry there, but no "key" in Calls.
int TorvelPageNextInput() {
    StandInPage& page = Page();
    page.KeptAtEachRead.push_back(page.Kept);
    page.LogSizeAtEachRead.push_back(page.Log.size());
    if (!page.Inputs.empty()) {
        page.Calls.push_back("key");
        const int input = page.Inputs.front();
        page.Inputs.erase(page.Inputs.begin());
        return input;
    }
    if (page.Keys.empty()) throw PageKeysRanOut{};
    page.Calls.push_back("key");
    const uint8_t code = page.Keys.front();
    page.Keys.erase(page.Keys.begin());
    return code;
}

void TorvelPageWait(int ms) {
    Page().Calls.push_back("wait " + std::to_string(ms));
}

void TorvelPageTone(int hz) {
    Page().Calls.push_back("tone " + std::to_string(hz));
}

void TorvelPageQuiet() {
    Page().Calls.push_back("quiet");
}

void TorvelPageReport(const char* line) {
    Page().Log.emplace_back(line);
}

void TorvelPageEnd(int code) {
    Page().Calls.push_back("end " + std::to_string(code));
}

// The exception unwinds out of RunProgram to the test, which takes it as the program's end.
void TorvelPageSuspend() {
    throw PageSuspended{};
}

void TorvelPageNotice(const char* text) {
    Page().Notices.push_back(std::string("notice ") + text);
}

void TorvelPageFlash(const char* text, int ms) {
    Page().Notices.push_back("flash " + std::to_string(ms) + " " + text);
}

void TorvelPageSay(const char* text) {
    Page().Said.emplace_back(text);
}

void TorvelPageRefused() {
    Page().Notices.emplace_back("refused");
}

namespace {

// Returns the length without the closing zero, and copies only if that fits too: 5 characters need
// a size of 6. With a size of 5 the buffer stays untouched and 5 is still returned, so a result of
// size or more means nothing was copied.
int GameText(const std::string& text, char* buffer, int size) {
    const int length = static_cast<int>(text.size());
    if (length < size) std::memcpy(buffer, text.c_str(), text.size() + 1);
    return length;
}

}  // namespace

int TorvelPageKeptGame(char* buffer, int size) {
    return GameText(Page().Kept, buffer, size);
}

int TorvelPageOpenedGame(char* buffer, int size) {
    return GameText(Page().Opened, buffer, size);
}

void TorvelPageSaveGame(const char* text) {
    Page().Saved.emplace_back(text);
}

int TorvelPageKeep(const char* text, int moves, int kings, int retire) {
    StandInPage& page = Page();
    // Both failures return before anything changes, so the earlier kept game survives; a full
    // storage wins if both flags are set.
    if (page.StorageFull) return -1;
    if (page.KeepRefused) return 0;
    // This must come before Kept is overwritten, or the new game would be retired instead of the
    // old one.
    if (retire != 0 && !page.Kept.empty()) page.Recent.push_back(page.Kept);
    page.Kept = text;
    page.KeptMoves = moves;
    page.KeptKings = kings;
    ++page.Keeps;
    return 1;
}

int TorvelPageAfresh() {
    return Page().Afresh ? 1 : 0;
}

void TorvelPageReturnToKept() {
    Page().Returned = true;
    throw PageReturnedToKept{};
}
