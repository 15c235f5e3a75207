// The page's view of the game's record.
#include "app/web/record_view.h"

#include <string>

#include "app/common/move_notation.h"
#include "app/web/page_session.h"
#include "backends/web/web_page.h"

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
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from);
         record != nullptr && i < record->Moves(); ++i) {
        lines += SanPairLine(*record, i) + "\t" + PairWords(*record, i) + "\n";
    }
    TorvelPageAnswer(lines.c_str());
}
