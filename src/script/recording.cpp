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

bool ReadRecording(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem) {
    KeyScriptError error;
    std::vector<int> lines;
    if (!ParseKeyScript(text, inputs, error, &lines)) {
        problem = error.Message();
        return false;
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == PlayerInput::TakeBack()) {
            inputs.clear();
            problem = "line " + std::to_string(lines[i]) +
                      ": a takeback is no key of a game as played (a recording holds the game "
                      "as it stands after one)";
            return false;
        }
        if (inputs[i] == PlayerInput::Key(KeyCode::Esc)) {
            inputs.clear();
            problem = "line " + std::to_string(lines[i]) +
                      ": an Esc (key code 27) ends the game there, so it cannot go on";
            return false;
        }
    }
    return true;
}
