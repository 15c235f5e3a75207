// The link's form: twelve bits a move, base64url, a CRC-16.
#include "script/game_link.h"

namespace {

// Position in this string is the six-bit value, so it must stay the inverse of AlphabetValue:
// index 26 is 'a', 52 is '0', and 62 and 63 are '-' and '_'.
const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Gives -1 for a character outside the alphabet, '=' padding included, which makes
// ReadGameLinkFragment refuse the whole link.
int AlphabetValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

uint16_t Crc16(const std::vector<uint8_t>& bytes, size_t count) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

int SquareIndex(int x, int y) {
    return 8 * (y - 1) + x - 1;
}

bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

const char NotAGame[] = "the link holds no game of Torvel's: it was cut or changed";

}  // namespace

// Squares must lie on the board: an index outside 0..63 would spill into the neighbouring bits.
// For e2 to e4 the indexes are 12 and 28, packed as 0x31C, so the bytes are 0x31 and 0xC0 before
// the checksum. No moves at all still give a readable link, "1__8", which is the checksum 0xFFFF
// alone.
std::string GameLinkFragment(const std::vector<SquareMove>& moves) {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int held = 0;  // bits in `bits` not yet written
    for (const SquareMove& move : moves) {
        bits = (bits << 12) | static_cast<uint32_t>(SquareIndex(move.FromX, move.FromY) << 6) |
               static_cast<uint32_t>(SquareIndex(move.ToX, move.ToY));
        held += 12;
        // At most 4 bits stay held between moves, so 16 of the 32 are in use at the peak; older
        // bits shifted off the top have already been written.
        while (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    if (held > 0) bytes.push_back(static_cast<uint8_t>(bits << (8 - held)));
    const uint16_t crc = Crc16(bytes, bytes.size());
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    bytes.push_back(static_cast<uint8_t>(crc));

    std::string text(1, GameLinkVersion);
    uint32_t group = 0;
    int inGroup = 0;
    for (uint8_t byte : bytes) {
        group = (group << 8) | byte;
        inGroup += 8;
        while (inGroup >= 6) {
            inGroup -= 6;
            text += Alphabet[(group >> inGroup) & 63];
        }
    }
    if (inGroup > 0) text += Alphabet[(group << (6 - inGroup)) & 63];
    return text;
}

// Empties `moves` first and again on each refusal, so a caller never sees part of a game;
// `problem` is written only on failure.
bool ReadGameLinkFragment(std::string_view fragment, std::vector<SquareMove>& moves,
                          std::string& problem) {
    moves.clear();
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    if (fragment.empty()) {
        problem = "the link holds no game";
        return false;
    }
    if (fragment.front() != GameLinkVersion) {
        const char first = fragment.front();
        problem = first > GameLinkVersion && first <= '9'
                      ? "the link was made by a newer Torvel; this one reads links of form 1"
                      : NotAGame;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint32_t group = 0;
    int inGroup = 0;
    for (char c : fragment.substr(1)) {
        const int value = AlphabetValue(c);
        if (value < 0) {
            problem = NotAGame;
            return false;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        inGroup += 6;
        if (inGroup >= 8) {
            inGroup -= 8;
            bytes.push_back(static_cast<uint8_t>(group >> inGroup));
        }
    }
    // What is left past the last byte is the fill of its last character.
    const size_t count = bytes.size() < 2 ? 0 : (8 * (bytes.size() - 2)) / 12;
    // Six bits left over mean a last character that added no byte, which the writer never
    // produces. Fewer must all be zero, as the writer fills them, so altering just the fill is
    // noticed although the checksum doesn't cover it.
    const bool filled = inGroup < 6 && (group & ((1u << inGroup) - 1)) == 0;
    // The size test comes first because the later terms subtract 2 from it. The length test
    // refuses byte counts that no whole number of moves fills: 4 data bytes give count 2, which
    // needs only 3.
    if (bytes.size() < 2 || !filled || (12 * count + 7) / 8 != bytes.size() - 2 ||
        Crc16(bytes, bytes.size() - 2) !=
            ((bytes[bytes.size() - 2] << 8) | bytes[bytes.size() - 1])) {
        problem = NotAGame;
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t bit = 12 * i;
        // Moves alternate between starting on a byte and starting in its middle. Move 0 is the top
        // 12 bits of bytes 0 and 1, move 1 the low 12 bits of bytes 1 and 2.
        const uint32_t pair = (static_cast<uint32_t>(bytes[bit / 8]) << 8) | bytes[bit / 8 + 1];
        const uint32_t value = (bit % 8 == 0) ? pair >> 4 : pair & 0xFFF;
        const int from = static_cast<int>(value >> 6), to = static_cast<int>(value & 63);
        // A matching checksum doesn't prove the content is a move, so a square paired with itself
        // is refused here; whether a move is legal isn't checked.
        if (from == to) {
            problem = NotAGame;
            moves.clear();
            return false;
        }
        moves.push_back({static_cast<int8_t>(from % 8 + 1), static_cast<int8_t>(from / 8 + 1),
                         static_cast<int8_t>(to % 8 + 1), static_cast<int8_t>(to / 8 + 1)});
    }
    // A fill of the last move's byte that is not zero: a link changed.
    if (count % 2 == 1 && (bytes[bytes.size() - 3] & 0x0F) != 0) {
        problem = NotAGame;
        moves.clear();
        return false;
    }
    return true;
}

std::string GameLinkScript(const std::vector<SquareMove>& moves) {
    std::string script;
    for (const SquareMove& move : moves) {
        // Moves off the board are left out, so what is written stays within the squares a1 .. h8
        // that KeyScriptReader accepts.
        if (!OnBoard(move.FromX, move.FromY) || !OnBoard(move.ToX, move.ToY)) continue;
        script += "click ";
        script += static_cast<char>('a' + move.FromX - 1);
        script += static_cast<char>('0' + move.FromY);
        script += " click ";
        script += static_cast<char>('a' + move.ToX - 1);
        script += static_cast<char>('0' + move.ToY);
        script += '\n';
    }
    return script;
}
