// The session around the game.
#include "app/common/session.h"

#include <cstdlib>
#include <utility>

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
    if (replayed_ < replay_.size()) return replay_[replayed_++];
    if (replaying_) {  // the game so far is played: the player goes on from here
        replaying_ = false;
        replay_ = {};
        Present();
    }
    const PlayerInput input = machine_.NextInput();
    switch (input.What) {
        case PlayerInput::Kind::Key:
            KeyRead(input.Code);
            break;
        case PlayerInput::Kind::Click:
        case PlayerInput::Kind::TakeBack:
            break;
        case PlayerInput::Kind::NewGame:
            if (store_ != nullptr) {
                store_->StartAfresh();
                CheckStore();
            }
            notices_.NewGame();
            news_.NewGame();
            break;
    }
    return input;
}

// ClickKeyRead: the keys of a replayed click are the replay's, like the click.
void Session::ClickKeyRead(uint8_t code) {
    if (replaying_) return;
    KeyRead(code);
}

// KeyRead keeps a key the player's game has read.
void Session::KeyRead(uint8_t code) {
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

void Session::TextDrawn(int x, int y, int colour, int /*size*/, const char* text) {
    news_.TextDrawn(x, y, colour, text);
    if (!replaying_) notices_.TextDrawn(colour, text);
}
