// The session's ways of ending the program.
//
// SDL's own signal handling is not used: it leaves a signal alone that the
// program inherited as ignored (a non-interactive shell starts a background
// command with SIGINT ignored), knows nothing of SIGHUP, and turns a signal
// into an SDL_QUIT only when the wait it interrupts loops round, which a
// signal arriving just before the wait never does. Here the handler sets the
// exit code and wakes a thread, which pushes the SDL_QUIT: the push wakes the
// window's wait whenever it comes.
//
// Xlib's default handler for a lost connection calls exit(), which runs the
// static destructors; the window's destructor then asks the dead connection
// to destroy the window, and Xlib waits for the answer in a loop that never
// blocks again: the program spun at full CPU for ever. Here the program ends
// at once, without touching the display again.
//
// Xlib's default handler for a protocol error (a request the server refused)
// calls exit() too, from wherever Xlib found the error: a refusal read while
// SDL_Quit closed the display (SDL's wake-up message to the window already
// destroyed) ran the static destructors and a second SDL_Quit in the middle
// of the first. Here a refusal while the game plays ends it the ordinary
// way, and one on the way out is ignored: the ending goes on with its code.
#include "backends/sdl/sdl_ending.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

// The exit code once the program has begun to end; -1 until then. Set once,
// by whatever begins the ending: the window, a signal or the lost display.
std::atomic<int> endCode{-1};
static_assert(std::atomic<int>::is_always_lock_free, "set in a signal handler");

bool prepared = false;              // PrepareEnding has run
int wakeRead = -1, wakeWrite = -1;  // the signal handler's pipe to the watcher
std::mutex eventsLock;              // held while an SDL_QUIT is pushed or SDL's events close
bool eventsOpen = false;            // SDL's event queue can take an SDL_QUIT
bool signalled = false;             // an ending signal came; its SDL_QUIT is pushed once open

bool Decide(int code) {
    int none = -1;
    return endCode.compare_exchange_strong(none, code);
}

// OnEndingSignal runs as the signal handler. A signal that comes after the
// ending has begun ends the program at once, with the code in force: the
// ending in progress may be stuck (a display that no longer answers).
// WakeWatcher has the watcher thread push an SDL_QUIT, now or as soon as
// SDL's events open.
void WakeWatcher() {
    const int saved = errno;
    const char byte = 0;
    const ssize_t written = write(wakeWrite, &byte, 1);  // one byte into an empty pipe
    static_cast<void>(written);
    errno = saved;
}

void OnEndingSignal(int) {
    if (!Decide(0)) _exit(endCode.load());
    WakeWatcher();
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// WatchSignals runs on a thread of its own, woken by the signal handler.
int WatchSignals(void*) {
    char byte;
    ssize_t got;
    do {
        got = read(wakeRead, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) return 1;
    std::lock_guard<std::mutex> lock(eventsLock);
    signalled = true;
    if (eventsOpen) PushQuit();
    return 0;
}

void TakeSignal(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    // An ignored SIGHUP was asked for (nohup): the game outlives its terminal.
    if (signal == SIGHUP && action.sa_handler == SIG_IGN) return;
    action = {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESTART;  // other system calls of the game carry on
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, s);
    sigaction(signal, &action, nullptr);
}

// OnProtocolError runs as Xlib's handler of a refused request. While the
// game plays, a refusal ends it with exit code 1 and one line: the window may
// be gone (destroyed by another program), leaving nothing to see or type. It
// ends at once, as a lost display does: the window that SDL's wait would be
// woken through may be the one that is gone. On the way out a refusal is no
// news.
int OnProtocolError(Display*, XErrorEvent* error) {
    if (Decide(1)) {
        std::fprintf(stderr,
                     "torvel: the display refused a request of the window (X error %d, "
                     "request %d.%d)\n",
                     error->error_code, error->request_code, error->minor_code);
        _exit(1);
    }
    return 0;
}

int OnDisplayLost(Display* display) {
    if (Decide(1)) {
        std::fprintf(stderr, "torvel: lost the connection to the display %s\n",
                     DisplayString(display));
    }
    // When a signal began the ending (a logout sends every client SIGTERM as
    // the server goes), its exit code stands and the loss is no news.
    _exit(endCode.load());
}

// TakeOverXErrors installs OnProtocolError and OnDisplayLost as Xlib's
// handlers, in the copy of Xlib that SDL uses (the game itself does not link
// Xlib), before SDL's video starts: SDL keeps the handler it finds there and
// hands errors on to it, and puts it back as it closes the display. Without
// that library (no X at all) nothing is done.
void TakeOverXErrors() {
    static void* xlib = nullptr;  // kept loaded: its handlers are ours
    if (xlib == nullptr) xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (xlib == nullptr) return;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetError>(dlsym(xlib, "XSetErrorHandler"))) {
        set(OnProtocolError);
    }
    if (auto set = reinterpret_cast<SetIOError>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set(OnDisplayLost);
    }
}

}  // namespace

void PrepareEnding() {
    if (prepared) return;
    prepared = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A display or audio device whose other end has gone fails its next
    // write with an error, which is handled, instead of killing the game
    // without a word.
    std::signal(SIGPIPE, SIG_IGN);
    TakeOverXErrors();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;  // then the signals keep their default action
    wakeRead = ends[0];
    wakeWrite = ends[1];
    fcntl(wakeWrite, F_SETFL, O_NONBLOCK);  // the handler never blocks
    // Its thread blocks the ending signals, as SDL's audio thread does: they
    // are handled on the main thread, before it can read anything more from
    // the display.
    SDL_Thread* watcher = SDL_CreateThread(WatchSignals, "torvel-signals", nullptr);
    if (watcher == nullptr) return;
    SDL_DetachThread(watcher);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) TakeSignal(s);
}

void OpenEndingEvents() {
    TakeOverXErrors();  // again, in case SDL's start put handlers of its own there
    std::lock_guard<std::mutex> lock(eventsLock);
    eventsOpen = true;
    if (signalled) PushQuit();
}

void CloseEndingEvents() {
    std::lock_guard<std::mutex> lock(eventsLock);
    eventsOpen = false;
}

int DecideEnding(int code) {
    Decide(code);
    return endCode.load();
}
