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
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    stored_ = !text_.empty();
    GameStore::GoOn();
}

void KeptGame::Hold(bool before) {
    holding_ = true;
    before_ = before;
}

void KeptGame::GameWaits(GameStanding standing) {
    if (standing == standing_ && !(holding_ && standing.Moves > 0)) return;
    standing_ = standing;
    if (holding_) {
        if (standing.Moves == 0) return;
        if (!stopped_) Keep(true);  // still holding: storage that fails leaves the game before
        holding_ = before_ = false;
        return;
    }
    if (stored_ && !stopped_) Keep();
}

// Discard: a browser that refuses even that keeps nothing of this game
// either (the page has said why the kept one is gone).
void KeptGame::Discard() {
    stored_ = false;
    if (page_.Keep("") != WebBackend::Kept::Yes) stopped_ = true;
}

void KeptGame::Add(const std::string& lines) {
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
    if (!holding_) Keep();
}

// Restart: F2. The game so far stays in the browser until the new game's
// first move; a game before this one not yet replaced stays instead.
void KeptGame::Restart() {
    text_.clear();
    tooLong_ = false;
    standing_ = {};
    if (holding_) return;
    holding_ = true;
    before_ = stored_;  // also what a full storage still holds of it
    stored_ = false;
}

void KeptGame::Keep(bool retire) {
    const WebBackend::Kept kept = page_.Keep(text_, standing_, retire);
    if (kept == WebBackend::Kept::Yes) {
        stored_ = !text_.empty();
    } else if (kept == WebBackend::Kept::Full && stored_) {
        // What the browser holds of this game stays: a reload goes back to it.
        stopped_ = true;
        problem_ =
            "the browser's storage is full, so this game is kept no further: a reload goes back to "
            "where it was last kept; Save game keeps it whole as a file";
    } else {
        Stop(kept == WebBackend::Kept::Full ? "the browser's storage is full"
                                            : "the browser refused to keep this game");
    }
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
    // Before its first move the browser keeps the game before, not this one.
    if (!holding_) {
        page_.Keep("");
        stored_ = false;
    }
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
