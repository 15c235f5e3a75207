// Session: the backend the game runs on in torvel. Beneath it is the window;
// around it is what the window's player has beyond the game: the replay of a
// game to go on with (--continue), the recording of the game (--record), the
// notices in the title, and, for tests, the event log.
#pragma once

#include <cstddef>
#include <vector>

#include "app/game_file.h"
#include "app/notices.h"
#include "platform/backend.h"

class Session : public Backend {
  public:
    explicit Session(Backend& window) : window_(window), notices_(window) {}

    // Replay gives the game these keys and clicks first, at once: their
    // tones and waits are skipped and nothing is shown until they are used
    // up and the game waits for the player.
    void Replay(std::vector<PlayerInput> inputs);
    // Record writes every key the player's game reads to `file` (the
    // replayed ones are in it already).
    void Record(GameFile* file) { file_ = file; }
    // LogEvents writes the game's events to `fd`, one line each as
    // torvel-headless prints them, unbuffered, as they happen.
    void LogEvents(int fd) { logFd_ = fd; }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    uint8_t NextKeyCode() override;
    PlayerInput NextInput() override;
    void ClickKeyRead(uint8_t code) override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;
    void ShowNotice(const char* text) override { window_.ShowNotice(text); }
    void FlashNotice(const char* text, int ms) override { window_.FlashNotice(text, ms); }

  private:
    void KeyRead(uint8_t code);
    void Log(const char* line);
    void LogNumber(const char* event, int value);  // "sound 600"
    void LogInput(const PlayerInput& input);       // "key 13", "click 210 310", "newgame"

    Backend& window_;
    GameNotices notices_;
    std::vector<PlayerInput> replay_;
    size_t replayed_ = 0;     // replay_[0 .. replayed_) have been read
    bool replaying_ = false;  // the last input read came from the replay
    GameFile* file_ = nullptr;
    int logFd_ = -1;
};
