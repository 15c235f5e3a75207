// The headless backend: keys and clicks from a given sequence, waits that take
// no time, and every text, tone, wait, key, click and program end reported as
// one line of the runner's event log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/event_line.h"  // FormatTextEvent, for the users of this backend

// Thrown by EndProgram so that the caller, not the process, sees the end.
struct ProgramEnded {
    int Code;
};
// Thrown when the program asks for a key after the last one was used.
struct KeysRanOut {};

// Receives each event as one log line (no newline), in the order they happen:
//   text X Y COLOUR SIZE "TEXT"   sound HZ   delay MS   nosound
//   key CODE   click X Y   newgame   exit CODE   eof
// A click's line comes when it is read; the keys it stands for follow as key
// lines, each when the game reads it.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void Event(const char* line) = 0;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::vector<uint8_t> keys = {}, EventSink* sink = nullptr);

    void SetKeys(std::vector<uint8_t> keys);          // replaces what is left to read
    void SetInputs(std::vector<PlayerInput> inputs);  // the same, with clicks and new games
    void SetSink(EventSink* sink) { sink_ = sink; }
    void SetDisplayMissing(bool missing) { displayMissing_ = missing; }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override {}
    // NextKeyCode passes over the clicks and new games on the way: a reader
    // of keys alone never sees them.
    uint8_t NextKeyCode() override;
    PlayerInput NextInput() override;
    void ClickKeyRead(uint8_t code) override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;

    size_t KeysLeft() const { return inputs_.size() - next_; }  // keys, clicks and new games
    long long TotalWaitMs() const { return totalWaitMs_; }
    int ToneHz() const { return toneHz_; }  // 0 when silent

  private:
    void Emit(const char* line);
    void EmitKey(uint8_t code);

    std::vector<PlayerInput> inputs_;
    size_t next_ = 0;
    EventSink* sink_ = nullptr;
    bool displayMissing_ = false;
    long long totalWaitMs_ = 0;
    int toneHz_ = 0;
};
