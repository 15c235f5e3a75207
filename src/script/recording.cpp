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
    // At most two inputs for each three bytes (an arrow's name and a blank),
    // room made once: the page reads a recording back in its fixed memory,
    // where vectors grown by doubling would need half as much again.
    const size_t most = (text.size() + 1) * 2 / 3 + 1;
    std::vector<int> lines;
    lines.reserve(most);
    inputs.reserve(most);
    if (!ParseKeyScript(text, inputs, error, &lines)) {
        problem = error.Message();
        return false;
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == PlayerInput::Key(KeyCode::Esc)) {
            inputs.clear();
            problem = "line " + std::to_string(lines[i]) +
                      ": an Esc (key code 27) ends the game there, so it cannot go on";
            return false;
        }
    }
    return true;
}
