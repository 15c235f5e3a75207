// The session around the game.
#include "app/common/session.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/keyboard.h"
#include "state/position.h"

void Session::Replay(std::vector<PlayerInput> inputs) {
    replayList_ = InputList(std::move(inputs));
    Replay(replayList_);
}

void Session::Replay(InputSource& source) {
    replay_ = &source;
    replayed_ = 0;
    lookedAt_ = std::chrono::steady_clock::now();
    replaying_ = true;
}

// NextReplayed gives the replay's next input. Every few milliseconds the
// machine looks at its events, so that a long replay keeps no ending waiting.
bool Session::NextReplayed(PlayerInput& input) {
    if (++replayed_ % 16 == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lookedAt_ >= std::chrono::milliseconds(5)) {
            lookedAt_ = now;
            machine_.LookAtEvents();
        }
    }
    return replay_->Next(input);
}

bool Session::OpenDisplay(char* cause, int causeSize) {
    return machine_.OpenDisplay(cause, causeSize);
}

// Present shows the screen, and tells of what the game has drawn since it
// last waited: the notices, the panel's news.
void Session::Present() {
    // The game shows its screen at its waits for a key, and while its tones
    // sound; a wait for a new move is marked before it is shown.
    if (InputMode == ChoosingPiece || InputMode == ChoosingDestination) MarkMove();
    if (replaying_) return;
    if (!reviewing_) {  // what is said and noticed is the game as it stands
        notices_.Look(record_);
        news_.TakeNews(record_, [this](const char* line) { front_.Say(line); });
    }
    machine_.Present();
}

PlayerInput Session::NextInput() {
    MarkMove();
    // What the computer weighs after this key is its next turn's.
    if (reasoner_ != nullptr) reasoner_->StartTurn();
    PlayerInput input;
    if (replaying_ && NextReplayed(input)) {
        if (!retaking_ && input.What == PlayerInput::Kind::Key) keys_.push_back(input.Code);
        return input;
    }
    if (replaying_) {  // the game so far is played: the player goes on from here
        replaying_ = false;
        replay_ = nullptr;
        replayList_ = {};
        if (retaking_) {
            log_.SetQuiet(false);
        } else if (store_ != nullptr) {
            CheckStore();  // a replay cut short stops the store
            // The game read back is in the store whole now: the mark made
            // at its end knows what the store holds there.
            if (!marks_.empty() && marks_.back().Keys == keys_.size()) {
                marks_.back().StoreLength = store_->Length();
                marks_.back().StoreKnown = true;
            }
        }
        retaking_ = false;
        Present();
    }
    for (;;) {
        if (!jumpKeys_.empty()) {  // the cursor keys of a square's name typed
            input = PlayerInput::Key(jumpKeys_.front());
            jumpKeys_.erase(jumpKeys_.begin());
            KeyRead(input.Code);
            return input;
        }
        if (narrator_ != nullptr && !reviewing_) narrator_->GameWaits();
        input = machine_.NextInput();
        if (reviewing_) {
            // No key or click reaches the game while it is looked back at; a
            // new game or a takeback is the game's as it stands.
            if (input.What == PlayerInput::Kind::Key || input.What == PlayerInput::Kind::Click) {
                continue;
            }
            if (input.What != PlayerInput::Kind::Review) EndReview();
        }
        if (narrator_ != nullptr) narrator_->InputRead(input);
        if (PlayersOwnKey(input)) continue;
        switch (input.What) {
            case PlayerInput::Kind::Key:
                KeyRead(input.Code);
                break;
            case PlayerInput::Kind::Click:
                break;
            case PlayerInput::Kind::NewGame:
                if (store_ != nullptr) {
                    store_->StartAfresh();
                    CheckStore();
                }
                Forget();
                break;
            case PlayerInput::Kind::TakeBack:
                if (marks_.size() < 2 && GoBackToGameBefore()) return PlayerInput::NewGame();
                if (!TakeBack()) continue;  // no move to take back: nothing happened
                if (replaying_ && NextReplayed(input)) return input;
                Present();  // the copy was the point itself
                continue;
            case PlayerInput::Kind::Review:
                Review(input.X);
                if (replaying_ && NextReplayed(input)) return input;
                Present();
                continue;
        }
        return input;
    }
}

