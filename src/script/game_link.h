// A game as a link: the White moves of a game as it stands, in the fragment
// of a link to the page (the part after '#', which a browser never sends to
// the server). The computer's answers follow from White's moves, so they
// are all a link holds: a 40-move game is about 85 characters.
//
// The form: the version digit '1', then the moves in base64url (RFC 4648's
// URL alphabet, no padding): each move twelve bits, the origin square then
// the destination (square = 8 * (rank - 1) + file - 1), most significant bit
// first, the last byte filled with zero bits, then a CRC-16 (CCITT,
// 0x1021 from 0xFFFF) of those bytes, so that a link cut or changed is told
// from one made here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A move from one square to another, files and ranks 1..8.
struct SquareMove {
    int8_t FromX, FromY, ToX, ToY;
    bool operator==(const SquareMove&) const = default;
};

// The version of the link's form that this program writes and reads.
constexpr char GameLinkVersion = '1';

// GameLinkFragment: the fragment of a link holding `moves` (without '#').
std::string GameLinkFragment(const std::vector<SquareMove>& moves);

// ReadGameLinkFragment reads a fragment made by GameLinkFragment (with or
// without its '#'); false with `problem` in a player's words when it is cut,
// changed or of a newer form.
bool ReadGameLinkFragment(std::string_view fragment, std::vector<SquareMove>& moves,
                          std::string& problem);

// GameLinkScript: the key script that plays the moves from start-up, a click
// on each origin and destination ("click e2 click e4"), one move a line.
std::string GameLinkScript(const std::vector<SquareMove>& moves);
