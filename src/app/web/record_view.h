// RecordView: the page's questions about the game's record, for its list of
// moves: how many pairs there are, how many are as the list last read them,
// and the pairs after those, in standard notation and in words. A text comes
// to the page as the answer to its question (TorvelPageAnswer).
#pragma once

extern "C" {
// The pairs played (the move number).
int TorvelRecordMoves();
// How many pairs have stayed as they were since this was last asked: the
// list need read again only those after them.
int TorvelRecordUntouched();
// The pairs from `from` (counted from 0) on, a line each: the pair in
// standard notation, a tab, the pair in words ("3. Nf3 Bb7<TAB>3. White
// knight g1 to f3, Black bishop c8 to b7").
void TorvelRecordList(int from);
// The game as PGN, dated as the page gives it (its day, as the player's
// calendar has it).
void TorvelRecordPgn(int year, int month, int day);
// The position now as FEN.
void TorvelRecordFen();
}
