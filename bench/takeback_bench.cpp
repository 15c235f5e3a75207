// A takeback in a long game: the session starts the game over and replays
// its keys quietly up to the wait after the move before. Timed from the
// takeback read to the game's next wait for a key, beside a computer's turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "bench_support.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "screen/layout.h"
#include "soak/game_rules.h"
#include "state/position.h"

namespace {

using Clock = std::chrono::steady_clock;

class NoFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};

PlayerInput ClickOn(int x, int y) {
    return PlayerInput::Click(SquareLeft(x) + SquareSize / 2, SquareTop(y) + SquareSize / 2);
}

// Worth: a rough value of a piece kind, for the choice of White's moves.
int Worth(int kind) {
    constexpr int Values[] = {0, 1, 3, 5, 3, 9, 100};
    return kind >= 1 && kind <= 6 ? Values[kind] : 0;
}

// Choose: White's move that wins the most against what Black can take back
// at once (so that the game lasts), ties broken at random.
RuleMove Choose(const std::vector<RuleMove>& legal, std::mt19937& random) {
    std::vector<RuleMove> best;
    int bestScore = -1000;
    for (const RuleMove& m : legal) {
        PieceTable after;
        std::memcpy(&after, &GamePieces, sizeof after);
        const int gain = m.Capture ? Worth(after[BlackSide][m.CapturedSlot].Kind) : 0;
        ApplyMove(after, WhiteSide, m);
        int loss = 0;
        for (const RuleMove& reply : BlackCandidates(after))
            if (reply.Capture)
                loss = std::max(loss, Worth(after[WhiteSide][reply.CapturedSlot].Kind));
        const int score = gain - loss;
        if (score > bestScore) best.clear(), bestScore = score;
        if (score == bestScore) best.push_back(m);
    }
    return best[random() % best.size()];
}

// Chooser plays White: at each wait a legal move (Choose), as two clicks;
// the inputs given are kept.
class Chooser : public HeadlessBackend {
  public:
    explicit Chooser(int moves) : left_(moves) {}
    PlayerInput NextInput() override {
        if (!pending_.empty()) return Give();
        const auto legal = LegalWhiteMoves(GamePieces);
        if (left_ == 0 || legal.empty()) throw KeysRanOut{};
        const RuleMove m = Choose(legal, random_);
        pending_ = {ClickOn(m.FromX, m.FromY), ClickOn(m.ToX, m.ToY)};
        --left_;
        ++Played;
        return Give();
    }
    std::vector<PlayerInput> Given;
    int Played = 0;

  private:
    PlayerInput Give() {
        const PlayerInput input = pending_.front();
        pending_.erase(pending_.begin());
        Given.push_back(input);
        return input;
    }
    int left_;
    std::vector<PlayerInput> pending_;
    std::mt19937 random_{20261225};
};

// TimedMachine gives the game's inputs, then a takeback, and notes the time
// from the takeback to the next read.
class TimedMachine : public HeadlessBackend {
  public:
    PlayerInput NextInput() override {
        if (KeysLeft() == 0 && !tookBack_) {
            tookBack_ = true;
            Start = Clock::now();
            return PlayerInput::TakeBack();
        }
        if (KeysLeft() == 0) {
            End = Clock::now();
            throw KeysRanOut{};
        }
        return HeadlessBackend::NextInput();
    }
    Clock::time_point Start, End;

  private:
    bool tookBack_ = false;
};

void PlayFromStartUp() {
    ResetProgramState();
    ResetGraphics();
    try {
        RunProgram();
    } catch (const KeysRanOut&) {
    }
    UseBackend(nullptr);
}

// TakeBackInLongGame: the takeback of the last of `range(0)` moves.
void TakeBackInLongGame(benchmark::State& state) {
    Chooser chooser(static_cast<int>(state.range(0)));
    {
        EventLog log(chooser);
        log.Use();
        PlayFromStartUp();
    }
    for (auto _ : state) {
        TimedMachine machine;
        machine.SetInputs(chooser.Given);
        NoFront front;
        Session session(machine, front);
        session.Use();
        PlayFromStartUp();
        state.SetIterationTime(std::chrono::duration<double>(machine.End - machine.Start).count());
    }
    // What one copy of the screen takes, as the session keeps it: runs of a
    // colour value, two bytes each.
    size_t runs = 0;
    const uint8_t* pixel = &Graphics().Pixels[0][0];
    for (size_t i = 0, n = sizeof Graphics().Pixels; i < n; ++runs) {
        size_t count = 1;
        while (i + count < n && count < 255 && pixel[i + count] == pixel[i]) ++count;
        i += count;
    }
    state.SetLabel(std::to_string(chooser.Played) + " moves, a copy of the screen " +
                   std::to_string(2 * runs / 1024) + " KB");
}
BENCHMARK(TakeBackInLongGame)->Apply([](auto* b) {
    WithRange(b)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
});

// ReviewMachine gives the game's inputs, then looks back at each of its
// moves in turn, and notes the longest time from a look back to the next
// read (the screen as it stood then shown).
class ReviewMachine : public HeadlessBackend {
  public:
    explicit ReviewMachine(int moves) : moves_(moves) {}
    PlayerInput NextInput() override {
        if (KeysLeft() > 0) return HeadlessBackend::NextInput();
        const auto now = Clock::now();
        if (next_ > 0) {
            const double seconds = std::chrono::duration<double>(now - start_).count();
            if (seconds > Longest) Longest = seconds, LongestMove = next_ - 1;
        }
        if (next_ == moves_) throw KeysRanOut{};
        start_ = Clock::now();
        return PlayerInput::Review(next_++);
    }
    double Longest = 0;
    int LongestMove = 0;

  private:
    int moves_;
    int next_ = 0;
    Clock::time_point start_;
};

// ReviewLongGame: the longest look back at one of the moves of a game of
// `range(0)` moves, the game as it stands kept to come back to.
void ReviewLongGame(benchmark::State& state) {
    Chooser chooser(static_cast<int>(state.range(0)));
    {
        EventLog log(chooser);
        log.Use();
        PlayFromStartUp();
    }
    int longestMove = 0;
    for (auto _ : state) {
        ReviewMachine machine(chooser.Played);
        machine.SetInputs(chooser.Given);
        NoFront front;
        Session session(machine, front);
        session.Use();
        PlayFromStartUp();
        state.SetIterationTime(machine.Longest);
        longestMove = machine.LongestMove;
    }
    state.SetLabel(std::to_string(chooser.Played) + " moves, the longest at move " +
                   std::to_string(longestMove));
}
BENCHMARK(ReviewLongGame)->Apply([](auto* b) {
    WithRange(b)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);
});

// ReplayLongGame: the whole game of `range(0)` moves replayed quietly from
// start-up, as torvel --continue and the page's reload do, and as a takeback
// would without the copies.
void ReplayLongGame(benchmark::State& state) {
    Chooser chooser(static_cast<int>(state.range(0)));
    {
        EventLog log(chooser);
        log.Use();
        PlayFromStartUp();
    }
    for (auto _ : state) {
        HeadlessBackend machine;
        NoFront front;
        Session session(machine, front);
        session.Replay(chooser.Given);
        session.Use();
        PlayFromStartUp();
    }
    state.SetLabel(std::to_string(chooser.Played) + " moves");
}
BENCHMARK(ReplayLongGame)->Apply([](auto* b) {
    WithRange(b)->Arg(200)->Unit(benchmark::kMillisecond);
});

}  // namespace
