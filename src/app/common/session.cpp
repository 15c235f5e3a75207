// The session around the game.
#include "app/common/session.h"

#include <cstdlib>
#include <utility>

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
    if (replaying_) return;
    notices_.Look();
    news_.TakeNews([this](const char* line) { front_.Say(line); });
    machine_.Present();
}

PlayerInput Session::NextInput() {
    PlayerInput input;
    if (replaying_ && NextReplayed(input)) return input;
    if (replaying_) {  // the game so far is played: the player goes on from here
        replaying_ = false;
        replay_ = nullptr;
        replayList_ = {};
        if (store_ != nullptr) CheckStore();  // a replay cut short stops the store
        Present();
    }
    input = machine_.NextInput();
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
