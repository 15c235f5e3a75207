// SpeechOutput: lines said aloud through speech-dispatcher (libspeechd), the
// desktop's own speech service, which screen readers such as Orca speak
// through too, in the voice and at the rate the player has set there.
//
// Two weights of line: an answer (the computer's move, a refusal, a
// takeback, a notice, the position asked for) is queued and never cut by a
// later one; a passing line (the cursor's square, the piece chosen) is cut
// by the next line of either weight, so that a run of keys is said once,
// where it stops.
#pragma once

#include <string>

class SpeechOutput {
  public:
    SpeechOutput() = default;
    SpeechOutput(const SpeechOutput&) = delete;
    SpeechOutput& operator=(const SpeechOutput&) = delete;
    ~SpeechOutput();

    // Open connects to speech-dispatcher (started by the library where the
    // desktop has not, as a screen reader's would be); false with a
    // one-line reason in `problem`.
    bool Open(std::string& problem);
    bool IsOpen() const { return connection_ != nullptr; }

    enum class Weight { Answer, Passing };
    // Say says `text`; false (and the connection closed) when
    // speech-dispatcher no longer takes it, with the reason in `problem`.
    bool Say(const char* text, Weight weight, std::string& problem);
    void Close();

  private:
    void* connection_ =
        nullptr;  // libspeechd's SPDConnection, an unnamed struct it cannot name ahead
};
