// The session around the game.
#include "app/session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/event_line.h"

void Session::Replay(std::vector<PlayerInput> inputs) {
    replay_ = std::move(inputs);
    replayed_ = 0;
    replaying_ = true;
}

bool Session::OpenDisplay(char* cause, int causeSize) {
    return window_.OpenDisplay(cause, causeSize);
}

void Session::Present() {
    if (replaying_) return;
    notices_.Look();
    window_.Present();
}

uint8_t Session::NextKeyCode() {
    for (;;) {
        const PlayerInput input = NextInput();
        if (input.What == PlayerInput::Kind::Key) return input.Code;
    }
}

PlayerInput Session::NextInput() {
    if (replayed_ < replay_.size()) {
        const PlayerInput input = replay_[replayed_++];
        LogInput(input);
        return input;
    }
    if (replaying_) {  // the game so far is played: the player goes on from here
        replaying_ = false;
        replay_ = {};
        Present();
    }
    const PlayerInput input = window_.NextInput();
    LogInput(input);
    switch (input.What) {
        case PlayerInput::Kind::Key:
            KeyRead(input.Code);
            break;
        case PlayerInput::Kind::Click:
            break;
        case PlayerInput::Kind::NewGame:
            if (file_ != nullptr) file_->StartAfresh();
            notices_.NewGame();
            break;
    }
    return input;
}

// ClickKeyRead: the keys of a replayed click are the replay's, like the click.
void Session::ClickKeyRead(uint8_t code) {
    LogInput(PlayerInput::Key(code));
    if (replaying_) return;
    KeyRead(code);
    window_.ClickKeyRead(code);
}

// KeyRead records a key the player's game has read; a recording that fails
// is told once, on standard error and in the title.
void Session::KeyRead(uint8_t code) {
    if (file_ == nullptr) return;
    file_->KeyRead(code);
    std::string problem;
    if (file_->TakeProblem(problem)) {
        std::fprintf(stderr, "torvel: %s\n", problem.c_str());
        window_.FlashNotice(problem.c_str(), 10000);
    }
}

void Session::StartTone(int hz) {
    LogNumber("sound", hz);
    if (!replaying_) window_.StartTone(hz);
}

void Session::StopTone() {
    Log("nosound");
    if (!replaying_) window_.StopTone();
}

void Session::Wait(int ms) {
    LogNumber("delay", ms);
    if (!replaying_) window_.Wait(ms);
}

void Session::EndProgram(int code) {
    LogNumber("exit", code);
    window_.EndProgram(code);
    std::abort();  // EndProgram never returns; this keeps the promise if one did
}

void Session::TextDrawn(int x, int y, int colour, int size, const char* text) {
    if (logFd_ >= 0) {
        char line[512];
        FormatTextEvent(line, sizeof line, x, y, colour, size, text);
        Log(line);
    }
    if (!replaying_) notices_.TextDrawn(colour, text);
    window_.TextDrawn(x, y, colour, size, text);
}

void Session::LogNumber(const char* event, int value) {
    if (logFd_ < 0) return;
    char line[32];
    FormatNumberEvent(line, sizeof line, event, value);
    Log(line);
}

void Session::LogInput(const PlayerInput& input) {
    if (logFd_ < 0) return;
    char line[32];
    FormatInputEvent(line, sizeof line, input);
    Log(line);
}

// Log writes one line. A line that cannot be written stops the log, with a
// message, so that a log is never silently missing lines in its middle.
void Session::Log(const char* line) {
    if (logFd_ < 0) return;
    std::string text = std::string(line) + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(logFd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            std::fprintf(stderr, "torvel: cannot write the event log: %s\n",
                         wrote < 0 ? std::strerror(errno) : "nothing written");
            logFd_ = -1;
            return;
        }
        done += static_cast<size_t>(wrote);
    }
}
