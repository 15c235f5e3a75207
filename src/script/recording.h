// A recording: the keys of one game as a key script, the form of the files of
// torvel --record and --continue and of the game the page keeps, which
// torvel-headless replays. What goes in: every key the game reads, a click as
// the keys it stood for; not Esc, which ends the program and leaves the game
// in the recording to go on with. A new game (F2) starts it afresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "script/key_script.h"

// RecordingWriter: the text each key read adds to a recording.
class RecordingWriter {
  public:
    // KeyRead gives the lines the key adds: "" for Esc (and an arrow's 0 held
    // before it, which did nothing either), and while a 0 is held.
    std::string KeyRead(uint8_t code);
    // StartAfresh forgets a 0 held: a new game begins.
    void StartAfresh() { writer_.Drop(); }

  private:
    KeyScriptWriter writer_;
};

// ReadRecording checks a recording to go on with: a valid key script without
// Esc or takeback (a game taken back is recorded as it then stands). On success `inputs` holds its
// keys and clicks; otherwise it is empty and `problem` says why, naming the line ("line 3: ...").
bool ReadRecording(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem);

// The format of the recordings this program reads and writes. A recording of
// a later format says so with a comment line "# torvel-format: N" before its
// first token; one without such a line is of format 1.
constexpr int RecordingFormat = 1;
// RecordingFormatOf: the format the first bytes of a recording declare.
int RecordingFormatOf(std::string_view head);
// What a recording of a later format is told as.
extern const char NewerFormatProblem[];

// RecordingCheck: what CheckRecording found.
struct RecordingCheck {
    bool Read = false;    // no read failed (otherwise Problem says why)
    bool Script = false;  // they are a valid key script
    bool GoesOn = false;  // and a recording to go on with (otherwise Problem says why)
    size_t Inputs = 0;    // the script's inputs
    std::string Problem;
};

// CheckRecording reads a recording to its end as a stream, keeping none of
// it, and checks it by ReadRecording's rules, with the same messages.
RecordingCheck CheckRecording(ScriptBytes& bytes);
