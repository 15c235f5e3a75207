// SdlSpeaker: the PC speaker through SDL audio. Tones are square waves of the
// exact frequency, as long in the output as the time from Start to Stop; the
// device is paused whenever the speaker has gone quiet, so a silent game does
// no audio work. The speaker can be muted without changing the game's pace.
#pragma once

#include <SDL.h>

#include <memory>

#include "backends/sdl/tone_timeline.h"

class SdlSpeaker {
  public:
    ~SdlSpeaker() { Close(); }

    // Opens the default audio device. Without one the game stays silent and
    // one line on standard error says so.
    void Open();
    void Close();

    void Start(int hz);
    void Stop();

    // While muted the speaker stays silent; a tone asked for goes on being
    // timed by the game as usual and sounds again if unmuted before its end.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // The window's event loop hands its other events to OnEvent: the one the
    // audio thread posts when the last tone has been played out pauses the
    // device; the device's removal silences it for good, with one line on
    // standard error.
    bool OnEvent(const SDL_Event& event);

  private:
    static void Fill(void* self, Uint8* stream, int length);
    void Apply();  // sends the tone to be heard, if it changed
    void Change(int hz);

    SDL_AudioDeviceID device_ = 0;
    bool paused_ = true;
    bool removed_ = false;  // the device went away: it stays silent until closed
    bool muted_ = false;
    int wantedHz_ = 0;  // the tone the game asked for, 0 when silent
    int sentHz_ = 0;    // the tone last sent to the timeline
    Uint32 quietEvent_ = 0;
    std::unique_ptr<ToneTimeline> timeline_;
};
