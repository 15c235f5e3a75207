// The stand-in page's side of the web backend's calls (as the real page's
// script does them, web/js/game.js).
#include "backends/web/stand_in_page.h"

#include <cstring>

#include "backends/web/web_page.h"

StandInPage& Page() {
    static StandInPage page;
    return page;
}

int TorvelPageOpen() {
    return Page().CanDraw ? 1 : 0;
}

void TorvelPageShow(const uint8_t* rgba) {
    Page().Calls.push_back("show");
    Page().Shown.assign(rgba, rgba + 640 * 480 * 4);
}

int TorvelPageNextKey() {
    StandInPage& page = Page();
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

void TorvelPageSuspend() {
    throw PageSuspended{};
}
