// The panel's news.
#include "app/common/panel_news.h"

#include <cstring>

#include "app/common/move_notation.h"
#include "platform/format_text.h"
#include "platform/graphics.h"
#include "screen/layout.h"

namespace {

// CopyTrimmed copies `text` without the blanks around it, cut to fit.
void CopyTrimmed(char (&out)[PanelNews::TextSize], const char* text) {
    while (*text == ' ') ++text;
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    if (length >= sizeof out) length = sizeof out - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

constexpr const char* Labels[PanelNews::Fields] = {WhiteLabel,    BlackLabel,       ValueLabel,
                                                   ExpValueLabel, PerfectMoveLabel, nullptr};

}  // namespace

// A message is erased by drawing it again in the background colour.
void PanelNews::TextDrawn(int y, int colour, const char* text) {
    if (y != MessageRowY) return;
    char drawn[TextSize];
    CopyTrimmed(drawn, text);
    if (colour != Black) {
        std::memcpy(message_, drawn, sizeof message_);
    } else if (std::strcmp(message_, drawn) == 0) {
        message_[0] = '\0';
    }
}

void PanelNews::TakenBack() {
    CopyTrimmed(message_, ChoosePieceMessage.Text);
}

// News writes the field's line when what it shows differs from what was last
// said of it; an emptied field is no news.
bool PanelNews::News(const GameRecord& record, int field, char (&line)[LineSize]) {
    char shown[TextSize] = {};
    const size_t moves = record.Moves();
    switch (field) {
        case 0:
        case 1:
            if (moves > 0) {
                const MovePair& pair = record.Pair(moves - 1);
                const RecordedMove& move = field == 0 ? pair.White : pair.Black;
                if (move.Played()) {
                    CopyTrimmed(shown, PanelMoveLine(move, static_cast<int>(moves)).c_str());
                }
            }
            break;
        case 2:
            CopyTrimmed(shown, ShownValueText.Chars);
            break;
        case 3:
            CopyTrimmed(shown, ShownExpValueText.Chars);
            break;
        case 4:
            CopyTrimmed(shown, PerfectMoveText.Chars);
            break;
        default:
            std::memcpy(shown, message_, sizeof shown);
            break;
    }
    char(&said)[TextSize] = said_.Text[field];
    if (std::strcmp(shown, said) == 0) return false;
    std::memcpy(said, shown, sizeof said);
    if (shown[0] == '\0') return false;
    if (Labels[field] == nullptr) {
        FormatText(line, sizeof line, "%s", shown);
    } else {
        FormatText(line, sizeof line, "%s %s", Labels[field], shown);
    }
    return true;
}
