// The session around the game in the page.
#include "app/web/page_session.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/common/game_pgn.h"
#include "app/common/notices.h"
#include "state/position.h"

namespace {

// The session the page's calls below reach: the program has one.
PageSession* current = nullptr;

}  // namespace

PageSession::PageSession(WebBackend& page)
    : page_(page), front_(page), kept_(page), machine_(page, kept_), session_(machine_, front_) {
    session_.Keep(&kept_);
    session_.LogEvents(&log_);
    current = this;
}

// A file is outside input, as the kept game is: checked whole by the same
// rules, and only a valid one replaces what the browser keeps. Its lines are
// counted as the file has them; the kept form has the page's header first.
bool PageSession::Open() {
    std::string text;
    const int length = page_.OpenedGame(text, MaxKeptGameBytes);
    std::string problem, told;
    bool valid = false;
    // A PGN game goes on as the key script of its White moves, once every
    // move of it is found to be the game's.
    bool refusedPgn = false;
    if (length <= MaxKeptGameBytes && LooksLikePgn(text)) {
        std::string script;
        if (PgnToScript(text, script, problem)) {
            text = std::move(script);
        } else {
            refusedPgn = true;
        }
    }
    const bool headed = text.starts_with(KeptGameHeader);
    const size_t kept = headed ? text.size() : text.size() + std::strlen(KeptGameHeader);
    if (refusedPgn) {
        // "move 7: the computer plays ...": the move is enough to find it again.
        told =
            "the file is not a game Torvel can open (" + problem.substr(0, problem.find(':')) + ")";
    } else if (length > MaxKeptGameBytes || kept > static_cast<size_t>(MaxKeptGameBytes)) {
        problem = KeptGameTooLong(length > MaxKeptGameBytes ? static_cast<size_t>(length) : kept);
        told = "the file is too long to open";
    } else {
        std::vector<PlayerInput> inputs;
        valid = ReadRecording(text, inputs, problem);
        // "line 4: bad token ...": the line is enough to find it again.
        told =
            "the file is not a game Torvel can open (" + problem.substr(0, problem.find(':')) + ")";
        if (valid && inputs.empty()) {
            valid = false;
            problem = told = "the file holds no move";
        }
    }  // the inputs go before the kept form is made: the program's memory is fixed
    if (valid) {
        if (!headed) text.insert(0, KeptGameHeader);
        const WebBackend::Kept stored = page_.Keep(text, {}, true);
        if (stored == WebBackend::Kept::Yes) return true;
        problem = told = stored == WebBackend::Kept::Full ? "the browser's storage is full"
                                                          : "the browser refused to keep the file";
    }
    // The player is told in a line that fits the notice; why, in the
    // recording's terms, goes to the browser's console.
    const std::string why = "torvel: the file could not be opened: " + problem + "\n";
    (void)!write(STDERR_FILENO, why.data(), why.size());
    front_.Tell(told + "; the game goes on");
    return false;
}

void PageSession::Save() {
    if (kept_.TooLong()) {
        front_.Tell("this game has grown too long to be saved");
        return;
    }
    page_.SaveGame(kept_.Text());
}

int TorvelOpenGame() {
    return current != nullptr && current->Open() ? 1 : 0;
}

GameRecord* CurrentRecord() {
    return current != nullptr ? &current->Record() : nullptr;
}

void TorvelSaveGame() {
    if (current != nullptr) current->Save();
}

int TorvelHoldsGameBefore() {
    return current != nullptr && current->HoldsGameBefore() ? 1 : 0;
}

void PageSession::Start() {
    if (page_.StartsAfresh()) {
        kept_.Hold(page_.KeepsAGame());
        return;
    }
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

PlayerInput PageSession::Machine::NextInput() {
    kept_.GameWaits({MoveNumber, KingsTaken()});
    const PlayerInput input = page_.WebBackend::NextInput();
    if (input.What == PlayerInput::Kind::TakeBack && kept_.HoldsGameBefore()) {
        page_.ReturnToKeptGame();
    }
    return input;
}

void PageSession::Machine::EndProgram(int code) {
    page_.WebBackend::EndProgram(code);
    std::abort();  // the page's end never returns; this keeps the promise if it did
}

// A standing notice (a king taken) is news that the panel does not tell.
void PageSession::Front::ShowNotice(const char* text) {
    page_.ShowNotice(text);
    if (text[0] != '\0') page_.Say(text);
}

// A brief notice of the game's is a refused move, said as it is shown: the
// game's own message, on its screen only while its tone sounds.
void PageSession::Front::FlashNotice(const char* text, int ms) {
    page_.FlashNotice(text, ms);
    if (text[0] == '\0') return;
    page_.Refused();
    page_.Say(text);
}

// Tell shows a message of the page's own under the screen for a while, and
// says it.
void PageSession::Front::Tell(const std::string& message) {
    page_.FlashNotice(message.c_str(), MessageMs);
    page_.Say(message.c_str());
}

// Reviewing shows which move the screen stands at, and says it.
void PageSession::Front::Reviewing(int move, int moves) {
    if (move < 0) {
        page_.Review(-1, moves, "");
        page_.Say("back to the game");
        return;
    }
    const std::string text = "move " + std::to_string(move) + " of " + std::to_string(moves);
    page_.Review(move, moves, text.c_str());
    page_.Say(text.c_str());
}
