// Session: what a player has beyond the game, the same in the window and in
// the page. It stands between the game and its machine (the window, the
// page): a game to go on with is replayed first, at once (its tones and
// waits skipped, nothing shown until the game waits for the player); then
// the player plays it, each key read kept in the session's store; the
// notices are shown and the panel's news told through the front end
// (SessionFront); every event goes to the event log before the session.
//
// A takeback (PlayerInput::TakeBack, never handed to the game) takes back
// the player's last move and the computer's answer: the game is made what it
// was at its first wait for a key after the move before (after start-up,
// when one move was played). Every few moves the session keeps a copy of
// the game's state and screen at that wait; it puts back the nearest copy
// at or before that point and gives the game the keys it read from there
// again, quietly (no tone, wait or screen shown, no line in the event log
// but "takeback"), all while the game waits for its key. With no move
// played it does nothing, but before a new game's first move it goes back
// to the game before it, when the store still has it: the game starts
// afresh and replays it. The store is cut back to what it held there.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/common/game_record.h"
#include "app/common/game_store.h"
#include "app/common/narration.h"
#include "app/common/notices.h"
#include "app/common/panel_news.h"
#include "app/common/turn_reasoning.h"
#include "platform/backend.h"
#include "platform/event_log.h"
#include "platform/graphics.h"
#include "platform/input_source.h"
#include "state/position.h"

// SessionFront: what the player sees and hears of a session beyond the
// game's screen: the window's title, the page's notice line and live region.
class SessionFront : public NoticeBoard {
  public:
    // Say gives a screen reader a line (the panel's news); a front end
    // without one says nothing.
    virtual void Say(const char* /*text*/) {}
    // Tell shows a message of the session's own: the game is no longer kept.
    virtual void Tell(const std::string& message) = 0;
    // Reviewing: the screen shows the game as it stood after `move` of
    // `moves`; move < 0: the game as it stands again.
    virtual void Reviewing(int /*move*/, int /*moves*/) {}
};

// What a new game tells, until its first move, when the game before it can
// be gone back to, and for how long at most.
inline constexpr char GameBeforeNotice[] = "the game before is kept: Backspace goes back to it";
inline constexpr int GameBeforeNoticeMs = 15000;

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
    // Watch tells `watcher` too of every text the game draws.
    void Watch(GameObserver* watcher) { watcher_ = watcher; }
    // Record: the game so far, as data (a takeback cuts it back).
    const GameRecord& Record() const { return record_; }
    GameRecord& Record() { return record_; }
    // Reason keeps, in the record, what the computer weighed in each turn,
    // heard by `listener` (nullptr: none kept; the search costs a little
    // more while one listens).
    void Reason(ReasoningListener* listener) { reasoner_ = listener; }
    // Narrate tells `narrator` of every wait for the player and every input
    // of the player's, so that it says the game in words (nullptr: none).
    void Narrate(Narrator* narrator) { narrator_ = narrator; }
    // Log: the event log before the session.
    EventLog& Log() { return log_; }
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
    // Mark: the game's first wait for a key after start-up or a move; a
    // takeback goes back to one. Keys: how many keys the game had read;
    // StoreLength: what the store held, when it was known (the store held
    // the whole game so far); Inputs: how many inputs of a game read back
    // the game had read, where the store length was not known.
    struct Mark {
        size_t Keys = 0;
        size_t StoreLength = 0;
        bool StoreKnown = false;
        size_t Inputs = 0;
    };

    // Copy: the game at a mark, kept every CopyEvery marks (twice as far
    // apart each time more than MaxCopies are kept): its state, and its
    // screen with runs of one colour value as (count, value) pairs.
    struct Copy {
        size_t Mark = 0;
        ProgramState Game{};
        // The drawing settings, named as in GraphicsState (CopySettings).
        int BackgroundColour = 0, DrawColour = 0, FillPattern = 0, FillColour = 0;
        int TextFont = 0, TextDirection = 0, TextSize = 0;
        std::vector<uint8_t> Runs;
    };
    static constexpr size_t CopyEvery = 8;
    static constexpr size_t MaxCopies = 32;

    bool PlayersOwnKey(const PlayerInput& input);
    void KeyRead(uint8_t code);
    void CheckStore();
    void MarkMove();
    bool TakeBack();
    void Review(int move);
    void EndReview();
    Copy CopyOf(size_t mark) const;
    bool GoBackToGameBefore();
    void Forget();
    void KeepCopy(size_t mark);
    void PutBack(const Copy& copy);

    Backend& machine_;
    SessionFront& front_;
    GameNotices notices_;
    PanelNews news_;
    GameRecord record_;
    EventLog log_;
    InputList replayList_;                            // the inputs given to Replay, if any
    InputSource* replay_ = nullptr;                   // where the replay's inputs come from
    size_t replayed_ = 0;                             // the inputs read from it so far
    std::chrono::steady_clock::time_point lookedAt_;  // when the machine last looked at its events
    bool replaying_ = false;                          // the last input read came from the replay
    bool retaking_ = false;  // the replay is a takeback's: quiet, its keys kept already
    GameStore* store_ = nullptr;
    bool beforeTold_ = false;  // GameBeforeNotice is shown
    GameObserver* watcher_ = nullptr;
    Narrator* narrator_ = nullptr;
    ReasoningListener* reasoner_ = nullptr;
    int jumpFile_ = 0;               // a file letter typed, awaiting its rank (0: none)
    std::vector<uint8_t> jumpKeys_;  // the cursor keys of a square's name, still to give
    std::vector<uint8_t> keys_;      // every key this game has read, a click's as its keys
    std::vector<Mark> marks_;        // marks_[n]: the first wait after n moves
    std::vector<Copy> copies_;       // by mark, rising
    size_t copyEvery_ = CopyEvery;
    // While the player looks back through the game: the game as it stands,
    // to be put back, and the move shown; no key reaches the game meanwhile.
    bool reviewing_ = false;
    Copy present_;
};
