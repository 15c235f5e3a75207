// The panel's news.
#include "app/common/panel_news.h"

#include <cstring>

#include "platform/format_text.h"
#include "screen/layout.h"

namespace {

constexpr int Background = 0;

// The fields said; the title's row (the messages) is said too.
constexpr const char* SaidLabels[] = {WhiteLabel, BlackLabel, ValueLabel, ExpValueLabel,
                                      PerfectMoveLabel};

// CopyTrimmed copies `text` without the blanks around it, cut to fit.
void CopyTrimmed(char (&out)[PanelNews::TextSize], const char* text) {
    while (*text == ' ') ++text;
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    if (length >= sizeof out) length = sizeof out - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

bool IsSaid(const char* label) {
    for (const char* said : SaidLabels) {
        if (std::strcmp(label, said) == 0) return true;
    }
    return false;
}

}  // namespace

PanelNews::Row* PanelNews::RowAt(int y) {
    Row* found = nullptr;
    for (int i = 0; i < count_ && rows_[i].Y <= y; ++i) found = &rows_[i];
    return found;
}

void PanelNews::TextDrawn(int x, int y, int colour, const char* drawn) {
    if (x < PanelLeft) return;
    char text[TextSize];
    CopyTrimmed(text, drawn);
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == ':') {
        int at = 0;
        while (at < count_ && rows_[at].Y < y) ++at;
        if (at == count_ || rows_[at].Y != y) {
            if (count_ == MaxRows) return;
            for (int i = count_; i > at; --i) rows_[i] = rows_[i - 1];
            ++count_;
            rows_[at] = Row{y, {}, {}, {}};
        }
        std::memcpy(rows_[at].Label, text, sizeof text);
        return;
    }
    Row* row = RowAt(y);
    if (row == nullptr) return;
    if (colour != Background) {
        std::memcpy(row->Shown, text, sizeof text);
    } else if (std::strcmp(row->Shown, text) == 0) {
        row->Shown[0] = '\0';
    }
}

// NextNews finds the next row from `at` on (the fields, then the title's
// row, the message) that shows something not yet said, and writes its line.
bool PanelNews::NextNews(int& at, char (&line)[LineSize]) {
    for (; at <= count_; ++at) {
        // The title's row, rows_[0], comes last.
        Row* row = at < count_ - 1 ? &rows_[at + 1] : at == count_ - 1 ? &rows_[0] : nullptr;
        if (row == nullptr) return false;
        const bool title = row == &rows_[0];
        if (!title && !IsSaid(row->Label)) continue;
        if (std::strcmp(row->Shown, row->Said) == 0) continue;
        std::memcpy(row->Said, row->Shown, sizeof row->Said);
        if (row->Shown[0] == '\0') continue;
        if (title) {
            FormatText(line, sizeof line, "%s", row->Shown);
        } else {
            FormatText(line, sizeof line, "%s %s", row->Label, row->Shown);
        }
        return true;
    }
    return false;
}
