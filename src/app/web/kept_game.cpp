// The page's kept game.
#include "app/web/kept_game.h"

#include <utility>

#include "platform/format_text.h"

const char KeptGameHeader[] =
    "# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n";

std::string KeptGameTooLong(size_t bytes) {
    char text[128];
    FormatText(text, sizeof text, "it is %zu bytes long, more than the %d a kept game may be",
               bytes, MaxKeptGameBytes);
    return text;
}

bool ReadKeptGame(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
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
    GameStore::GoOn();
}

// Discard: a browser that refuses even that keeps nothing of this game
// either (the page has said why the kept one is gone).
void KeptGame::Discard() {
    if (!page_.Keep("")) stopped_ = true;
}

void KeptGame::Add(const std::string& lines) {
    if (stopped_) return;
    if (text_.empty()) text_ = KeptGameHeader;
    if (text_.size() + lines.size() > static_cast<size_t>(MaxKeptGameBytes)) {
        Stop("has no room to");
        return;
    }
    text_ += lines;
    if (!page_.Keep(text_)) Stop("refused to");
}

void KeptGame::Restart() {
    text_.clear();
    if (!stopped_ && !page_.Keep("")) Stop("refused to");
}

void KeptGame::Cut(size_t length) {
    if (stopped_ || length >= text_.size()) return;
    text_.resize(length);
    if (!page_.Keep(text_)) Stop("refused to");
}

void KeptGame::Replace(const std::string& lines) {
    if (stopped_) return;
    text_.clear();
    if (lines.empty()) {
        if (!page_.Keep("")) Stop("refused to");
        return;
    }
    Add(lines);
}

void KeptGame::Stop(const char* why) {
    stopped_ = true;
    text_.clear();
    page_.Keep("");
    char text[128];
    FormatText(text, sizeof text,
               "the browser %s keep this game: it goes on, but a reload of the page starts a "
               "new one",
               why);
    problem_ = text;
}

bool KeptGame::TakeProblem(std::string& problem) {
    if (problem_.empty()) return false;
    problem = std::move(problem_);
    problem_.clear();
    return true;
}
