// The desktop's commands in the torvel window: fullscreen, screenshots and
// sound off, with what they report shown in the window title.
#include <cstdlib>
#include <ctime>

#include "backends/sdl/sdl_window.h"
#include "files/screenshot.h"
#include "files/user_dirs.h"

namespace {

constexpr Uint64 MessageMs = 4000;  // how long a message stays in the title

const char* PlainTitle(bool muted) {
    return muted ? "Torvel (sound off)" : "Torvel";
}

}  // namespace

void SdlWindow::Run(DesktopCommand command) {
    if (window_ == nullptr) return;
    switch (command) {
        case DesktopCommand::ToggleFullscreen:
            ToggleFullscreen();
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

// ToggleFullscreen switches between the window and desktop fullscreen; the
// size change that follows repaints the screen at the new scale.
void SdlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        ShowMessage(std::string("Torvel - fullscreen failed: ") + SDL_GetError());
        return;
    }
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);  // the game has no use for the mouse
    Show();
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
        ShowMessage("Torvel - saved " + saved);
    } else {
        ShowMessage("Torvel - screenshot not saved: " + error);
    }
}

void SdlWindow::ToggleSound() {
    speaker_.SetMuted(!speaker_.Muted());
    messageUntil_ = 0;
    SDL_SetWindowTitle(window_, PlainTitle(speaker_.Muted()));
}

void SdlWindow::ShowMessage(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
    messageUntil_ = SDL_GetTicks64() + MessageMs;
}

int SdlWindow::MessageTimeLeft() const {
    if (messageUntil_ == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    return now >= messageUntil_ ? 0 : static_cast<int>(messageUntil_ - now);
}

void SdlWindow::EndMessage() {
    if (messageUntil_ == 0 || SDL_GetTicks64() < messageUntil_) return;
    messageUntil_ = 0;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, PlainTitle(speaker_.Muted()));
}
