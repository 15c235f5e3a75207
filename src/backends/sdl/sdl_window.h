// SdlWindow: the backend of the torvel program. The screen is shown in a
// window titled "Torvel", as large as the real drawable size allows, sharp,
// centred on black (or by whole multiples only, when asked); keys come from
// the keyboard, and left clicks (or taps) on the picture as screen pixels,
// through one queue; tones go to the speaker; closing the window (or
// SIGTERM, SIGINT, SIGHUP) ends the program, and so does the loss of the
// display (see sdl_ending.h). A game controller's controls are keys
// (sdl_gamepad.h). The desktop's keys (new game, fullscreen, whole multiples,
// screenshot, sound off) are handled here and never reach the game. The
// title shows the sound's state, the desktop's messages and the notices it
// is given; the messages and notices are also written in the black border
// beside the picture, where there is room, so that fullscreen shows them.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/sdl/border_notice.h"
#include "backends/sdl/desktop_keys.h"
#include "backends/sdl/screen_scaler.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_gamepad.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_picture.h"
#include "backends/sdl/x11_key_state.h"
#include "files/window_place_file.h"
#include "platform/backend.h"

class SdlWindow : public Backend {
  public:
    ~SdlWindow() override { Close(); }

    // Whether the window opens in desktop fullscreen; set before OpenDisplay.
    void StartInFullscreen(bool on) { startFullscreen_ = on; }
    // The top of the game's message row on its screen, which a notice in
    // the border beside the picture starts level with.
    void SetMessageRow(int y) { border_.SetMessageRow(y); }
    // Whether the screen is scaled by whole multiples only.
    void ScaleByWholeMultiples(bool on) { scaling_ = on ? Scaling::WholeMultiples : Scaling::Fit; }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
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
    void LookAtEvents() override;
    [[noreturn]] void EndProgram(int code) override;
    // The notices in the title: the standing one until the next ("": none),
    // a brief one over it for `ms` milliseconds ("": the brief one goes).
    void ShowNotice(const char* text);
    void FlashNotice(const char* text, int ms);

  private:
    void Handle(const SDL_Event& event);
    void KeyDown(const SDL_KeyboardEvent& key);
    // Where the window opens (from the place last kept, else as large as the
    // desktop allows), and the place kept as it closes.
    void OpeningPlace(SDL_Rect& place, bool& maximised);
    void NoteWindowedPlace(bool maximisedNow);
    void KeepPlace();
    void Click(int x, int y);  // a left click at this point of the window
    // The window's surface (sdl_surface.cpp): Show sends what changed of
    // the screen, Resend what it shows already, ShowBorder the border's
    // notice alone.
    static constexpr int MaxParts = 16;
    bool Show();
    void Resend();
    void ShowBorder();
    bool ShowsOn(const SDL_Surface* surface, const Picture& p) const;
    int ChangedParts(Area parts[MaxParts]) const;
    // How the screen is scaled on this surface: a surface whose pixels are
    // not of four 8-bit channels is not blended, and shows whole multiples.
    Scaling ScalingFor(const SDL_Surface* surface) const;
    void PaintBorder(SDL_Surface* surface, const Picture& p);
    void WriteNotice(SDL_Surface* surface, const Picture& p);
    void Close();
    [[noreturn]] void Quit(int code);           // closes audio and SDL, then exits
    [[noreturn]] void Fail(const char* cause);  // the window cannot open: says why, exits 1

    // The desktop's commands (sdl_desktop.cpp). PressKey: a key press with
    // no text, or a controller's control standing for one; HandlePad: false
    // for an event that is not a controller's.
    void PressKey(SDL_Keycode key, Uint16 modifiers);
    bool HandlePad(const SDL_Event& event);
    void Run(DesktopCommand command);
    void ToggleFullscreen();
    void ToggleScaling();
    void SaveScreen();
    void StartNewGame();
    void ToggleSound();
    void TellDroppedKeys();
    // A message shows in the title (after "Torvel - ") and in the border
    // for a few seconds: MessageTimeLeft gives the ms until it goes (-1:
    // none), EndMessage puts the title and border back then.
    void ShowMessage(const std::string& text);
    int MessageTimeLeft() const;
    void EndMessage();
    // The ms until the next of the message's end and a held direction's
    // repeat (-1: neither), and what is due at that time.
    int TimerLeft() const;
    void RunTimers();
    std::string Title() const;
    std::string BorderText() const;  // what the border says now
    void ShowNotices();              // the title and the border, anew

    SDL_Window* window_ = nullptr;
    bool closed_ = false;     // SDL has been shut down
    Uint64 presentedAt_ = 0;  // when the Present just before a Wait began; 0: none
    KeyQueue keys_;
    bool startFullscreen_ = false;
    Scaling scaling_ = Scaling::Fit;
    ScreenScaler scaler_;
    BorderNotice border_;
    // What the window shows, so that a frame sends only what changed: the
    // screen as last drawn, on which surface, where, in which colours.
    struct Shown {
        const SDL_Surface* Surface = nullptr;
        int Width = 0, Height = 0;
        Uint32 Format = 0;
        Picture Place = {0, 0, 0, 0};
        int Background = -1;
        bool Valid = false;  // false: nothing shown, or the surface replaced since
        uint8_t Screen[480][640] = {};
    } shown_;
    Area noticeBox_;         // where the border's notice was last written
    bool dropText_ = false;  // a desktop key was pressed: its text is not the game's
    X11KeyPresses xKeys_;    // how each key press was typed, where X tells
    // Fullscreen as last asked (SDL's flag can lag behind the window
    // manager), and whether the window was maximised before.
    bool fullscreen_ = false;
    bool maximisedBefore_ = false;
    // The window's last places while neither maximised nor fullscreen (the
    // one before too, as a maximising can be reported after its new size).
    WindowPlace windowed_, windowedBefore_;
    // What shows for a while (a desktop message, the title's after "Torvel - ", or a brief
    // notice) until messageUntil_ (SDL_GetTicks64; 0: nothing), and the
    // standing notice.
    Uint64 messageUntil_ = 0;
    std::string message_;
    bool messageIsTitle_ = false;
    std::string notice_;
    SdlSpeaker speaker_;
    Gamepads pads_;
};