// PlayersOwnKey takes the keys that are the player's and not the game's
// (which would read them and do nothing): `?` says the whole position and
// `r` the last answer again, where the game is said in words; a square's
// name typed, a file letter in lower case then a rank digit ("e4"), moves
// the cursor there, as the cursor keys from where it is (the game's own
// capital letters stay its own). A file letter followed by anything else is
// dropped, and what follows is read as ever.
bool Session::PlayersOwnKey(const PlayerInput& input) {
    const bool key = input.What == PlayerInput::Kind::Key;
    const int file = jumpFile_;
    jumpFile_ = 0;
    if (!key) return false;
    const uint8_t code = input.Code;
    if (file != 0 && code >= '1' && code <= '8') {
        const int rank = code - '0';
        auto steps = [this](int from, int to, uint8_t up, uint8_t down) {
            for (; from < to; ++from) jumpKeys_.insert(jumpKeys_.end(), {0, up});
            for (; from > to; --from) jumpKeys_.insert(jumpKeys_.end(), {0, down});
        };
        steps(CursorX, file, KeyCode::Right, KeyCode::Left);
        steps(CursorY, rank, KeyCode::Up, KeyCode::Down);
        return true;
    }
    if (code >= 'a' && code <= 'h') {
        jumpFile_ = code - 'a' + 1;
        return true;
    }
    if (code == '?' || code == 'r') {
        if (narrator_ != nullptr && code == '?') narrator_->AskPosition();
        if (narrator_ != nullptr && code == 'r') narrator_->RepeatLast();
        return true;
    }
    return false;
}

// MarkMove marks the game's first wait for a key after start-up or a move.
// The move number is the legal White moves so far, each answered by the
// computer's before the game next reads a key.
void Session::MarkMove() {
    if (retaking_ || reviewing_ || marks_.size() == static_cast<size_t>(MoveNumber) + 1) return;
    Mark mark;
    mark.Keys = keys_.size();
    // A game read back is in the store whole only once its replay is used up
    // (a mark at its very end is taken as inside it).
    if (store_ != nullptr && !replaying_) {
        mark.StoreLength = store_->Length();
        mark.StoreKnown = true;
    }
    mark.Inputs = replaying_ ? replayed_ : 0;
    marks_.push_back(mark);
    if (marks_.size() == 1) {
        record_.Start();
    } else {
        record_.MovePlayed();
        if (reasoner_ != nullptr) record_.KeepReasoning(record_.Moves() - 1, reasoner_->EndTurn());
    }
    if ((marks_.size() - 1) % copyEvery_ == 0) KeepCopy(marks_.size() - 1);
    if (store_ == nullptr) return;
    // A new game tells, until its first move, that the game before it can be
    // gone back to.
    if (marks_.size() == 1 && !replaying_ && store_->HasGameBefore()) {
        front_.FlashNotice(GameBeforeNotice, GameBeforeNoticeMs);
        beforeTold_ = true;
    }
    if (marks_.size() > 1) {
        if (beforeTold_) front_.FlashNotice("", 0);
        beforeTold_ = false;
        store_->MovePlayed();
        CheckStore();
    }
}

namespace {

// CopySettings copies the drawing settings between the graphics state and a
// copy of the game, which name them alike.
template <typename From, typename To>
void CopySettings(const From& from, To& to) {
    to.BackgroundColour = from.BackgroundColour;
    to.DrawColour = from.DrawColour;
    to.FillPattern = from.FillPattern;
    to.FillColour = from.FillColour;
    to.TextFont = from.TextFont;
    to.TextDirection = from.TextDirection;
    to.TextSize = from.TextSize;
}

}  // namespace

// CopyOf: the game as it stands, at a mark.
Session::Copy Session::CopyOf(size_t mark) const {
    Copy copy;
    copy.Mark = mark;
    copy.Game = State;
    const GraphicsState& g = Graphics();
    CopySettings(g, copy);
    const uint8_t* pixel = &g.Pixels[0][0];
    const uint8_t* const end = pixel + sizeof g.Pixels;
    while (pixel < end) {
        uint8_t count = 1;
        while (pixel + count < end && count < 255 && pixel[count] == pixel[0]) ++count;
        copy.Runs.push_back(count);
        copy.Runs.push_back(pixel[0]);
        pixel += count;
    }
    return copy;
}

// KeepCopy keeps the game as it stands at a mark.
void Session::KeepCopy(size_t mark) {
    copies_.push_back(CopyOf(mark));
    // A long game keeps its copies further apart rather than more of them,
    // so that what it holds stays within a few megabytes whatever its length.
    if (copies_.size() > MaxCopies) {
        copyEvery_ *= 2;
        std::erase_if(copies_, [this](const Copy& c) { return c.Mark % copyEvery_ != 0; });
    }
}

// PutBack makes the game what the copy holds.
void Session::PutBack(const Copy& copy) {
    static GraphicsState shown;  // the screen is too large for the stack
    shown = Graphics();
    CopySettings(copy, shown);
    uint8_t* pixel = &shown.Pixels[0][0];
    for (size_t i = 0; i + 1 < copy.Runs.size(); i += 2) {
        std::memset(pixel, copy.Runs[i + 1], copy.Runs[i]);
        pixel += copy.Runs[i];
    }
    RestoreGraphics(shown);
    State = copy.Game;
}

