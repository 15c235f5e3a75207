// The ways the torvel window's session can end the program, besides the game
// itself: SIGTERM, SIGINT and SIGHUP end it as closing the window does (exit
// code 0), and a lost connection to the X display ends it at once with one
// line on standard error (exit code 1). A request the X server refuses
// while the game plays (its window destroyed by another program) ends it as
// closing the window does, with one line and exit code 1; one refused on the
// way out is ignored. Whatever begins the ending first sets the exit code, and
// nothing after it changes the code; an ending signal that comes while the
// program is already on its way out ends it at once.
#pragma once

// PrepareEnding takes over the ending signals and Xlib's handling of errors
// and of a lost connection. Called before SDL starts its video, so that SDL
// leaves the signals alone, keeps the handlers, and a display that dies
// during the start is caught too.
void PrepareEnding();

// While SDL's events are open, an ending signal becomes an SDL_QUIT event,
// handled by the window's event loop like a closed window. CloseEndingEvents
// must come before SDL_Quit: no event is pushed into a queue that is going.
void OpenEndingEvents();
void CloseEndingEvents();

// DecideEnding sets the exit code unless an ending has already begun, and
// returns the exit code in force.
int DecideEnding(int code);
