// The seam between the game and what runs it. Backend: the machine under the
// platform operations (the screen, the input, the speaker, the clock, the
// program's end). The machines are the window (SdlWindow), the page
// (WebBackend) and the headless runner's (HeadlessBackend); the event log and
// the sessions are backends too, each standing before another and passing
// every call on. The game's code cannot tell which is in use.
#pragma once

#include <cstdint>

// PlayerInput: one thing the player did, as the backend reports it. A click
// is a pixel of the 640 x 480 screen (the window's scaling and border already
// undone); what it stands for is the game's to decide.
struct PlayerInput {
    // Review: the session shows the game as it stood after move X (X < 0,
    // or past the last move: the game as it stands); the game never sees one.
    enum class Kind : uint8_t { Key, Click, NewGame, TakeBack, Review };
    Kind What = Kind::Key;
    uint8_t Code = 0;      // Key: the key code
    int16_t X = 0, Y = 0;  // Click: the screen pixel

    static constexpr PlayerInput Key(uint8_t code) { return {Kind::Key, code, 0, 0}; }
    static constexpr PlayerInput Click(int x, int y) {
        return {Kind::Click, 0, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    static constexpr PlayerInput NewGame() { return {Kind::NewGame, 0, 0, 0}; }
    static constexpr PlayerInput TakeBack() { return {Kind::TakeBack, 0, 0, 0}; }
    static constexpr PlayerInput Review(int move) {
        return {Kind::Review, 0, static_cast<int16_t>(move), 0};
    }
    bool operator==(const PlayerInput&) const = default;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Start the display; on failure leave a one-line cause in `cause`. Called
    // again for each new game: a display already open stays as it is.
    virtual bool OpenDisplay(char* cause, int causeSize) = 0;

    // Show the framebuffer (Graphics().Pixels). Called whenever the program
    // is about to wait, so what it drew is on screen while it waits.
    virtual void Present() = 0;

    // Wait for the next key, click or request for a new game, in the order
    // the player made them. A key code is 0..255; an arrow key arrives as
    // two: 0, then its scan code.
    virtual PlayerInput NextInput() = 0;

    virtual void StartTone(int hz) = 0;
    virtual void StopTone() = 0;
    virtual void Wait(int ms) = 0;

    // While the game runs on inputs that do not come from the machine (a
    // game replayed at once), the machine looks at what has happened
    // meanwhile, every few milliseconds, showing and taking nothing: an
    // ending (a closed window, a signal, a lost display) ends the program
    // there; everything else waits for the next input read.
    virtual void LookAtEvents() {}

    // End the program with this exit code. Never returns.
    [[noreturn]] virtual void EndProgram(int code) = 0;
};

// GameObserver: told of what the game does that no machine needs to know,
// for what is built around the game (the event log, the notices, the
// recording, what a screen reader says).
class GameObserver {
  public:
    virtual ~GameObserver() = default;
    // Every text drawn, with the colour and size in force.
    virtual void TextDrawn(int /*x*/, int /*y*/, int /*colour*/, int /*size*/,
                           const char* /*text*/) {}
    // Each key code the game reads that a click stood for, as it reads it.
    virtual void ClickKeyRead(uint8_t /*code*/) {}
};

// The backend all platform operations go to, and the observer told of the
// game's texts and a click's keys (none: nobody is told). Set before InitGraph.
void UseBackend(Backend* backend, GameObserver* observer = nullptr);
Backend& CurrentBackend();
GameObserver* CurrentObserver();
// BackendInUse: the backend set, nullptr when none is.
Backend* BackendInUse();
