// The page's view of the game's record.
#include "app/web/record_view.h"

#include <string>

#include "app/common/game_pgn.h"
#include "app/common/move_notation.h"
#include "app/web/page_session.h"
#include "backends/web/web_page.h"
#include "platform/format_text.h"

// Answers the page's questions about the current game, looking the record up afresh on each call.
// Counts are returned directly; texts go out through TorvelPageAnswer, once per call, and are
// empty when there is no record.
int TorvelRecordMoves() {
    const GameRecord* record = CurrentRecord();
    return record != nullptr ? static_cast<int>(record->Moves()) : 0;
}

int TorvelRecordUntouched() {
    GameRecord* record = CurrentRecord();
    return record != nullptr ? static_cast<int>(record->TakeUntouched()) : 0;
}

void TorvelRecordList(int from) {
    const GameRecord* record = CurrentRecord();
    std::string lines;
    // A negative `from` starts at pair 0, and one past the end gives an empty text.
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from);
         record != nullptr && i < record->Moves(); ++i) {
        lines += SanPairLine(*record, i) + "\t" + PairWords(*record, i) + "\n";
    }
    TorvelPageAnswer(lines.c_str());
}

void TorvelRecordPgn(int year, int month, int day) {
    const GameRecord* record = CurrentRecord();
    if (record == nullptr) return TorvelPageAnswer("");
    // PGN's form for an unknown date, kept unless all three numbers are in range: 2024, 3, 7 gives
    // "2024.03.07", month 13 leaves the question marks.
    char date[32] = "????.??.??";
    if (year >= 1000 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        FormatText(date, sizeof date, "%d.%02d.%02d", year, month, day);
    }
    TorvelPageAnswer(GamePgn(*record, date).c_str());
}

void TorvelRecordFen() {
    const GameRecord* record = CurrentRecord();
    TorvelPageAnswer(record != nullptr ? PositionFen(*record).c_str() : "");
}
