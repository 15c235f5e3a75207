// The web backend's page functions, bound to the page's script: each calls
// the object the page hands to the module as `torvelPage` (web/js/game.js).
// The input read and the wait are async: the program is suspended until their promise
// settles, and the page's events run meanwhile. The bindings have names of
// their own (an import's JS name is known only where it is declared), and the
// page functions forward to them.
#include "backends/web/web_page.h"

#include <emscripten.h>

#include "platform/graphics.h"

static_assert(ScreenWidth == 640 && ScreenHeight == 480, "the picture size JsShow gives the page");

// clang-format off
EM_JS(int, JsOpen, (), { return Module.torvelPage.open() ? 1 : 0; });
EM_JS(void, JsShow, (const uint8_t* rgba, int first, int count), {
    Module.torvelPage.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), first, count);
});
EM_ASYNC_JS(int, JsNextInput, (), { return await Module.torvelPage.nextInput(); });
EM_ASYNC_JS(void, JsWait, (int ms), { await Module.torvelPage.wait(ms); });
EM_JS(void, JsTone, (int hz), { Module.torvelPage.tone(hz); });
EM_JS(void, JsQuiet, (), { Module.torvelPage.quiet(); });
EM_JS(void, JsReport, (const char* line), { Module.torvelPage.report(UTF8ToString(line)); });
EM_JS(void, JsEnd, (int code), { Module.torvelPage.end(code); });
EM_ASYNC_JS(void, JsSuspend, (), { await new Promise(() => {}); });
EM_JS(void, JsNotice, (const char* text), { Module.torvelPage.notice(UTF8ToString(text)); });
EM_JS(void, JsFlash, (const char* text, int ms), { Module.torvelPage.flash(UTF8ToString(text), ms); });
EM_JS(void, JsSay, (const char* text), { Module.torvelPage.say(UTF8ToString(text)); });
EM_JS(void, JsRefused, (), { Module.torvelPage.refused(); });
EM_JS(int, JsGameText, (int opened, char* buffer, int size), {
    const text = opened ? Module.torvelPage.openedGame() : Module.torvelPage.keptGame();
    const length = lengthBytesUTF8(text);
    if (length < size) stringToUTF8(text, buffer, size);
    return length;
});
EM_JS(int, JsKeep, (const char* text, int moves, int kings, int retire), {
    return Module.torvelPage.keep(UTF8ToString(text), moves, kings, retire !== 0);
});
EM_JS(int, JsAfresh, (), { return Module.torvelPage.afresh() ? 1 : 0; });
EM_JS(void, JsReturnToKept, (), { Module.torvelPage.returnToKept(); });
EM_JS(void, JsSaveGame, (const char* text), { Module.torvelPage.saveGame(UTF8ToString(text)); });
// clang-format on

int TorvelPageOpen() {
    return JsOpen();
}
void TorvelPageShow(const uint8_t* rgba, int first, int count) {
    JsShow(rgba, first, count);
}
int TorvelPageNextInput() {
    return JsNextInput();
}
void TorvelPageWait(int ms) {
    JsWait(ms);
}
void TorvelPageTone(int hz) {
    JsTone(hz);
}
void TorvelPageQuiet() {
    JsQuiet();
}
void TorvelPageReport(const char* line) {
    JsReport(line);
}
void TorvelPageEnd(int code) {
    JsEnd(code);
}
void TorvelPageSuspend() {
    JsSuspend();
}
void TorvelPageNotice(const char* text) {
    JsNotice(text);
}
void TorvelPageFlash(const char* text, int ms) {
    JsFlash(text, ms);
}
void TorvelPageSay(const char* text) {
    JsSay(text);
}
void TorvelPageRefused() {
    JsRefused();
}
int TorvelPageKeptGame(char* buffer, int size) {
    return JsGameText(0, buffer, size);
}
int TorvelPageOpenedGame(char* buffer, int size) {
    return JsGameText(1, buffer, size);
}
void TorvelPageSaveGame(const char* text) {
    JsSaveGame(text);
}
int TorvelPageKeep(const char* text, int moves, int kings, int retire) {
    return JsKeep(text, moves, kings, retire);
}
int TorvelPageAfresh() {
    return JsAfresh();
}
void TorvelPageReturnToKept() {
    JsReturnToKept();
}
