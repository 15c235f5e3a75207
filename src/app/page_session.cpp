// The session around the game in the page.
#include "app/page_session.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/format_text.h"

void PageSession::Start() {
    std::string text;
    const int length = page_.KeptGame(text, MaxKeptGameBytes);
    if (length == 0) return;
    std::vector<PlayerInput> inputs;
    std::string problem;
    if (length > MaxKeptGameBytes) {  // not even copied: the program's memory is fixed
        problem = KeptGameTooLong(static_cast<size_t>(length));
    } else if (ReadKeptGame(text, inputs, problem)) {
        kept_.GoOn(std::move(text));
        replay_ = std::move(inputs);
        replayed_ = 0;
        replaying_ = true;
        page_.SetQuiet(true);
        return;
    }
    if (!page_.Keep("")) keeping_ = false;
    // The player is told in a player's words; why, in the recording's terms,
    // goes to the browser's console for whoever looks into it.
    const std::string why = "torvel: the kept game was discarded: " + problem + "\n";
    (void)!write(STDERR_FILENO, why.data(), why.size());
    Message("the game kept in this browser could not be read back, so a new game starts");
}

bool PageSession::OpenDisplay(char* cause, int causeSize) {
    return page_.OpenDisplay(cause, causeSize);
}

// Present shows the screen, and tells of what the game has drawn since it
// last waited: the notices, the panel's news.
void PageSession::Present() {
    if (!replaying_) {
        notices_.Look();
        news_.TakeNews([this](const char* line) { page_.Say(line); });
    }
    page_.Present();
}

uint8_t PageSession::NextKeyCode() {
    for (;;) {
        const PlayerInput input = NextInput();
        if (input.What == PlayerInput::Kind::Key) return input.Code;
    }
}

PlayerInput PageSession::NextInput() {
    if (replayed_ < replay_.size()) {
        const PlayerInput input = replay_[replayed_++];
        page_.ReportInput(input);
        return input;
    }
    if (replaying_) {  // the game is where it was: the player goes on from here
        replaying_ = false;
        replay_ = {};
        page_.SetQuiet(false);
        Present();
    }
    const PlayerInput input = page_.NextInput();
    switch (input.What) {
        case PlayerInput::Kind::Key:
            KeyRead(input.Code);
            break;
        case PlayerInput::Kind::Click:
            break;
        case PlayerInput::Kind::NewGame:
            kept_.StartAfresh();
            if (keeping_ && !page_.Keep("")) StopKeeping("refused to");
            notices_.NewGame();
            news_.NewGame();
            break;
    }
    return input;
}

// ClickKeyRead: the keys of a replayed click are the replay's, like the click.
void PageSession::ClickKeyRead(uint8_t code) {
    page_.ClickKeyRead(code);
    if (!replaying_) KeyRead(code);
}

// KeyRead keeps a key the player's game has read, before the next is read.
void PageSession::KeyRead(uint8_t code) {
    if (!keeping_) return;
    switch (kept_.KeyRead(code)) {
        case KeptGame::Change::None:
            break;
        case KeptGame::Change::Grew:
            if (!page_.Keep(kept_.Text())) StopKeeping("refused to");
            break;
        case KeptGame::Change::TooLong:
            StopKeeping("has no room to");
            break;
    }
}

// StopKeeping stops keeping the game, and removes what was kept of it: a
// page opened again starts a new game rather than one from its past.
void PageSession::StopKeeping(const char* why) {
    keeping_ = false;
    page_.Keep("");
    char text[128];
    FormatText(text, sizeof text,
               "the browser %s keep this game: it goes on, but a reload of the page starts a "
               "new one",
               why);
    Message(text);
}

// Message shows a message of the page's own under the screen for a while,
// and says it.
void PageSession::Message(const char* text) {
    page_.FlashNotice(text, MessageMs);
    page_.Say(text);
}

void PageSession::StartTone(int hz) {
    page_.StartTone(hz);
}

void PageSession::StopTone() {
    page_.StopTone();
}

void PageSession::Wait(int ms) {
    page_.Wait(ms);
}

void PageSession::EndProgram(int code) {
    page_.EndProgram(code);
    std::abort();  // EndProgram never returns; this keeps the promise if one did
}

void PageSession::TextDrawn(int x, int y, int colour, int size, const char* text) {
    news_.TextDrawn(x, y, colour, text);
    if (!replaying_) notices_.TextDrawn(colour, text);
    page_.TextDrawn(x, y, colour, size, text);
}

// A standing notice (a king taken) is news that the panel does not tell.
void PageSession::ShowNotice(const char* text) {
    page_.ShowNotice(text);
    if (text[0] != '\0') page_.Say(text);
}

void PageSession::FlashNotice(const char* text, int ms) {
    page_.FlashNotice(text, ms);
}
