// The rules of a recording.
#include "script/recording.h"

#include "platform/keyboard.h"

std::string RecordingWriter::KeyRead(uint8_t code) {
    if (code == KeyCode::Esc) {
        writer_.Drop();
        return {};
    }
    return writer_.Add(code);
}

namespace {

std::string EscProblem(int line) {
    return "line " + std::to_string(line) +
           ": an Esc (key code 27) ends the game there, so it cannot go on";
}

}  // namespace

bool ReadRecording(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
    KeyScriptError error;
    std::vector<int> lines;
    if (!ParseKeyScript(text, inputs, error, &lines)) {
        problem = error.Message();
        return false;
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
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
    int escLine = 0;
    PlayerInput input;
    while (reader.Next(input)) {
        ++check.Inputs;
        if (escLine == 0 && input == PlayerInput::Key(KeyCode::Esc)) escLine = reader.Line();
    }
    switch (reader.Stopped()) {
        case KeyScriptReader::Stop::ReadFailed:
            check.Problem = reader.ReadProblem();
            return check;
        case KeyScriptReader::Stop::BadToken:
            check.Read = true;
            check.Problem = reader.Error().Message();
            return check;
        default:
            break;
    }
    check.Read = check.Script = true;
    check.GoesOn = escLine == 0;
    if (!check.GoesOn) check.Problem = EscProblem(escLine);
    return check;
}
