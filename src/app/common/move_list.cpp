// The list of a game's moves.
#include "app/common/move_list.h"

#include <cstdlib>

#include "screen/layout.h"

namespace {

constexpr int LabelX = 405;  // the labels, left of the move lines

// MoveOf: the move of a numbered move line ("3. BF1-B5": "BF1-B5"), and its
// number ("3. "). The pawn's letter is a blank, so the move may start with
// blanks after the point.
std::string MoveOf(const std::string& line, std::string* number = nullptr) {
    const size_t point = line.find('.');
    if (point == std::string::npos) return line;
    if (number != nullptr) *number = line.substr(0, point + 1) + " ";
    size_t from = point + 1;
    while (from < line.size() && line[from] == ' ') ++from;
    return line.substr(from);
}

}  // namespace

std::vector<std::string> MoveList(const std::vector<DrawnText>& texts) {
    std::vector<std::string> lines;
    bool blackDrawn = true;  // the last pair has its Black move
    for (const DrawnText& text : texts) {
        if (text.X == LabelX && text.Y == WhiteLineY && text.Text == WhiteLabel) {
            lines.clear();  // the panel drawn at start-up
            continue;
        }
        if (text.X != MoveLineX || text.Colour == 0) continue;
        if (text.Y == WhiteLineY) {
            std::string number;
            const std::string move = MoveOf(text.Text, &number);
            const size_t pair = std::strtoul(text.Text.c_str(), nullptr, 10);
            if (text.Text.empty() || pair == 0) {
                lines.clear();
                blackDrawn = true;
                continue;
            }
            if (lines.size() >= pair) lines.resize(pair - 1);
            lines.push_back(number + move);
            blackDrawn = false;
        } else if (text.Y == BlackLineY && !text.Text.empty() && !blackDrawn && !lines.empty()) {
            lines.back() += " " + MoveOf(text.Text);
            blackDrawn = true;
        }
    }
    return lines;
}
