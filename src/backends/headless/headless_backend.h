// The headless backend: keys and clicks from a given sequence, waits that
// take no time, no screen beyond the framebuffer. HeadlessGame puts the event
// log before it: that is what torvel-headless and the tests play on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/event_log.h"
#include "platform/input_source.h"

// Thrown by EndProgram so that the caller, not the process, sees the end.
struct ProgramEnded {
    int Code;
};
// Thrown when the program asks for input after the last one was read.
struct KeysRanOut {};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::vector<uint8_t> keys = {});

    void SetKeys(std::vector<uint8_t> keys);          // replaces what is left to read
    void SetInputs(std::vector<PlayerInput> inputs);  // the same, with clicks and new games
    // SetSource: the inputs are read from `source` as the game asks for them
    // (nullptr: from the keys or inputs set).
    void SetSource(InputSource* source) { source_ = source; }
    void SetDisplayMissing(bool missing) { displayMissing_ = missing; }
    // TellEndTo: the log told when the inputs run out, before KeysRanOut.
    void TellEndTo(EventLog* log) { endLog_ = log; }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override {}
    PlayerInput NextInput() override;
    void StartTone(int hz) override { toneHz_ = hz; }
    void StopTone() override { toneHz_ = 0; }
    void Wait(int ms) override { totalWaitMs_ += ms; }
    [[noreturn]] void EndProgram(int code) override { throw ProgramEnded{code}; }

    // Keys, clicks and new games left of those set (not of a source).
    size_t KeysLeft() const { return inputs_.size() - next_; }
    long long TotalWaitMs() const { return totalWaitMs_; }
    int ToneHz() const { return toneHz_; }  // 0 when silent

  private:
    std::vector<PlayerInput> inputs_;
    size_t next_ = 0;
    InputSource* source_ = nullptr;
    EventLog* endLog_ = nullptr;
    bool displayMissing_ = false;
    long long totalWaitMs_ = 0;
    int toneHz_ = 0;
};

// HeadlessGame: the headless backend (Machine) under the event log (Log),
// whose lines go to `sink`; Use() makes it the one the game runs on.
struct HeadlessGame {
    explicit HeadlessGame(EventSink* sink = nullptr) : Log(Machine, nullptr, sink) {
        Machine.TellEndTo(&Log);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    void Use() { Log.Use(); }

    HeadlessBackend Machine;
    EventLog Log;
};
