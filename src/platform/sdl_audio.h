// SdlSpeaker: the PC speaker through SDL audio. Tones are square waves of the
// exact frequency, as long in the output as the time from Start to Stop; the
// device is paused whenever the speaker has gone quiet, so a silent game does
// no audio work.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/tone_timeline.h"

class SdlSpeaker {
  public:
    ~SdlSpeaker() { Close(); }

    // Opens the default audio device. Without one the game stays silent and
    // one line on standard error says so.
    void Open();
    void Close();

    void Start(int hz);
    void Stop();

    // The event the audio thread posts when the last tone has been played out;
    // the window's event loop hands it back to OnEvent, which pauses the device.
    bool OnEvent(const SDL_Event& event);

  private:
    static void Fill(void* self, Uint8* stream, int length);
    void Change(int hz);

    SDL_AudioDeviceID device_ = 0;
    bool paused_ = true;
    Uint32 quietEvent_ = 0;
    std::unique_ptr<ToneTimeline> timeline_;
};
