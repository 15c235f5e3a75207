// The session around the game in the page.
#include "app/web/page_session.h"

#include <unistd.h>

#include <utility>
#include <vector>

PageSession::PageSession(WebBackend& page)
    : page_(page), front_(page), kept_(page), session_(page, front_) {
    session_.Keep(&kept_);
    session_.LogEvents(&log_);
}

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
        session_.Replay(std::move(inputs));
        return;
    }
    kept_.Discard();
    // The player is told in a player's words; why, in the recording's terms,
    // goes to the browser's console for whoever looks into it.
    const std::string why = "torvel: the kept game was discarded: " + problem + "\n";
    (void)!write(STDERR_FILENO, why.data(), why.size());
    front_.Tell("the game kept in this browser could not be read back, so a new game starts");
}

// A standing notice (a king taken) is news that the panel does not tell.
void PageSession::Front::ShowNotice(const char* text) {
    page_.ShowNotice(text);
    if (text[0] != '\0') page_.Say(text);
}

// Tell shows a message of the page's own under the screen for a while, and
// says it.
void PageSession::Front::Tell(const std::string& message) {
    page_.FlashNotice(message.c_str(), MessageMs);
    page_.Say(message.c_str());
}
