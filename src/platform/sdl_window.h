// SdlWindow: the backend of the torvel program. The screen is shown in a
// window titled "Torvel", scaled by whole multiples with every pixel sharp
// and centred on black; keys come from the keyboard through a queue; tones go
// to the speaker; closing the window (or SIGTERM, SIGINT) ends the program.
#pragma once

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keys.h"

class SdlWindow : public Backend {
  public:
    ~SdlWindow() override { Close(); }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    uint8_t NextKeyCode() override;
    void StartTone(int hz) override {
        presentedAt_ = 0;
        speaker_.Start(hz);
    }
    void StopTone() override {
        presentedAt_ = 0;
        speaker_.Stop();
    }
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;

  private:
    void Handle(const SDL_Event& event);
    void Show();  // paints the screen into the window
    void Close();
    [[noreturn]] void Quit(int code);  // closes audio and SDL, then exits

    SDL_Window* window_ = nullptr;
    Uint64 presentedAt_ = 0;  // when the Present just before a Wait began; 0: none
    KeyQueue keys_;
    SdlSpeaker speaker_;
};
