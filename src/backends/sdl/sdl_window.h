// SdlWindow: the backend of the torvel program. The screen is shown in a
// window titled "Torvel", scaled by whole multiples of the real drawable size
// with every pixel sharp and centred on black; keys come from the keyboard,
// and left clicks (or taps) on the picture as screen pixels, through one
// queue; tones go to the speaker; closing the window (or SIGTERM, SIGINT,
// SIGHUP) ends the program, and so does the loss of the display (see
// sdl_ending.h). The desktop's keys (new game, fullscreen, screenshot, sound
// off) are handled here and never reach the game. The title shows the
// sound's state, the desktop's messages and the notices it is given.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/sdl/desktop_keys.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_keys.h"
#include "platform/backend.h"

class SdlWindow : public Backend {
  public:
    ~SdlWindow() override { Close(); }

    // Whether the window opens in desktop fullscreen; set before OpenDisplay.
    void StartInFullscreen(bool on) { startFullscreen_ = on; }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    uint8_t NextKeyCode() override;
    PlayerInput NextInput() override;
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
    void ShowNotice(const char* text) override;
    void FlashNotice(const char* text, int ms) override;

  private:
    void Handle(const SDL_Event& event);
    void Click(int x, int y);  // a left click at this point of the window
    void Show();               // paints the screen into the window
    void Close();
    [[noreturn]] void Quit(int code);           // closes audio and SDL, then exits
    [[noreturn]] void Fail(const char* cause);  // the window cannot open: says why, exits 1

    // The desktop's commands (sdl_desktop.cpp).
    void Run(DesktopCommand command);
    void ToggleFullscreen();
    void SaveScreen();
    void StartNewGame();
    void ToggleSound();
    // A message shows in the title for a few seconds: MessageTimeLeft gives
    // the ms until it goes (-1: none), EndMessage puts the title back then.
    void ShowMessage(const std::string& title);
    int MessageTimeLeft() const;
    void EndMessage();
    std::string Title() const;
    void ShowTitle();

    SDL_Window* window_ = nullptr;
    bool closed_ = false;     // SDL has been shut down
    Uint64 presentedAt_ = 0;  // when the Present just before a Wait began; 0: none
    KeyQueue keys_;
    bool startFullscreen_ = false;
    bool dropText_ = false;  // a desktop key was pressed: its text is not the game's
    // What shows for a while (a desktop message, the whole title, or a brief
    // notice) until messageUntil_ (SDL_GetTicks64; 0: nothing), and the
    // standing notice.
    Uint64 messageUntil_ = 0;
    std::string message_;
    bool messageIsTitle_ = false;
    std::string notice_;
    SdlSpeaker speaker_;
};
