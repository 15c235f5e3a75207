// The panel's news, from the texts the game draws: each case draws the real
// panel (its labels as start-up draws them), then its texts, and takes the
// news at each wait.
#include "app/common/panel_news.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "screen/layout.h"
#include "support/headless_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Step: a text drawn (Text set), or the news taken when the game waits
// (Text nullptr: Said is what a listener hears then), or a new game (F2).
struct Step {
    int X = 0, Y = 0, Colour = 0;
    const char* Text = nullptr;
    Lines Said = {};
    bool NewGame = false;
};

Step Drawn(int x, int y, int colour, const char* text) {
    return {x, y, colour, text};
}
Step Heard(Lines said) {
    return {0, 0, 0, nullptr, std::move(said)};
}
Step Message(const PanelMessage& message, int colour = Green) {
    return Drawn(message.X, MessageRowY, colour, message.Text);
}

// Panel: the news of the texts drawn, as a session keeps it.
class Panel : public GameObserver {
  public:
    void TextDrawn(int x, int y, int colour, int, const char* text) override {
        News.TextDrawn(x, y, colour, text);
    }
    PanelNews News;
};

class PanelNewsTest : public HeadlessTest {};

TEST_F(PanelNewsTest, SaysWhatThePanelShowsWhenTheGameWaits) {
    const struct {
        const char* Name;
        std::vector<Step> Steps;
    } cases[] = {
        {"the labels alone are no news", {Heard({})}},
        {"a field is said with its label, the message last",
         {Message(ChoosePieceMessage), Drawn(480, 207, White, "1.  E2-E4"),
          Heard({"White: 1.  E2-E4", "Choose a Piece"})}},
        {"a text below its label's height is the label's (Perfect Move)",
         {Drawn(545, 323, LightRed, " E7-E5"), Heard({"Perfect Move: E7-E5"})}},
        {"the last of a row's texts before the wait is said, once",
         {Drawn(520, 267, LightRed, "0.35"), Drawn(520, 267, LightRed, "1.20"),
          Heard({"Value: 1.20"}), Heard({})}},
        {"an erasure is no news, nor the text drawn again",
         {Message(ChoosePieceMessage), Heard({"Choose a Piece"}),
          Message(ChoosePieceMessage, Black), Message(ChoosePieceMessage), Heard({})}},
        {"a message erased and another drawn",
         {Message(ChoosePieceMessage), Heard({"Choose a Piece"}),
          Message(ChoosePieceMessage, Black), Message(ChooseFieldMessage, Yellow),
          Heard({"Choose a Field to Go"})}},
        {"the title, the board's labels and the expected line are not the panel's news",
         {Drawn(155, 35, White, "TORVEL 1.0"), Drawn(360, 135, Blue, "8"),
          Drawn(PanelLeft - 1, 207, White, "x"), Drawn(415, 375, White, "1.    ..."),
          Drawn(520, 375, White, "E2-E4"), Heard({})}},
        {"after a new game the panel is said anew",
         {Message(ChoosePieceMessage), Drawn(480, 238, Blue, "1. E7-E5"),
          Heard({"Black: 1. E7-E5", "Choose a Piece"}), Step{.NewGame = true},
          Message(ChoosePieceMessage), Drawn(480, 238, Blue, "1. E7-E5"),
          Heard({"Black: 1. E7-E5", "Choose a Piece"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Panel panel;
        UseBackend(&backend, &panel);
        auto drawPanel = [&] {
            ResetGraphics();
            StartScreen();
        };
        drawPanel();
        for (const Step& step : c.Steps) {
            if (step.NewGame) {
                panel.News.NewGame();
                drawPanel();
            } else if (step.Text != nullptr) {
                panel.News.TextDrawn(step.X, step.Y, step.Colour, step.Text);
            } else {
                Lines said;
                panel.News.TakeNews([&](const char* line) { said.emplace_back(line); });
                EXPECT_EQ(said, step.Said);
            }
        }
    }
}

}  // namespace
