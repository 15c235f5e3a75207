// The notations of a recorded move.
#include "app/common/move_notation.h"

#include "screen/comments.h"

std::string PanelMoveText(const RecordedMove& move) {
    ShortText text;
    BuildMoveText(text, move.Kind, move.FromX, move.FromY, move.ToX, move.ToY, move.Capture);
    return text.Chars;
}

std::string PanelMoveLine(const RecordedMove& move, int number) {
    return std::to_string(number) + (move.Capture ? "." : ". ") + PanelMoveText(move);
}

namespace {

// Unpadded: the move text without the pawn's blank letter.
std::string Unpadded(const RecordedMove& move) {
    std::string text = PanelMoveText(move);
    return text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace

std::string PanelPairLine(const GameRecord& record, size_t index) {
    const MovePair& pair = record.Pair(index);
    std::string line = std::to_string(index + 1) + ". " + Unpadded(pair.White);
    if (pair.Black.Played()) line += " " + Unpadded(pair.Black);
    return line;
}
