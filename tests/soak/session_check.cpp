// Games through the session, each checkpoint held to a plain replay of the
// store.
#include "soak/session_check.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "app/common/game_store.h"
#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "script/key_script.h"
#include "state/position.h"
#include "support/play_from_start_up.h"
#include "support/square_geometry.h"

namespace {

// Plays a game through a session that keeps its recording in memory, and checks that what was
// stored replays to the same game. CheckSessionGame runs PlaySession once or twice over one store
// and one list of inputs; CheckingMachine hands out each input, from the plan or from
// InputChooser, and notes checkpoints. Replayed then runs each stored text on the plain program
// and compares pixels, drawing settings and state. Replays wait until the sessions are over,
// because both use the global State and graphics.
constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Enter = 13, Esc = 27;

// ClickOn: a click inside the square (the game works out which it is).
PlayerInput ClickOn(int file, int rank) {
    return PlayerInput::Click(ExpectedSquareLeft(file) + 20, ExpectedSquareTop(rank) + 15);
}

// MemoryStore: a store in memory, as the page's and the window's keep the
// game's recording.
class MemoryStore : public GameStore {
  public:
    // ReadBack: the store holds a game to go on with.
    void ReadBack(std::string text) {
        // `text` is taken by value, so the store can be handed its own Text(): the copy is
        // complete before text_ is overwritten.
        text_ = std::move(text);
        GoOn();
    }
    size_t Length() const override { return text_.size(); }
    bool TakeProblem(std::string&) override { return false; }
    const std::string& Text() const { return text_; }

  protected:
    void Add(const std::string& lines) override { text_ += lines; }
    void Restart() override { text_.clear(); }
    // `length` must not exceed the present size, as resize would then pad the text with null
    // characters.
    void Cut(size_t length) override { text_.resize(length); }
    void Replace(const std::string& lines) override { text_ = lines; }

  private:
    std::string text_;
};

class QuietFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};

// What a checkpoint noted.
struct Checkpoint {
    std::string Stored;
    std::unique_ptr<GraphicsState> Screen;
    std::unique_ptr<ProgramState> Game;
    size_t Input;  // how many inputs had been given
};

// ChooseInput: the next input of a random game, from the position as it
// stands.
class InputChooser {
  public:
    explicit InputChooser(uint64_t seed) : random_(seed) {}
    void Next(SessionInputs& inputs) {
        const int kind = Roll(100);
        if (kind < 55) {
            // A White piece on the board, then a square near it, or a
            // knight's jump away: often a move, sometimes a refusal.
            int slot = 1 + Roll(16);
            // Walks on to a slot still on the board, with 1 following 16. Sixteen steps come back
            // to the first slot tried, so a captured piece after the loop means that all sixteen
            // are gone, and Enter is sent instead.
            for (int tries = 0; tries < 16 && GamePieces[WhiteSide][slot].Kind == Captured; ++tries)
                slot = slot % 16 + 1;
            const PieceRecord& piece = GamePieces[WhiteSide][slot];
            if (piece.Kind == Captured) {
                inputs.push_back(PlayerInput::Key(Enter));
                return;
            }
            inputs.push_back(ClickOn(piece.X, piece.Y));
            // A pawn's range is shifted one rank forward: from e2 it covers files d to f and ranks
            // 2 to 4, so steps, double steps and captures come up. Other pieces go up to 3 either
            // way, enough for a knight's jump.
            const int reach = piece.Kind == Pawn ? 1 : 3;
            const int toX = std::clamp(piece.X + Roll(2 * reach + 1) - reach, 1, 8);
            const int toY =
                std::clamp(piece.Y + Roll(2 * reach + 1) - reach + (piece.Kind == Pawn), 1, 8);
            inputs.push_back(ClickOn(toX, toY));
        } else if (kind < 80) {
            const uint8_t keys[] = {Up, Down, Left, Right};
            // An arrow is two codes, 0 and then the direction, appended in one call so that
            // reaching the count cannot part them.
            inputs.push_back(PlayerInput::Key(0));
            inputs.push_back(PlayerInput::Key(keys[Roll(4)]));
        } else if (kind < 93) {
            inputs.push_back(PlayerInput::Key(Enter));
        } else if (kind < 97) {
            inputs.push_back(PlayerInput::TakeBack());
        } else if (kind < 98 && Roll(4) == 0) {
            inputs.push_back(PlayerInput::NewGame());
        } else {
            const auto other = static_cast<uint8_t>(Roll(256));
            // Neither Esc nor a lone 0, which would wait for an arrow's second code.
            inputs.push_back(PlayerInput::Key(other == Esc || other == 0 ? 'H' : other));
        }
    }

  private:
    int Roll(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }
    std::mt19937_64 random_;
};

