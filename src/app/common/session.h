// Session: what a player has beyond the game, the same in the window and in
// the page. It stands between the game and its machine (the window, the
// page): a game to go on with is replayed first, at once (its tones and
// waits skipped, nothing shown until the game waits for the player); then
// the player plays it, each key read kept in the session's store; the
// notices are shown and the panel's news told through the front end
// (SessionFront); every event goes to the event log before the session.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/common/game_store.h"
#include "app/common/notices.h"
#include "app/common/panel_news.h"
#include "platform/backend.h"
#include "platform/event_log.h"
#include "platform/input_source.h"

// SessionFront: what the player sees and hears of a session beyond the
// game's screen: the window's title, the page's notice line and live region.
class SessionFront : public NoticeBoard {
  public:
    // Say gives a screen reader a line (the panel's news); a front end
    // without one says nothing.
    virtual void Say(const char* /*text*/) {}
    // Tell shows a message of the session's own: the game is no longer kept.
    virtual void Tell(const std::string& message) = 0;
};

class Session : public Backend, public GameObserver {
  public:
    Session(Backend& machine, SessionFront& front)
        : machine_(machine), front_(front), notices_(front), log_(*this, this) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Replay gives the game these keys and clicks first.
    void Replay(std::vector<PlayerInput> inputs);
    // The same, taken from `source` as the game reads them.
    void Replay(InputSource& source);
    // Keep keeps every key the player's game reads in `store` (the replayed
    // ones are in it already); a new game starts it afresh.
    void Keep(GameStore* store) { store_ = store; }
    // LogEvents sends the event log's lines to `sink`.
    void LogEvents(EventSink* sink) { log_.SetSink(sink); }
    // Use makes the session, behind its event log, what the game runs on.
    void Use() { log_.Use(); }

    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    PlayerInput NextInput() override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;
    void ClickKeyRead(uint8_t code) override;

  private:
    bool NextReplayed(PlayerInput& input);
    void KeyRead(uint8_t code);
    void CheckStore();

    Backend& machine_;
    SessionFront& front_;
    GameNotices notices_;
    PanelNews news_;
    EventLog log_;
    InputList replayList_;                            // the inputs given to Replay, if any
    InputSource* replay_ = nullptr;                   // where the replay's inputs come from
    size_t replayed_ = 0;                             // the inputs read from it so far
    std::chrono::steady_clock::time_point lookedAt_;  // when the machine last looked at its events
    bool replaying_ = false;                          // the last input read came from the replay
    GameStore* store_ = nullptr;
};
