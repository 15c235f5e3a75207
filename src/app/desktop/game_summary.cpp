// A recorded game's summary, by playing it quietly.
#include "app/desktop/game_summary.h"

#include <unistd.h>

#include "app/common/notices.h"
#include "app/desktop/game_file.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "play/click_keys.h"
#include "play/program.h"
#include "script/key_script.h"
#include "script/recording.h"
#include "script/script_file.h"
#include "state/position.h"

namespace {

// Works out how a recorded game stands by running the real program on a backend that feeds it the
// file's inputs. The file is read through twice, once to check it and once to play it. Running out
// of inputs, or the program ending itself, throws Played, which unwinds RunProgram back to
// SummarizeGame; the result is then taken from the program's global state.
struct Played {};  // thrown when the game has read its last input

// QuietMachine: the inputs of a script, and nothing else of a machine.
class QuietMachine : public Backend {
  public:
    explicit QuietMachine(InputSource& inputs) : inputs_(inputs) {}
    bool OpenDisplay(char* /*cause*/, int /*causeSize*/) override { return true; }
    void Present() override {}
    PlayerInput NextInput() override {
        PlayerInput input;
        if (!inputs_.Next(input)) throw Played{};
        return input;
    }
    void StartTone(int /*hz*/) override {}
    void StopTone() override {}
    void Wait(int /*ms*/) override {}
    [[noreturn]] void EndProgram(int /*code*/) override { throw Played{}; }

  private:
    InputSource& inputs_;
};

}  // namespace

GameSummary SummarizeGame(int fd, const std::string& shown) {
    GameSummary summary;
    char head[4096];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    if (got > 0 &&
        RecordingFormatOf(std::string_view(head, static_cast<size_t>(got))) > RecordingFormat) {
        summary.Newer = true;
        summary.Problem = NewerFormatProblem;
        return summary;
    }
    {
        // One byte over the limit is let through here so that an overlong file shows: 16777216
        // bytes pass, 16777217 are refused.
        FileBytes bytes(fd, 0, shown, MaxGameFileBytes + 1);
        const RecordingCheck check = CheckRecording(bytes);
        if (!check.GoesOn || bytes.Given() > MaxGameFileBytes) {
            summary.Problem =
                check.GoesOn ? "it is longer than a game of Torvel can be" : check.Problem;
            return summary;
        }
    }
    FileBytes bytes(fd, 0, shown, MaxGameFileBytes);
    KeyScriptReader reader(bytes);
    QuietMachine machine(reader);
    ResetProgramState();
    ResetGraphics();
    ResetClickKeys();
    UseBackend(&machine);
    try {
        RunProgram();
    } catch (const Played&) {
    }
    summary.Read = true;
    // Copied before the resets below, which clear the state these are read from.
    summary.Moves = MoveNumber;
    summary.KingsTaken = KingsTaken();
    ResetProgramState();
    ResetGraphics();
    ResetClickKeys();
    return summary;
}

std::string Standing(const GameSummary& summary) {
    static const char* const Texts[] = {"playing", "your king taken", "Black's king taken",
                                        "both kings taken"};
    // The mask keeps the index within the four texts: 1 gives "your king taken", 3 "both kings
    // taken". A summary whose Read is false also gives "playing", so Read has to be looked at
    // first.
    return Texts[summary.KingsTaken & 3];
}
