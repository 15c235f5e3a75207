// Texts formatted as C's snprintf formats them, for the conversions this
// program writes: %d %i %u %x %X %c %s %f and %%, with the flags - 0 + and
// space, a width, a precision (digits of %f, at most 17; characters of %s)
// and the length z. It is the program's own so that the page's WebAssembly
// carries no C library printf, most of whose code is conversions never used.
//
// A value of another kind than its conversion asks for is formatted as the
// conversion's kind where that is plain (an integer for %f, a %d of a size),
// and as nothing otherwise (a number for %s); a conversion without a value
// writes nothing.
#pragma once

#include <concepts>
#include <cstddef>

// FormatValue: one value handed to FormatText.
struct FormatValue {
    enum class Kind { Signed, Unsigned, Real, Text };
    Kind What;
    union {
        long long Signed;
        unsigned long long Unsigned;
        double Real;
        const char* Text;
    };

    template <std::integral T>
    FormatValue(T value) {  // NOLINT: converts as printf's arguments convert
        if constexpr (std::signed_integral<T>) {
            What = Kind::Signed;
            Signed = value;
        } else {
            What = Kind::Unsigned;
            Unsigned = value;
        }
    }
    FormatValue(double value) : What(Kind::Real), Real(value) {}       // NOLINT
    FormatValue(const char* value) : What(Kind::Text), Text(value) {}  // NOLINT
};

// FormatValues writes `format` with `values` into `out`, as snprintf: at
// most `size` - 1 characters and a NUL (nothing when `size` is 0); it
// returns the length of the whole text, cut or not.
int FormatValues(char* out, size_t size, const char* format, const FormatValue* values,
                 size_t count);

template <typename... Values>
int FormatText(char* out, size_t size, const char* format, const Values&... values) {
    const FormatValue list[sizeof...(values) + 1] = {FormatValue(values)..., FormatValue(0)};
    return FormatValues(out, size, format, list, sizeof...(values));
}
