// PageSession: the backend the game runs on in the page. Beneath it is the
// page's backend, which reports every event to the page's log; around it is
// what the page's player has beyond the game: the game kept in the browser,
// replayed at once when the page is opened again and kept key by key as it
// goes on; the notices under the screen (the same GameNotices as the
// window's title); and the panel's texts said for a screen reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/kept_game.h"
#include "app/notices.h"
#include "app/panel_news.h"
#include "backends/web/web_backend.h"
#include "platform/backend.h"

class PageSession : public Backend {
  public:
    // How long a message of the page's own stays under the screen.
    static constexpr int MessageMs = 10000;

    explicit PageSession(WebBackend& page) : page_(page), notices_(*this) {}

    // Start reads the game kept in the browser, before the program runs: a
    // valid one is replayed first, without its tones and waits, the screen
    // shown once the game waits for the player; one that cannot be used is
    // discarded, and the page says why.
    void Start();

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
    void ShowNotice(const char* text) override;
    void FlashNotice(const char* text, int ms) override;

  private:
    void KeyRead(uint8_t code);
    void StopKeeping(const char* why);
    void Message(const char* text);

    WebBackend& page_;
    GameNotices notices_;
    PanelNews news_;
    KeptGame kept_;
    bool keeping_ = true;  // false once the game could not be kept
    std::vector<PlayerInput> replay_;
    size_t replayed_ = 0;     // replay_[0 .. replayed_) have been read
    bool replaying_ = false;  // the last input read came from the replay
};
