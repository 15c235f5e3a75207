// The panel's news, as a session tells it at each wait of a real game on the
// headless machine: what changed since the last wait, fields first, the
// message last, from the record and the state, after a takeback too.
#include "app/common/panel_news.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "support/played_game.h"

namespace {

using Lines = std::vector<std::string>;

// Heard: what a screen reader is told, the waits marked "|".
class Heard : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
    void Say(const char* text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

class Machine : public HeadlessBackend {
  public:
    explicit Machine(Heard& heard) : heard_(heard) {}
    PlayerInput NextInput() override {
        heard_.Lines.emplace_back("|");
        return HeadlessBackend::NextInput();
    }

  private:
    Heard& heard_;
};

// HeardOf plays the script on a session and gives all that was said.
Lines HeardOf(const std::string& script) {
    Heard heard;
    Machine machine(heard);
    Session session(machine, heard);
    machine.SetInputs(ScriptInputs(script));
    session.Use();
    PlayFromStartUp();
    return heard.Lines;
}

// Tail: what was said at the last `waits` waits.
Lines Tail(const Lines& heard, int waits) {
    size_t at = heard.size();
    for (int seen = 0; at > 0; --at) {
        if (heard[at - 1] == "|" && ++seen == waits + 1) break;
    }
    return Lines(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end());
}

const char FirstMove[] = "right right right right enter up up enter";  // e2-e4, e7-e6 answers

TEST(PanelNews, SaysWhatChangedAtEachWait) {
    const struct {
        const char* Name;
        std::string Script;
        int Waits;  // the last waits looked at
        Lines Want;
    } cases[] = {
        {"start-up says the message alone", "", 1, {"Choose a Piece", "|"}},
        {"a piece chosen", "right right right right enter", 1, {"Choose a Field to Go", "|"}},
        {"a cursor move is no news", "right", 1, {"|"}},
        {"a move pair: the lines, the comments, then the message",
         FirstMove,
         1,
         {"White: 1.  E2-E4", "Black: 1.  E7-E6", "Value: -0.30", "Exp. Value: -0.12",
          "Perfect Move: E7-E6", "Choose a Piece", "|"}},
        {"a refusal is said while its tone sounds, then the message",
         "right right right right enter up up up enter",
         1,
         {"Illegal Move", "Choose a Piece", "|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Tail(HeardOf(c.Script), c.Waits), c.Want);
    }
}

// A takeback says the panel as it stands after it: the move before, or
// nothing but the message at start-up, and what it said is not said again.
TEST(PanelNews, ATakebackSaysThePanelAsItThenStands) {
    const std::string second = std::string(FirstMove) + " left down down enter up up enter";
    Lines afterOne = Tail(HeardOf(FirstMove), 1);
    afterOne.erase(afterOne.end() - 2);  // "Choose a Piece": it was said after move 2 too
    EXPECT_EQ(Tail(HeardOf(second + " takeback"), 1), afterOne)
        << "the whole panel of move 1, as after it";
    // Back to start-up: the fields are empty, the message unchanged.
    EXPECT_EQ(Tail(HeardOf(std::string(FirstMove) + " takeback"), 1), Lines{"|"});
}

}  // namespace
