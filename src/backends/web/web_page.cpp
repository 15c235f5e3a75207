// The web backend's page functions, bound to the page's script: each calls
// the object the page hands to the module as `torvelPage` (web/js/game.js).
// The two waits are async: the program is suspended until their promise
// settles, and the page's events run meanwhile. The bindings have names of
// their own (an import's JS name is known only where it is declared), and the
// page functions forward to them.
#include "backends/web/web_page.h"

#include <emscripten.h>

#include "platform/graphics.h"

static_assert(ScreenWidth == 640 && ScreenHeight == 480, "the picture size JsShow gives the page");

// clang-format off
EM_JS(int, JsOpen, (), { return Module.torvelPage.open() ? 1 : 0; });
EM_JS(void, JsShow, (const uint8_t* rgba), {
    Module.torvelPage.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4));
});
EM_ASYNC_JS(int, JsNextKey, (), { return await Module.torvelPage.nextKey(); });
EM_ASYNC_JS(void, JsWait, (int ms), { await Module.torvelPage.wait(ms); });
EM_JS(void, JsTone, (int hz), { Module.torvelPage.tone(hz); });
EM_JS(void, JsQuiet, (), { Module.torvelPage.quiet(); });
EM_JS(void, JsReport, (const char* line), { Module.torvelPage.report(UTF8ToString(line)); });
EM_JS(void, JsEnd, (int code), { Module.torvelPage.end(code); });
EM_ASYNC_JS(void, JsSuspend, (), { await new Promise(() => {}); });
// clang-format on

int TorvelPageOpen() {
    return JsOpen();
}
void TorvelPageShow(const uint8_t* rgba) {
    JsShow(rgba);
}
int TorvelPageNextKey() {
    return JsNextKey();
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
