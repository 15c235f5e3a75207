// Showing outside input safely on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// PrintableText gives `text` with bytes outside printable ASCII, and the
// backslash, written as \xHH, cut to its first `shown` bytes followed by "...".
std::string PrintableText(std::string_view text, size_t shown);
