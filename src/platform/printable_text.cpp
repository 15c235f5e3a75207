/*
 * Walks the text byte by byte, appending plain characters as they are and sending the others
 * through FormatText.
 */
#include "platform/printable_text.h"

#include "platform/format_text.h"

std::string PrintableText(std::string_view text, size_t shown) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < shown; ++i) {
        // Unsigned, so that byte 0xE9 gives E9 and not FFFFFFE9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            FormatText(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}
