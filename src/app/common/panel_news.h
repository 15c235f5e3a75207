// PanelNews: what a screen reader is told of the game, read from the texts
// the game draws in its COMMENTS panel (the texts the event log records), so
// that it says what the screen shows and nothing else: the "White:" and
// "Black:" moves, "Value:", "Exp. Value:", "Perfect Move:" and the panel's
// messages ("Choose a Piece", "Illegal Move", ...).
//
// The panel's rows are found from its labels as the game draws them, right
// of the panel's left edge (PanelLeft): a text ending in ':' names the row at
// its height, and a text belongs to the nearest label at or above it. The first label is the
// panel's title: the texts under it, above the first field, are its messages. A text drawn in
// colour 0 (the background) erases one: that is no news. The expected line
// under "Movement:" is left out: the search redraws it for every move it
// weighs, and its first move is the Perfect Move.
//
// The game draws many texts between two of its waits (the search alone
// redraws the values for every better move it finds); what a listener needs
// is what the panel shows when the game next waits, so the news is taken
// then: the rows whose text has changed since, fields first, the message
// last (it tells what to do next).
#pragma once

class PanelNews {
  public:
    static constexpr int MaxRows = 12;
    static constexpr int TextSize = 48;  // the panel's texts are 25 characters at most
    static constexpr int LineSize = 2 * TextSize;

    void TextDrawn(int x, int y, int colour, const char* text);
    // TakeNews calls say(line) for each row that shows something new since
    // the last call ("White: 1.  E2-E4", "Choose a Piece").
    template <typename Say>
    void TakeNews(Say&& say) {
        char line[LineSize];
        for (int i = 0; NextNews(i, line); ++i) say(static_cast<const char*>(line));
    }
    // NewGame forgets the panel: the new game draws it again.
    void NewGame() { count_ = 0; }

  private:
    struct Row {
        int Y;
        char Label[TextSize];  // as drawn, blanks around it left out
        char Shown[TextSize];  // the text shown in the row now
        char Said[TextSize];   // what was last said of it
    };
    Row* RowAt(int y);
    bool NextNews(int& at, char (&line)[LineSize]);

    Row rows_[MaxRows] = {};  // rows_[0 .. count_), in the order of their heights
    int count_ = 0;
};
