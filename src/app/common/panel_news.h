// PanelNews: what a screen reader is told of the panel when the game waits
// for the player: the moves of its "White:" and "Black:" lines, "Value:",
// "Exp. Value:", "Perfect Move:" and its message ("Choose a Piece", "Choose a
// Field to Go", a refusal while its tone sounds), each when it has changed
// since the screen was last shown, the fields first, the message last (it
// tells what to do next). The fields are taken from the game's record and
// its state, so a takeback says the panel as it stands after it; the
// message is the text last drawn on the message row (MessageRowY).
#pragma once

#include "app/common/game_record.h"

class PanelNews {
  public:
    static constexpr int TextSize = 48;
    static constexpr int LineSize = 2 * TextSize;
    static constexpr int Fields = 6;  // White, Black, the three comments, the message

    // TakeNews calls say(line) for each field that shows something new since
    // the last call ("White: 1.  E2-E4", "Choose a Piece").
    template <typename Say>
    void TakeNews(const GameRecord& record, Say&& say) {
        if (!record.Started()) return;
        char line[LineSize];
        for (int field = 0; field < Fields; ++field) {
            if (News(record, field, line)) say(static_cast<const char*>(line));
        }
    }
    // TextDrawn looks at each text the game draws for the message row's.
    void TextDrawn(int y, int colour, const char* text);
    // TakenBack: the game is back at a wait for a new move, where the
    // message row asks for a piece.
    void TakenBack();
    // NewGame forgets what was said: the new game is said afresh.
    void NewGame() {
        said_ = {};
        message_[0] = '\0';
    }

  private:
    bool News(const GameRecord& record, int field, char (&line)[LineSize]);

    struct Said {
        char Text[Fields][TextSize];
    };
    Said said_{};
    char message_[TextSize] = {};  // shown on the message row
};