// The machine under the session: the inputs one at a time, and the
// checkpoints.
class CheckingMachine : public HeadlessBackend {
  public:
    // Takes up where `played` ends: next_ skips the inputs an earlier session was given, and
    // adding their number to the seed keeps a second session from drawing the same random sequence
    // again.
    CheckingMachine(const InputPlan& plan, size_t count, SessionInputs& played,
                    const MemoryStore& store, SessionCheckStats& stats)
        : plan_(plan),
          count_(count),
          played_(played),
          chooser_(plan.Seed + played.size()),
          store_(store),
          stats_(stats),
          next_(played.size()) {
        // An arrow's two codes are never parted: a game does not wait
        // between them.
        const SessionInputs* given = plan.Given;
        // With 9 inputs given and a count of 3, a 0 as the third raises the count to 4. A count
        // that is the whole list stays, as nothing follows.
        if (given != nullptr && count_ > 0 && count_ < given->size() &&
            (*given)[count_ - 1] == PlayerInput::Key(0))
            ++count_;
    }

    PlayerInput NextInput() override {
        if (plan_.Given != nullptr) {
            if (next_ < std::min(count_, plan_.Given->size()))
                played_.push_back((*plan_.Given)[next_]);
        } else if (next_ >= played_.size() && played_.size() < count_) {
            // May append two inputs, so played_ can end one above count_; the second is still
            // handed out, as `last` looks at played_ and not at count_.
            chooser_.Next(played_);
        }
        const bool last = next_ >= played_.size();
        const bool newGame = !last && played_[next_].What == PlayerInput::Kind::NewGame;
        // A take-back is noted at the following call, when it has been handed over and the next
        // input is wanted. A new game is noted before it is handed out, while the old game still
        // stands, and the end before the throw.
        if (afterTakeBack_ || newGame || last) Note();
        afterTakeBack_ = false;
        if (last) throw KeysRanOut{};
        const PlayerInput input = played_[next_++];
        ++stats_.Inputs;
        if (input.What == PlayerInput::Kind::TakeBack) {
            afterTakeBack_ = true;
            ++stats_.TakeBacks;
        }
        if (newGame) ++stats_.NewGames;
        return input;
    }
    std::vector<Checkpoint>& Checkpoints() { return checkpoints_; }

  private:
    void Note() {
        // Copies the store's text, the graphics and State together, since all three can change
        // with the next input; next_ is the number of inputs handed out so far.
        Checkpoint point{store_.Text(), std::make_unique<GraphicsState>(Graphics()),
                         std::make_unique<ProgramState>(State), next_};
        checkpoints_.push_back(std::move(point));
        ++stats_.Checkpoints;
    }

    const InputPlan& plan_;
    size_t count_;  // inputs to give in all
    SessionInputs& played_;
    InputChooser chooser_;
    const MemoryStore& store_;
    SessionCheckStats& stats_;
    size_t next_ = 0;
    bool afterTakeBack_ = false;
    std::vector<Checkpoint> checkpoints_;
};

// Screens with equal pixels can still differ in how the next drawing would come out; these
// settings show that.
bool SameSettings(const GraphicsState& a, const GraphicsState& b) {
    return a.BackgroundColour == b.BackgroundColour && a.DrawColour == b.DrawColour &&
           a.FillPattern == b.FillPattern && a.FillColour == b.FillColour &&
           a.TextFont == b.TextFont && a.TextDirection == b.TextDirection &&
           a.TextSize == b.TextSize;
}

// Replayed: the fault of a checkpoint against the plain replay of what the
// store held there, or "".
std::string Replayed(const Checkpoint& point) {
    std::vector<PlayerInput> inputs;
    KeyScriptError error;
    if (!ParseKeyScript(point.Stored, inputs, error))
        return "the store holds no key script: " + error.Message();
    HeadlessGame game;
    game.Machine.SetInputs(inputs);
    game.Use();
    // State and graphics are global and still hold the last game played, so both are reset before
    // the replay.
    ResetProgramState();
    ResetGraphics();
    try {
        // Running out of keys is the expected end and leaves the game waiting for input, as it was
        // at the checkpoint. ProgramEnded is a fault, because the session's game was still asking
        // for input there.
        RunProgram();
    } catch (const ProgramEnded&) {
        UseBackend(nullptr);
        return "the store's game ended";
    } catch (const KeysRanOut&) {
    }
    UseBackend(nullptr);
    if (std::memcmp(Graphics().Pixels, point.Screen->Pixels, sizeof point.Screen->Pixels) != 0)
        return "the screen differs from the store's game replayed";
    if (!SameSettings(Graphics(), *point.Screen))
        return "the drawing settings differ from the store's game replayed";
    if (std::memcmp(&State, point.Game.get(), sizeof State) != 0) {
        const auto* a = reinterpret_cast<const uint8_t*>(&State);
        const auto* b = reinterpret_cast<const uint8_t*>(point.Game.get());
        // The search needs no bound: memcmp has already found that some byte differs.
        size_t at = 0;
        while (a[at] == b[at]) ++at;
        return "the game's state differs from the store's game replayed, from byte " +
               std::to_string(at) + " of " + std::to_string(sizeof State);
    }
    return "";
}

}  // namespace

