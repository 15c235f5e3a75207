// The page's side of the web backend: what the page's script does for the
// program (web_page.cpp binds each to the page). The two waits are promises
// the program awaits: while one is pending the program is suspended
// (ASYNCIFY) and the page goes on handling its events, idle.
#pragma once

#include <cstdint>

extern "C" {
// 1 when the page has a screen to draw on.
int TorvelPageOpen();
// Shows a picture of 640 x 480 pixels, 4 bytes each (R, G, B, 255), row by row.
void TorvelPageShow(const uint8_t* rgba);
// Awaits the next key code from the page's key queue.
int TorvelPageNextKey();
// Awaits the end of a wait of `ms` counted from the last picture shown, if
// it came just before.
void TorvelPageWait(int ms);
// Starts a tone of `hz` Hz; TorvelPageQuiet stops it.
void TorvelPageTone(int hz);
void TorvelPageQuiet();
// One line of the event log.
void TorvelPageReport(const char* line);
// The program has ended with this exit code.
void TorvelPageEnd(int code);
// Awaits what never comes: the ended program stays suspended until the page
// drops it.
void TorvelPageSuspend();
}
