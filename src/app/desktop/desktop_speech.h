// DesktopSpeech: the window's game said aloud, for a player who plays
// without sight: the narration (app/common/narration) and the notices
// through speech-dispatcher. On with --speak, or when the desktop's screen
// reader is on (GNOME's setting, which Orca follows); a speech-dispatcher
// that cannot be reached, or stops answering, is told once and the game
// plays on, silent.
#pragma once

#include <string>

#include "app/common/narration.h"
#include "app/common/session.h"
#include "backends/speech/speech_output.h"

class DesktopSpeech : public NarrationSink {
  public:
    // Start connects; false with a one-line reason in `problem`. A later
    // failure is told to `front`, once.
    bool Start(SessionFront& front, std::string& problem);
    bool Speaking() const { return output_.IsOpen(); }
    // Speak says a line (nothing once the speech has stopped).
    void Speak(const std::string& text, bool answer) override;

  private:
    SpeechOutput output_;
    SessionFront* front_ = nullptr;
};

// ScreenReaderOn: the desktop's setting that a screen reader runs
// (org.gnome.desktop.a11y.applications screen-reader-enabled); false where
// the desktop has no such setting.
bool ScreenReaderOn();