// TakeBack puts the game back to the mark before the last one: the nearest
// copy at or before it, then the keys read from there to it to replay,
// quietly. False when no move has been played.
bool Session::TakeBack() {
    if (marks_.size() < 2) return false;
    marks_.pop_back();
    const size_t back = marks_.size() - 1;
    while (!copies_.empty() && copies_.back().Mark > back) copies_.pop_back();
    const Copy& copy = copies_.back();  // mark 0's is always kept
    PutBack(copy);
    record_.CutTo(back);
    const size_t from = marks_[copy.Mark].Keys, to = marks_[back].Keys;
    keys_.resize(to);
    std::vector<PlayerInput> again;
    for (size_t i = from; i < to; ++i) again.push_back(PlayerInput::Key(keys_[i]));
    log_.TakenBack();
    if (!again.empty()) {
        Replay(std::move(again));
        retaking_ = true;
        log_.SetQuiet(true);
    }
    if (store_ != nullptr) {
        if (marks_[back].StoreKnown) {
            store_->CutTo(marks_[back].StoreLength);
        } else {
            store_->HoldOnly(keys_, marks_[back].Inputs);
        }
        CheckStore();
    }
    notices_.NewGame();
    news_.TakenBack();
    return true;
}

// Review shows the game as it stood at the mark after `move` moves: the
// nearest copy at or before it put back, the keys read from there to it
// replayed quietly, as a takeback does, but with the game as it stands kept
// to come back to (EndReview) and nothing of it cut. A move past the last
// (or below 0) comes back.
void Session::Review(int move) {
    if (marks_.empty()) return;
    const size_t last = marks_.size() - 1;
    if (move < 0 || static_cast<size_t>(move) >= last) {
        EndReview();
        return;
    }
    if (!reviewing_) {
        present_ = CopyOf(last);
        reviewing_ = true;
    }
    const size_t target = static_cast<size_t>(move);
    size_t at = copies_.size();
    while (at > 1 && copies_[at - 1].Mark > target) --at;
    const Copy& copy = copies_[at - 1];  // mark 0's is always kept
    PutBack(copy);
    std::vector<PlayerInput> again;
    for (size_t i = marks_[copy.Mark].Keys; i < marks_[target].Keys; ++i) {
        again.push_back(PlayerInput::Key(keys_[i]));
    }
    if (!again.empty()) {
        Replay(std::move(again));
        retaking_ = true;
        log_.SetQuiet(true);
    }
    front_.Reviewing(static_cast<int>(target), static_cast<int>(last));
}

// EndReview puts back the game as it stands.
void Session::EndReview() {
    if (!reviewing_) return;
    PutBack(present_);
    reviewing_ = false;
    present_ = {};
    front_.Reviewing(-1, static_cast<int>(marks_.size()) - 1);
}

// GoBackToGameBefore: a takeback with no move played goes back to the game
// before this new one, if the store has it: the game is given a new game,
// whose start-up then reads the game before as a replay.
bool Session::GoBackToGameBefore() {
    InputSource* before = store_ != nullptr ? store_->GameBefore() : nullptr;
    if (before == nullptr) return false;
    CheckStore();
    Forget();
    Replay(*before);
    return true;
}

// Forget: a new game begins, with no key read and no move to take back.
void Session::Forget() {
    beforeTold_ = false;  // the notices go
    if (narrator_ != nullptr) narrator_->Forget();
    jumpFile_ = 0;
    jumpKeys_.clear();
    keys_.clear();
    marks_.clear();
    copies_.clear();
    copyEvery_ = CopyEvery;
    record_.Clear();
    notices_.NewGame();
    news_.NewGame();
}

// ClickKeyRead: the keys of a replayed click are the replay's, like the click.
void Session::ClickKeyRead(uint8_t code) {
    if (replaying_) {
        if (!retaking_) keys_.push_back(code);
        return;
    }
    KeyRead(code);
}

// KeyRead keeps a key the player's game has read.
void Session::KeyRead(uint8_t code) {
    keys_.push_back(code);
    if (store_ == nullptr) return;
    store_->KeyRead(code);
    CheckStore();
}

// CheckStore tells, once, that the store has stopped keeping the game.
void Session::CheckStore() {
    std::string problem;
    if (store_->TakeProblem(problem)) front_.Tell(problem);
}

void Session::StartTone(int hz) {
    if (!replaying_) machine_.StartTone(hz);
}

void Session::StopTone() {
    if (!replaying_) machine_.StopTone();
}

void Session::Wait(int ms) {
    if (!replaying_) machine_.Wait(ms);
}

void Session::EndProgram(int code) {
    machine_.EndProgram(code);
    std::abort();  // EndProgram never returns; this keeps the promise if one did
}

void Session::TextDrawn(int x, int y, int colour, int size, const char* text) {
    if (watcher_ != nullptr) watcher_->TextDrawn(x, y, colour, size, text);
    news_.TextDrawn(y, colour, text);
    if (!replaying_) notices_.TextDrawn(colour, text);
}
