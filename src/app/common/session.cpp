// The session around the game.
#include "app/common/session.h"

#include <cstdlib>
#include <utility>

#include "state/position.h"

void Session::Replay(std::vector<PlayerInput> inputs) {
    replay_ = std::move(inputs);
    replayed_ = 0;
    replaying_ = true;
}

bool Session::OpenDisplay(char* cause, int causeSize) {
    return machine_.OpenDisplay(cause, causeSize);
}

// Present shows the screen, and tells of what the game has drawn since it
// last waited: the notices, the panel's news.
void Session::Present() {
    if (replaying_) return;
    notices_.Look();
    news_.TakeNews([this](const char* line) { front_.Say(line); });
    machine_.Present();
}

PlayerInput Session::NextInput() {
    MarkMove();
    if (replayed_ < replay_.size()) {
        const PlayerInput input = replay_[replayed_++];
        if (!retaking_ && input.What == PlayerInput::Kind::Key) keys_.push_back(input.Code);
        return input;
    }
    if (replaying_) {  // the game so far is played: the player goes on from here
        replaying_ = false;
        replay_ = {};
        if (retaking_) log_.EndQuiet();
        retaking_ = false;
        Present();
    }
    for (;;) {
        const PlayerInput input = machine_.NextInput();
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
                if (!TakeBack()) continue;  // no move to take back: nothing happened
                break;
        }
        return input;
    }
}

// MarkMove marks the game's first wait for a key after start-up or a move.
// The move number is the legal White moves so far, each answered by the
// computer's before the game next reads a key.
void Session::MarkMove() {
    if (retaking_ || marks_.size() == static_cast<size_t>(MoveNumber) + 1) return;
    Mark mark;
    mark.Keys = keys_.size();
    // A game read back is in the store whole only once its replay is used up.
    if (store_ != nullptr && replayed_ >= replay_.size()) {
        mark.StoreLength = store_->Length();
        mark.StoreKnown = true;
    }
    marks_.push_back(mark);
    if (store_ != nullptr && marks_.size() > 1) {
        store_->MovePlayed();
        CheckStore();
    }
}

// TakeBack sets up the quiet replay of the game up to the mark before the
// last one; false when no move has been played.
bool Session::TakeBack() {
    if (marks_.size() < 2) return false;
    marks_.pop_back();
    const Mark& back = marks_.back();
    keys_.resize(back.Keys);
    replay_.clear();
    for (uint8_t code : keys_) replay_.push_back(PlayerInput::Key(code));
    replayed_ = 0;
    replaying_ = retaking_ = true;
    log_.QuietAfterInput();  // after the takeback's own line
    if (store_ != nullptr) {
        if (back.StoreKnown) {
            store_->CutTo(back.StoreLength);
        } else {
            store_->HoldOnly(keys_);
        }
        CheckStore();
    }
    notices_.NewGame();
    news_.NewGame();
    return true;
}

// Forget: a new game begins, with no key read and no move to take back.
void Session::Forget() {
    keys_.clear();
    marks_.clear();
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
    news_.TextDrawn(x, y, colour, text);
    if (!replaying_) notices_.TextDrawn(colour, text);
}
