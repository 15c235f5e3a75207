// The desktop's commands in the torvel window: a new game, fullscreen,
// whole multiples, screenshots and sound off, with what they report shown in
// the window title and the border, beside the game's notices.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "backends/sdl/sdl_window.h"
#include "backends/sdl/window_title.h"
#include "files/screenshot.h"
#include "files/user_dirs.h"

namespace {

constexpr Uint64 MessageMs = 4000;             // how long a message stays in the title
const std::string MessageStart = "Torvel - ";  // a message's start in the title

// SetTitle sets a UTF-8 window title. SDL 2.26 converts an X11 title through
// the C library's character type, and in the C locale it leaves a title with
// characters beyond ASCII out of _NET_WM_NAME, the name window managers show:
// such a title is set with the character type UTF-8 for that call alone (it
// stays C everywhere else, keys included). Where UTF-8 is not to be had, the
// dash becomes a hyphen.
void SetTitle(SDL_Window* window, std::string title) {
    bool ascii = true;
    for (char c : title) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        SDL_SetWindowTitle(window, title.c_str());
        return;
    }
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        for (size_t at; (at = title.find(TitleDash)) != std::string::npos;) {
            title.replace(at, sizeof TitleDash - 1, " - ");
        }
    }
    SDL_SetWindowTitle(window, title.c_str());
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace

// PressKey acts on a key press that has no text: a desktop key runs its
// command, another goes to the game as its codes.
void SdlWindow::PressKey(SDL_Keycode key, Uint16 modifiers) {
    const DesktopCommand command = DesktopCommandFor(key, modifiers);
    if (command != DesktopCommand::None) {
        Run(command);
        return;
    }
    uint8_t codes[2];
    keys_.Push(codes, KeyDownCodes(key, modifiers, codes));
}

// HandlePad: a controller's control is pressed as its key; the first
// controller connected says what its buttons do.
bool SdlWindow::HandlePad(const SDL_Event& event) {
    const PadAction action = pads_.Handle(event, SDL_GetTicks64());
    if (action.What == PadAction::Kind::Press) {
        PressKey(action.Press.Key, action.Press.Modifiers);
    } else if (action.What == PadAction::Kind::FirstConnected) {
        ShowMessage(action.Name + ": A is Enter, B takes back, Start a new game, Back the sound");
    }
    return action.What != PadAction::Kind::NotPads;
}

void SdlWindow::Run(DesktopCommand command) {
    if (window_ == nullptr) return;
    switch (command) {
        case DesktopCommand::NewGame:
            StartNewGame();
            break;
        case DesktopCommand::TakeBack:  // after the keys typed before it, like any key
            keys_.Push(PlayerInput::TakeBack());
            break;
        case DesktopCommand::ToggleFullscreen:
            ToggleFullscreen();
            break;
        case DesktopCommand::ToggleWholeMultiples:
            ToggleScaling();
            break;
        case DesktopCommand::SaveScreenshot:
            SaveScreen();
            break;
        case DesktopCommand::ToggleSound:
            ToggleSound();
            break;
        case DesktopCommand::None:
            break;
    }
}

// StartNewGame asks the game for a new game the next time it reads a key.
// The keys still waiting were typed for the game being left: they go.
void SdlWindow::StartNewGame() {
    keys_.Clear();
    keys_.TakeDropped();
    keys_.Push(PlayerInput::NewGame());
}

// ToggleFullscreen switches between the window and desktop fullscreen, each
// press from the state the last one asked for (the window manager may not
// have answered it yet); leaving fullscreen, a window maximised before is
// maximised again. The size change that follows repaints the screen.
void SdlWindow::ToggleFullscreen() {
    const bool enter = !fullscreen_;
    if (enter) maximisedBefore_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    if (SDL_SetWindowFullscreen(window_, enter ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ShowMessage(std::string("fullscreen failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = enter;
    if (!enter && maximisedBefore_) SDL_MaximizeWindow(window_);
    Show();
}

// ToggleScaling switches between the screen as large as fits and whole
// multiples only, and says which is on.
void SdlWindow::ToggleScaling() {
    const bool whole = scaling_ == Scaling::Fit;
    scaling_ = whole ? Scaling::WholeMultiples : Scaling::Fit;
    Show();
    ShowMessage(whole ? "whole multiples only (exact pixels)" : "as large as fits");
}

// SaveScreen writes the screen as it is now; a failure is only reported.
void SdlWindow::SaveScreen() {
    const std::string folder =
        ScreenshotFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string saved, error;
    if (SaveScreenshot(folder, local, saved, error)) {
        ShowMessage("saved " + saved);
    } else {
        ShowMessage("screenshot not saved: " + error);
    }
}

// TellDroppedKeys says, once all that was typed ahead has been read, how
// many keys (and clicks) the queue had no room for.
void SdlWindow::TellDroppedKeys() {
    const int dropped = keys_.TakeDropped();
    if (dropped == 0) return;
    ShowMessage(DroppedKeysMessage(dropped));
}

// ToggleSound shows the sound's new state at once: a desktop message goes.
void SdlWindow::ToggleSound() {
    speaker_.SetMuted(!speaker_.Muted());
    if (messageIsTitle_) messageUntil_ = 0;
    ShowNotices();
}

std::string SdlWindow::Title() const {
    std::string message;
    if (messageUntil_ != 0) message = messageIsTitle_ ? MessageStart + message_ : message_;
    return ComposeTitle(speaker_.Muted(), notice_, message, messageIsTitle_);
}

std::string SdlWindow::BorderText() const {
    return messageUntil_ != 0 ? message_ : notice_;
}

void SdlWindow::ShowNotices() {
    if (window_ == nullptr) return;
    SetTitle(window_, Title());
    ShowBorder();
}

void SdlWindow::ShowMessage(const std::string& text) {
    message_ = text;
    messageIsTitle_ = true;
    messageUntil_ = SDL_GetTicks64() + MessageMs;
    ShowNotices();
}

void SdlWindow::ShowNotice(const char* text) {
    notice_ = text;
    ShowNotices();
}

void SdlWindow::FlashNotice(const char* text, int ms) {
    if (text[0] == '\0' || ms <= 0) {
        if (!messageIsTitle_) messageUntil_ = 0;
    } else {
        // A brief notice is a refused move: felt too, where the controller can.
        if (!speaker_.Muted()) pads_.Rumble();
        message_ = text;
        messageIsTitle_ = false;
        messageUntil_ = SDL_GetTicks64() + static_cast<Uint64>(ms);
    }
    ShowNotices();
}

int SdlWindow::MessageTimeLeft() const {
    if (messageUntil_ == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    return now >= messageUntil_ ? 0 : static_cast<int>(messageUntil_ - now);
}

int SdlWindow::TimerLeft() const {
    const int message = MessageTimeLeft(), repeat = pads_.RepeatTimeLeft(SDL_GetTicks64());
    if (message < 0 || repeat < 0) return message < 0 ? repeat : message;
    return std::min(message, repeat);
}

void SdlWindow::RunTimers() {
    EndMessage();
    const SDL_Keycode key = pads_.Repeat(SDL_GetTicks64());
    if (key != SDLK_UNKNOWN) PressKey(key, KMOD_NONE);
}

void SdlWindow::EndMessage() {
    if (messageUntil_ == 0 || SDL_GetTicks64() < messageUntil_) return;
    messageUntil_ = 0;
    ShowNotices();
}
