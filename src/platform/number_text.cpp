// Number texts, formatted as C's printf does and cut to the room given.
#include "platform/number_text.h"

#include "platform/format_text.h"

void IntToText(int value, char* out, int size) {
    if (size <= 0) return;
    FormatText(out, static_cast<size_t>(size), "%d", value);
}

void RealToText(double value, char* out, int size) {
    if (size <= 0) return;
    FormatText(out, static_cast<size_t>(size), "%.2f", value);
}
