// The page's side of the web backend: what the page's script does for the
// program (web_page.cpp binds each to the page). The two waits are promises
// the program awaits: while one is pending the program is suspended
// (ASYNCIFY) and the page goes on handling its events, idle.
#pragma once

#include <cstdint>

// What TorvelPageNextInput gives for a click: this plus the screen pixel's
// y * 640 + x; for the player's request for a new game, and to take back a
// move.
constexpr int TorvelPageClick = 256;
constexpr int TorvelPageNewGame = -1;
constexpr int TorvelPageTakeBack = -2;

extern "C" {
// 1 when the page has a screen to draw on.
int TorvelPageOpen();
// Shows a picture of 640 x 480 pixels, 4 bytes each (R, G, B, 255), row by
// row, of which only `count` rows from `first` differ from the one shown
// before (the picture stays as it is until the next call).
void TorvelPageShow(const uint8_t* rgba, int first, int count);
// Awaits the next thing the player did, from the page's queue: a key code
// 0..255, a click (TorvelPageClick + y * 640 + x), TorvelPageNewGame or
// TorvelPageTakeBack.
int TorvelPageNextInput();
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

// The notice under the screen: the standing one until the next ("": none),
// and a brief one over it for `ms` milliseconds ("": the brief one goes).
void TorvelPageNotice(const char* text);
void TorvelPageFlash(const char* text, int ms);
// One line for a screen reader, said politely.
void TorvelPageSay(const char* text);
// A move was refused: felt too, where the page can (a controller's vibration).
void TorvelPageRefused();

// The game the page keeps in the browser's storage: its text (UTF-8) is
// copied to `buffer` when it fits in `size` bytes; returns its length in
// bytes (0: none kept), whether it fitted or not.
int TorvelPageKeptGame(char* buffer, int size);
// Keeps `text` as the game ("": keeps none), with how it stands: `moves`
// White moves played, `kings` the kings taken (1 White's, 2 Black's, 3
// both). With `retire` 1 the game the browser kept until then goes to its
// recent games first. 1 when kept, 0 when the browser refused, -1 when its
// storage is full (what it kept before is then as it was).
int TorvelPageKeep(const char* text, int moves, int kings, int retire);
// 1 when this program runs a new game: the game the browser keeps, if any,
// is the one before it, kept until this game's first move.
int TorvelPageAfresh();
// The page goes back to the game the browser keeps, with a fresh program:
// this one is dropped.
void TorvelPageReturnToKept();
// The game file the player opened, as TorvelPageKeptGame gives the kept one.
int TorvelPageOpenedGame(char* buffer, int size);
// Hands the page a game to save as a file.
void TorvelPageSaveGame(const char* text);
}
