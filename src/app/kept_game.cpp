// The page's kept game.
#include "app/kept_game.h"

#include <utility>

#include "platform/format_text.h"

// A stored text passes through ReadKeptGame before GoOn takes it up as the game so far. From then
// on KeyRead appends what the writer makes of each key, and the caller stores the text anew when
// told that it grew. StartAfresh returns to the empty state, where the header is put in only with
// the first key.
const char KeptGameHeader[] =
    "# Torvel: the keys of the game kept by the page, as a torvel-headless script.\n";

namespace {

constexpr uint8_t KeyEsc = 27;

// Say sets `problem` to a formatted message.
template <typename... Values>
void Say(std::string& problem, const char* format, Values... values) {
    char text[256];
    FormatText(text, sizeof text, format, values...);
    problem = text;
}

}  // namespace

std::string KeptGameTooLong(size_t bytes) {
    std::string problem;
    Say(problem, "it is %zu bytes long, more than the %d a kept game may be", bytes,
        MaxKeptGameBytes);
    return problem;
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
    KeyScriptError error;
    std::vector<int> lines;
    if (!ParseKeyScript(text, inputs, error, &lines)) {
        Say(problem, "line %d: bad token \"%s\" (expected %s)", error.Line, error.Token.c_str(),
            error.Expected.c_str());
        return false;
    }
    // The parser accepts Esc as a key, so it is looked for here; lines[i] is the script line of
    // inputs[i].
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].What == PlayerInput::Kind::Key && inputs[i].Code == KeyEsc) {
            inputs.clear();
            Say(problem, "line %d: an Esc (key code 27) ends the game there, so it cannot go on",
                lines[i]);
            return false;
        }
    }
    return true;
}

void KeptGame::GoOn(std::string text) {
    text_ = std::move(text);
    full_ = false;
    // Keys added later must not join an unended last line. An empty text stays empty, so that
    // KeyRead still puts the header first.
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    writer_.Drop();
}

KeptGame::Change KeptGame::KeyRead(uint8_t code) {
    if (full_) return Change::None;
    if (code == KeyEsc) {
        writer_.Drop();  // an arrow's 0 before it did nothing either
        return Change::None;
    }
    const std::string added = writer_.Add(code);
    // The writer can hold a code back until the next one completes it.
    if (added.empty()) return Change::None;
    if (text_.empty()) text_ = KeptGameHeader;
    // The header counts too, and the limit is ReadKeptGame's: 65536 bytes still fit, 65537 do not.
    if (text_.size() + added.size() > static_cast<size_t>(MaxKeptGameBytes)) {
        StartAfresh();
        // Set after StartAfresh, which clears it; the other order would let later keys start a
        // headless game.
        full_ = true;
        return Change::TooLong;
    }
    text_ += added;
    return Change::Grew;
}

void KeptGame::StartAfresh() {
    text_.clear();
    writer_.Drop();
    full_ = false;
}
