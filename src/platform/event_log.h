// The event log: every event of the game as one line, in the order they
// happen, the same whatever runs the game (torvel-headless prints it, the
// window writes it for TORVEL_EVENT_LOG, the page keeps it with ?log):
//   text X Y COLOUR SIZE "TEXT"   sound HZ   delay MS   nosound
//   key CODE   click X Y   newgame   takeback   exit CODE   eof
// An input's line comes when it is read; the keys a click stands for follow
// as key lines, each when the game reads it.
#pragma once

#include <cstddef>

#include "platform/backend.h"

// EventSink receives each line (no newline).
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void Event(const char* line) = 0;
};

// EventLog: the one writer of the log's lines. It stands before the backend
// `next` and the observer `watcher` (each may be the same session), writes
// the line of each call and passes the call on. Lines are formatted on the
// stack: logging allocates nothing, so the engine's allocation counts stay
// zero under it.
class EventLog : public Backend, public GameObserver {
  public:
    explicit EventLog(Backend& next, GameObserver* watcher = nullptr, EventSink* sink = nullptr)
        : next_(next), watcher_(watcher), sink_(sink) {}

    void SetSink(EventSink* sink) { sink_ = sink; }
    // Use makes the log the backend and observer the game runs on.
    void Use() { UseBackend(this, this); }
    // SetQuiet stops (true) or resumes the lines, from now on.
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // TakenBack: a move was taken back by what stands behind the log, which
    // the game never reads ("takeback").
    void TakenBack() { Write("takeback"); }
    // InputsEnded: the runner's script has no more input ("eof").
    void InputsEnded() { Write("eof"); }

    bool OpenDisplay(char* cause, int causeSize) override {
        return next_.OpenDisplay(cause, causeSize);
    }
    void Present() override { next_.Present(); }
    PlayerInput NextInput() override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;
    void ClickKeyRead(uint8_t code) override;

  private:
    void Write(const char* line) {
        if (sink_ != nullptr && !quiet_) sink_->Event(line);
    }
    void WriteNumber(const char* event, int value);

    Backend& next_;
    GameObserver* watcher_;
    EventSink* sink_;
    bool quiet_ = false;
};

// FormatTextEvent writes the text line of OutTextXY: quotes and backslashes
// in the text are preceded by a backslash.
void FormatTextEvent(char* out, size_t size, int x, int y, int colour, int textSize,
                     const char* text);