SessionInputs SessionInputsFromBytes(const uint8_t* data, size_t size) {
    SessionInputs inputs;
    const uint8_t moves[] = {Up, Down, Left, Right};
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b < 64) {
            // Files run fastest: byte 12 gives file 1 + 12 % 8 = 5 and rank 1 + 12 / 8 = 2, a
            // click on e2, and byte 28 one on e4.
            inputs.push_back(ClickOn(1 + b % 8, 1 + b / 8));
        } else if (b < 68) {
            inputs.push_back(PlayerInput::Key(0));
            inputs.push_back(PlayerInput::Key(moves[b - 64]));
        } else if (b < 72) {
            inputs.push_back(PlayerInput::Key(Enter));
        } else if (b < 80) {
            inputs.push_back(PlayerInput::TakeBack());
        } else if (b == 80) {
            inputs.push_back(PlayerInput::NewGame());
        } else if (b != Esc) {  // Esc would end the program
            inputs.push_back(PlayerInput::Key(b));
        }
    }
    return inputs;
}

namespace {

// PlaySession plays on from `played` (the inputs given so far) until `count`
// inputs were given, through a session keeping the game in `store`, first
// replaying what it holds when `readBack`; the checkpoints are added.
void PlaySession(const InputPlan& plan, size_t count, bool readBack, MemoryStore& store,
                 SessionInputs& played, SessionCheckStats& stats,
                 std::vector<Checkpoint>& checkpoints) {
    CheckingMachine machine(plan, count, played, store, stats);
    QuietFront front;
    Session session(machine, front);
    if (readBack) {
        std::vector<PlayerInput> inputs;
        KeyScriptError error;
        // A text that does not parse is not replayed here; Replayed reports it if a checkpoint
        // holds it.
        if (ParseKeyScript(store.Text(), inputs, error)) session.Replay(std::move(inputs));
    }
    session.Keep(&store);
    machine.TellEndTo(&session.Log());
    session.Use();
    PlayFromStartUp();
    for (Checkpoint& point : machine.Checkpoints()) checkpoints.push_back(std::move(point));
}

}  // namespace

std::string CheckSessionGame(const InputPlan& plan, SessionInputs& played,
                             SessionCheckStats& stats) {
    played.clear();
    const size_t count = plan.Given != nullptr ? plan.Given->size() : plan.Count;
    MemoryStore store;
    std::vector<Checkpoint> checkpoints;
    if (plan.ReadBack) {
        // Of 90 inputs the first session gets about 30 and the second the rest. A count below 3
        // gives the first none, so it only notes its end.
        PlaySession(plan, count / 3, false, store, played, stats, checkpoints);
        store.ReadBack(store.Text());
        PlaySession(plan, count, true, store, played, stats, checkpoints);
    } else {
        PlaySession(plan, count, false, store, played, stats, checkpoints);
    }
    for (const Checkpoint& point : checkpoints) {
        stats.DeepestMoves = std::max<long long>(stats.DeepestMoves, point.Game->MoveNumber);
        const std::string fault = Replayed(point);
        if (!fault.empty()) return "after input " + std::to_string(point.Input) + ": " + fault;
    }
    return "";
}

std::string FormatSessionScript(const SessionInputs& inputs) {
    std::string script;
    for (const PlayerInput& input : inputs) {
        switch (input.What) {
            case PlayerInput::Kind::Key:
                script += std::to_string(input.Code) + "\n";
                break;
            case PlayerInput::Kind::Click:
                // Works back from the pixel to the square: X 30 to 69 gives a, since (30 + 10) /
                // 40 - 1 = 0, and 70 starts b. Y grows down the screen, so it is subtracted: 449
                // gives 40 / 40 = rank 1, and 409 gives rank 2.
                script += "click " + std::string(1, char('a' + (input.X + 10) / 40 - 1)) +
                          std::to_string((489 - input.Y) / 40) + "\n";
                break;
            case PlayerInput::Kind::TakeBack:
                script += "takeback\n";
                break;
            case PlayerInput::Kind::NewGame:
                // A # line is a comment in a recording, so the new game shows to a person reading
                // the script but is no input in it.
                script += "# new game (F2)\n";
                break;
            case PlayerInput::Kind::Review:  // none is given
                break;
        }
    }
    return script;
}
