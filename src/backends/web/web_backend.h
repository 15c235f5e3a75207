// WebBackend: the backend of the page. The screen goes to the page's canvas
// in the palette's exact colours, keys, clicks and requests for a new game
// come from the page's queue, tones from its oscillator, waits are its
// timers. The page also keeps the event log's lines (PageEventSink) when asked
// to, shows the notices under its screen, says lines for a screen reader,
// keeps a game in the browser and opens and saves game files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/event_log.h"
#include "platform/graphics.h"

// How a kept game stands: the White moves played, the kings taken (1
// White's, 2 Black's, 3 both).
struct GameStanding {
    int Moves = 0;
    int Kings = 0;
    bool operator==(const GameStanding&) const = default;
};

// The picture as the page was last given it, as colour values and as RGBA,
// and the colours it was converted in; Whole once all of it was given.
struct ShownPicture {
    uint8_t Pixels[ScreenHeight][ScreenWidth];
    uint8_t Rgba[ScreenHeight * ScreenWidth * 4];
    uint8_t Colours[16][4];
    bool Whole;
};
// The rows of a picture that changed: Count rows from First (0: none).
struct ShownRows {
    int First;
    int Count;
};
// UpdateShownPicture brings `shown` up to the framebuffer, converting only
// the rows that differ from it (all of them when the colours changed or it
// was never whole), and gives those rows.
ShownRows UpdateShownPicture(ShownPicture& shown);

class WebBackend : public Backend {
  public:
    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    PlayerInput NextInput() override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;

    // The notices under the screen: the standing one until the next ("":
    // none), a brief one over it for `ms` milliseconds ("": the brief one goes).
    void ShowNotice(const char* text);
    void FlashNotice(const char* text, int ms);

    // Say gives a screen reader a line to say.
    void Say(const char* text);
    // Refused: a move was refused, for the page to let it be felt.
    void Refused();
    // KeptGame gives the length in bytes of the game kept in the browser (0
    // when none), and its text in `text` when it is at most `limit` bytes.
    int KeptGame(std::string& text, int limit);
    // OpenedGame gives the game file the player opened, as KeptGame does.
    int OpenedGame(std::string& text, int limit);
    // Keep keeps `text` as the game in the browser ("": none), standing so;
    // `retire`: the game kept until then goes to the browser's recent games.
    enum class Kept { Yes, Refused, Full };
    Kept Keep(const std::string& text, GameStanding standing = {}, bool retire = false);
    // StartsAfresh: this program runs a new game, and the game the browser
    // keeps (KeepsAGame) is the one before it.
    bool StartsAfresh();
    bool KeepsAGame();
    // ReturnToKeptGame has the page go on with the game the browser keeps,
    // in a fresh program; this one stays suspended until the page drops it.
    [[noreturn]] void ReturnToKeptGame();
    // SaveGame offers `text` to the player as a file to save.
    void SaveGame(const std::string& text);

  private:
    // The backend's one state: the picture as the page was last given it.
    std::unique_ptr<ShownPicture> shown_ = std::make_unique<ShownPicture>();
};

// PageEventSink: the event log's lines, to the page.
class PageEventSink : public EventSink {
  public:
    void Event(const char* line) override;
};
