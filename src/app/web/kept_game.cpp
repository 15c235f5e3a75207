// The page's kept game.
#include "app/web/kept_game.h"

#include <utility>

#include "platform/format_text.h"

// Holds the game as one growing text and hands the page the whole of it after a change, not just
// the new lines. When the page will not store it or it passes MaxKeptGameBytes, Stop empties the
// page's copy and leaves a message for TakeProblem, while Add goes on in memory. Nothing clears
// stopped_, so even a Restart is then held in memory only.
const char KeptGameHeader[] =
    "# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n";

std::string KeptGameTooLong(size_t bytes) {
    char text[128];
    FormatText(text, sizeof text, "it is %zu bytes long, more than the %d a kept game may be",
               bytes, MaxKeptGameBytes);
    return text;
}

bool ReadKeptGame(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
    // Cleared before the checks, so that both early refusals leave it empty.
    inputs.clear();
    if (text.size() > static_cast<size_t>(MaxKeptGameBytes)) {
        problem = KeptGameTooLong(text.size());
        return false;
    }
    if (!text.starts_with(KeptGameHeader)) {
        problem = "it is not a game kept by Torvel";
        return false;
    }
    return ReadRecording(text, inputs, problem);
}

void KeptGame::GoOn(std::string text) {
    text_ = std::move(text);
    // Without a final newline the next Add would join its first line to the last one here.
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    GameStore::GoOn();
}

// Discard: a browser that refuses even that keeps nothing of this game
// either (the page has said why the kept one is gone).
void KeptGame::Discard() {
    if (page_.Keep("") != WebBackend::Kept::Yes) stopped_ = true;
}

void KeptGame::Add(const std::string& lines) {
    // text_ is empty by now: going on would put a header before keys from the middle of the game.
    if (tooLong_) return;
    if (text_.empty()) text_ = KeptGameHeader;
    if (text_.size() + lines.size() > static_cast<size_t>(MaxHeldGameBytes)) {
        tooLong_ = true;
        text_ = std::string();  // its memory too
        if (!stopped_) Stop("this game has grown longer than the page keeps");
        return;
    }
    text_ += lines;
    if (stopped_) return;
    if (text_.size() > static_cast<size_t>(MaxKeptGameBytes)) {
        Stop("this game has grown longer than the page keeps");
        return;
    }
    Keep();
}

void KeptGame::Restart() {
    text_.clear();
    tooLong_ = false;
    if (!stopped_) Keep();
}

void KeptGame::Keep() {
    const WebBackend::Kept kept = page_.Keep(text_);
    if (kept == WebBackend::Kept::Full) Stop("the browser's storage is full");
    if (kept == WebBackend::Kept::Refused) Stop("the browser refused to keep this game");
}

void KeptGame::Cut(size_t length) {
    // Only ever shortens; resize to a greater length would pad the text with null characters.
    if (length >= text_.size()) return;
    text_.resize(length);
    if (!stopped_) Keep();
}

void KeptGame::Replace(const std::string& lines) {
    text_.clear();
    // Add with no lines would leave a text of the header alone.
    if (lines.empty()) {
        if (!stopped_) Keep();
        return;
    }
    Add(lines);
}

void KeptGame::Stop(const char* why) {
    stopped_ = true;
    // Calls the page directly, as Keep could call Stop again.
    page_.Keep("");
    problem_ = why;
    problem_ +=
        ": it goes on, but a reload of the page starts a new one; Save game keeps it as a file";
}

bool KeptGame::TakeProblem(std::string& problem) {
    if (problem_.empty()) return false;
    problem = std::move(problem_);
    // A moved-from string may still hold text, and the next call tests for empty.
    problem_.clear();
    return true;
}
