// The rules of a recording.
#include "script/recording.h"

#include <algorithm>

#include "platform/keyboard.h"

// Esc is never written, and a 0 held before it is dropped too. The recording thus ends before the
// Esc, which ReadRecording would refuse as a game that cannot go on.
std::string RecordingWriter::KeyRead(uint8_t code) {
    if (code == KeyCode::Esc) {
        writer_.Drop();
        return {};
    }
    return writer_.Add(code);
}

const char NewerFormatProblem[] = "made by a newer Torvel; this one reads format 1";

// Looks only at the comment lines ahead of the first token. Without a format line there the answer
// is RecordingFormat; a format line that can't be read gives RecordingFormat + 1, so it counts as
// a newer one.
int RecordingFormatOf(std::string_view head) {
    static constexpr std::string_view Mark = "# torvel-format:";
    while (!head.empty()) {
        const size_t end = std::min(head.find('\n'), head.size());
        std::string_view line = head.substr(0, end);
        // Steps over the newline as well, but not past the end when the last line has none.
        head.remove_prefix(std::min(end + 1, head.size()));
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() &&
               (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) continue;
        if (line.front() != '#') break;  // the first token: no format said before it
        if (line.substr(0, Mark.size()) != Mark) continue;
        line.remove_prefix(Mark.size());
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        int format = 0;
        for (char c : line) {
            // The limit is tested before the next digit is added, so `format` never exceeds
            // 1000009 and cannot overflow however long the number is.
            if (c < '0' || c > '9' || format > 100000)
                return RecordingFormat + 1;  // unreadable: not ours
            format = format * 10 + (c - '0');
        }
        return line.empty() ? RecordingFormat + 1 : format;
    }
    return RecordingFormat;
}

namespace {

std::string EscProblem(int line) {
    return "line " + std::to_string(line) +
           ": an Esc (key code 27) ends the game there, so it cannot go on";
}

std::string TakeBackProblem(int line) {
    return "line " + std::to_string(line) +
           ": a takeback is no key of a game as played (a recording holds the game as it stands "
           "after one)";
}

}  // namespace

bool ReadRecording(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
    KeyScriptError error;
    // At most two inputs for each three bytes (an arrow's name and a blank),
    // room made once: the page reads a recording back in its fixed memory,
    // where vectors grown by doubling would need half as much again.
    const size_t most = (text.size() + 1) * 2 / 3 + 1;
    std::vector<int> lines;
    lines.reserve(most);
    // ParseKeyScript clears both vectors before filling them, which keeps this capacity. A
    // two-byte "up" gives most = 3, enough for its two codes.
    inputs.reserve(most);
    if (!ParseKeyScript(text, inputs, error, &lines)) {
        problem = error.Message();
        return false;
    }
    // Compares inputs, not tokens, so "27" is refused just as "esc" is. The first offender decides
    // the problem, and `lines` gives its line.
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == PlayerInput::TakeBack()) {
            inputs.clear();
            problem = TakeBackProblem(lines[i]);
            return false;
        }
        if (inputs[i] == PlayerInput::Key(KeyCode::Esc)) {
            inputs.clear();
            problem = EscProblem(lines[i]);
            return false;
        }
    }
    return true;
}

// A bad token anywhere comes before an Esc: the whole script is read first.
RecordingCheck CheckRecording(ScriptBytes& bytes) {
    RecordingCheck check;
    KeyScriptReader reader(bytes);
    // Lines count from 1, so 0 means none seen. Only the first Esc or takeback is noted, so at
    // most one of the two is ever set.
    int escLine = 0, takeBackLine = 0;
    PlayerInput input;
    while (reader.Next(input)) {
        // Counts inputs rather than tokens: an arrow adds two. Nothing is stored, so the length of
        // the recording costs no memory here.
        ++check.Inputs;
        if (escLine == 0 && takeBackLine == 0 && input == PlayerInput::Key(KeyCode::Esc)) {
            escLine = reader.Line();
        }
        if (escLine == 0 && takeBackLine == 0 && input == PlayerInput::TakeBack()) {
            takeBackLine = reader.Line();
        }
    }
    switch (reader.Stopped()) {
        case KeyScriptReader::Stop::ReadFailed:
            check.Problem = reader.ReadProblem();
            return check;
        case KeyScriptReader::Stop::BadToken:
            // The bytes could be read but are no script, so Script isn't set on this path.
            check.Read = true;
            check.Problem = reader.Error().Message();
            return check;
        default:
            break;
    }
    // The reader reached the end, so this is a well-formed script even when an Esc or takeback
    // keeps it from going on; Problem then says why GoesOn is false.
    check.Read = check.Script = true;
    check.GoesOn = escLine == 0 && takeBackLine == 0;
    if (escLine != 0) check.Problem = EscProblem(escLine);
    if (takeBackLine != 0) check.Problem = TakeBackProblem(takeBackLine);
    return check;
}
