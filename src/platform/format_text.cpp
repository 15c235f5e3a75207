// The program's snprintf. Reals are written from their exact binary value,
// rounded to the nearest text with ties to even, as the C libraries do.
#include "platform/format_text.h"

#include <cstdint>
#include <cstring>

namespace {

// Real multiplies a part below 2^53 by a scale of at most 10^17, which is below 2^57, so the
// product stays below 2^110.
__extension__ typedef unsigned __int128 Wide;

// Ten to this power still fits 64 bits, which lets Real narrow its decimals to uint64_t. It also
// fixes the room kept behind the point in Real's buffer.
constexpr int MaxPrecision = 17;

// Sink: what is written, cut to the room there is; `length` counts it all.
struct Sink {
    char* out;
    size_t size;
    size_t length = 0;

    void Put(char c) {
        // The last byte is left for the NUL. Adding to `length`, not subtracting from `size`,
        // keeps a size of 0 from wrapping round and letting writes through.
        if (length + 1 < size) out[length] = c;
        ++length;
    }
    void Put(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i) Put(text[i]);
    }
    // A negative count writes nothing, so Field can pass its padding unchecked.
    void Repeat(char c, int n) {
        for (int i = 0; i < n; ++i) Put(c);
    }
};

struct Spec {
    bool left = false, zero = false, plus = false, space = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%d" of 0 gives "0", "%.0d" gives no
    // digit.
    int precision = -1;
};

// Field writes sign, then body (digits), padded to the spec's width: with
// zeros between them when asked for and allowed, else with blanks.
void Field(Sink& sink, const Spec& spec, const char* sign, const char* body, size_t bodyLength,
           bool zeroAllowed) {
    const size_t signLength = std::strlen(sign);
    // Negative when the text is wider than the field; the text is then written whole, without
    // padding.
    const int pad = spec.width - static_cast<int>(signLength + bodyLength);
    const bool zeros = spec.zero && !spec.left && zeroAllowed;
    if (!spec.left && !zeros) sink.Repeat(' ', pad);
    // Blanks come before the sign and zeros after it: -5 is "   -5" under "%5d" but "-0005" under
    // "%05d".
    sink.Put(sign, signLength);
    if (zeros) sink.Repeat('0', pad);
    sink.Put(body, bodyLength);
    if (spec.left) sink.Repeat(' ', pad);
}

// Digits writes `value` in `base` at the end of `end`, returning its start.
char* Digits(unsigned long long value, unsigned base, bool upper, char* end) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The test comes last so that 0 still gives one digit.
    do {
        *--end = digits[value % base];
        value /= base;
    } while (value != 0);
    return end;
}

const char* SignOf(bool negative, const Spec& spec) {
    return negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
}

void Integer(Sink& sink, const Spec& spec, char conversion, const FormatValue& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (conversion == 'd' || conversion == 'i') {
        if (value.What == FormatValue::Kind::Signed) {
            negative = value.Signed < 0;
            // Negated as unsigned, because the smallest long long has no positive counterpart and
            // negating it as signed would overflow.
            magnitude = negative ? 0 - static_cast<unsigned long long>(value.Signed)
                                 : static_cast<unsigned long long>(value.Signed);
        } else {
            magnitude = value.Unsigned;
        }
    } else if (value.What == FormatValue::Kind::Signed) {
        // An int's bits as an unsigned int, as printf reads a negative one.
        magnitude = value.Signed < 0 && value.Signed >= INT32_MIN
                        ? static_cast<uint32_t>(value.Signed)
                        : static_cast<unsigned long long>(value.Signed);
    } else {
        magnitude = value.Unsigned;
    }
    // The largest 64-bit value takes 20 decimal digits; the digits are built backwards from the
    // buffer's end.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    const unsigned base = conversion == 'x' || conversion == 'X' ? 16 : 10;
    char* start = Digits(magnitude, base, conversion == 'X', end);
    // A precision is the least number of digits, and turns the 0 flag off.
    while (spec.precision > end - start && start > buffer) *--start = '0';
    // Zero with precision 0 has no digits, yet its sign and width still count: "%+.0d" gives "+".
    if (spec.precision == 0 && magnitude == 0) start = end;
    const bool signed_ = conversion == 'd' || conversion == 'i';
    Field(sink, spec, signed_ ? SignOf(negative, spec) : "", start,
          static_cast<size_t>(end - start), spec.precision < 0);
}

// WholeDigits writes the decimal digits of the integer m * 2^e (e >= 0) at
// the end of `end`: a number of up to 309 digits, in limbs of nine digits.
char* WholeDigits(uint64_t m, int e, char* end) {
    constexpr uint32_t Limb = 1000000000;
    // The lowest limb comes first. 36 limbs hold 324 digits, enough for the largest double.
    uint32_t limbs[36] = {static_cast<uint32_t>(m % Limb), static_cast<uint32_t>(m / Limb % Limb),
                          static_cast<uint32_t>(m / Limb / Limb)};
    int used = 3;
    while (e > 0) {
        // A limb is below 2^30, so shifted by at most 32 bits and with the carry added it still
        // fits 64 bits.
        const int step = e < 32 ? e : 32;
        e -= step;
        uint64_t carry = 0;
        for (int i = 0; i < used; ++i) {
            const uint64_t v = (static_cast<uint64_t>(limbs[i]) << step) + carry;
            limbs[i] = static_cast<uint32_t>(v % Limb);
            carry = v / Limb;
        }
        // The carry can need two limbs: 4294967295 becomes 294967295 and then 4.
        while (carry != 0) {
            limbs[used++] = static_cast<uint32_t>(carry % Limb);
            carry /= Limb;
        }
    }
    while (used > 1 && limbs[used - 1] == 0) --used;
    for (int i = 0; i < used; ++i) {
        char* start = Digits(limbs[i], 10, false, end);
        // Each limb but the highest stands for exactly nine digits: 1000000005 is held as 5 and 1,
        // and the 5 must be written as 000000005.
        if (i < used - 1) {
            while (end - start < 9) *--start = '0';
        }
        end = start;
    }
    return end;
}

void Real(Sink& sink, const Spec& spec, double value) {
    const int precision = spec.precision < 0              ? 6
                          : spec.precision > MaxPrecision ? MaxPrecision
                                                          : spec.precision;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The sign comes from the bit, not from a comparison with 0, so -0.0 keeps its minus, as does
    // a small negative value that rounds to zero.
    const char* sign = SignOf((bits >> 63) != 0, spec);
    const int exponent = static_cast<int>(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        Field(sink, spec, sign, fraction != 0 ? "nan" : "inf", 3, false);
        return;
    }
    // The value is m * 2^e exactly.
    const uint64_t m = exponent == 0 ? fraction : fraction | uint64_t{1} << 52;
    // Exponent 0 marks the subnormals, which have no implied top bit and share the scale of
    // exponent 1. For 1.0 the exponent is 1023, giving m = 2^52 and e = -52.
    const int e = exponent == 0 ? -1074 : exponent - 1075;

    char buffer[360];
    char* const point = buffer + sizeof buffer - MaxPrecision - 1;  // the whole part ends here
    char* start;
    Wide decimals = 0;  // the decimals, as an integer of `precision` digits
    // With e >= 0 the value is a whole number, so `decimals` stays 0 and nothing is rounded.
    if (e >= 0) {
        start = WholeDigits(m, e, point);
    } else {
        const int s = -e;
        // Shifting 64 bits by 64 or more is undefined; since m is below 2^53, the whole part is 0
        // there anyway.
        uint64_t whole = s < 64 ? m >> s : 0;
        const uint64_t part = s < 64 ? m & ((uint64_t{1} << s) - 1) : m;
        Wide scale = 1;
        for (int i = 0; i < precision; ++i) scale *= 10;
        if (s < 128) {  // else the value is far below half the last decimal
            const Wide scaled = Wide{part} * scale;
            decimals = scaled >> s;
            // `rest` is what the cut drops, compared exactly with half a unit of the last digit.
            // For 0.125 under "%.2f", s is 55, decimals is 12 and rest equals half; 12 is even, so
            // the text is "0.12".
            const Wide rest = scaled & ((Wide{1} << s) - 1), half = Wide{1} << (s - 1);
            // The last digit written is the whole part's when there are no decimals.
            const bool odd = ((precision > 0 ? static_cast<uint64_t>(decimals) : whole) & 1) != 0;
            if (rest > half || (rest == half && odd)) ++decimals;
        }
        // 9.999 under "%.2f" rounds 99 up to 100, which equals scale, and becomes "10.00". Without
        // decimals scale is 1, so 3.5 carries to "4" in the same way.
        if (decimals == scale) {  // rounded up to the next whole number
            decimals = 0;
            ++whole;
        }
        start = Digits(whole, 10, false, point);
    }
    char* after = point;
    if (precision > 0) {
        *after++ = '.';
        auto rest = static_cast<uint64_t>(decimals);  // below 10^precision
        // Filled from the right over all `precision` places, which keeps leading zeros: decimals 5
        // at precision 2 is written "05".
        for (int i = precision - 1; i >= 0; --i) {
            after[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        after += precision;
    }
    Field(sink, spec, sign, start, static_cast<size_t>(after - start), true);
}

}  // namespace

int FormatValues(char* out, size_t size, const char* format, const FormatValue* values,
                 size_t count) {
    Sink sink{out, size};
    size_t next = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            sink.Put(*f);
            continue;
        }
        ++f;
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is taken here, so the width starts
        // at the first other digit.
        for (;; ++f) {
            if (*f == '-') {
                spec.left = true;
            } else if (*f == '0') {
                spec.zero = true;
            } else if (*f == '+') {
                spec.plus = true;
            } else if (*f == ' ') {
                spec.space = true;
            } else {
                break;
            }
        }
        for (; *f >= '0' && *f <= '9'; ++f) spec.width = spec.width * 10 + (*f - '0');
        if (*f == '.') {
            // A point without digits means precision 0, so "%.f" acts as "%.0f".
            spec.precision = 0;
            for (++f; *f >= '0' && *f <= '9'; ++f)
                spec.precision = spec.precision * 10 + (*f - '0');
        }
        // The z is only skipped, since each FormatValue already carries its full 64-bit value and
        // kind.
        if (*f == 'z') ++f;
        const char conversion = *f;
        // A format ending inside a conversion stops here; going on would step `f` past the NUL.
        if (conversion == '\0') break;
        if (conversion == '%') {
            sink.Put('%');
            continue;
        }
        if (next == count) continue;
        // The value is used up even if its kind does not suit the conversion, so later conversions
        // keep their own values.
        const FormatValue& value = values[next++];
        switch (conversion) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
                if (value.What == FormatValue::Kind::Signed ||
                    value.What == FormatValue::Kind::Unsigned) {
                    Integer(sink, spec, conversion, value);
                }
                break;
            case 'c':
                if (value.What == FormatValue::Kind::Signed ||
                    value.What == FormatValue::Kind::Unsigned) {
                    const char c = static_cast<char>(value.What == FormatValue::Kind::Signed
                                                         ? value.Signed
                                                         : static_cast<long long>(value.Unsigned));
                    Field(sink, spec, "", &c, 1, false);
                }
                break;
            case 'f':
                if (value.What == FormatValue::Kind::Real) {
                    Real(sink, spec, value.Real);
                } else if (value.What == FormatValue::Kind::Signed) {
                    Real(sink, spec, static_cast<double>(value.Signed));
                } else if (value.What == FormatValue::Kind::Unsigned) {
                    Real(sink, spec, static_cast<double>(value.Unsigned));
                }
                break;
            case 's':
                if (value.What == FormatValue::Kind::Text) {
                    const char* text = value.Text != nullptr ? value.Text : "(null)";
                    size_t length = 0;
                    while (text[length] != '\0' &&
                           (spec.precision < 0 || length < static_cast<size_t>(spec.precision))) {
                        ++length;
                    }
                    Field(sink, spec, "", text, length, false);
                }
                break;
            default:
                break;
        }
    }
    // The NUL follows the text, or takes the last byte when the text was cut: length 12 in size 8
    // puts it at out[7].
    if (size > 0) out[sink.length < size ? sink.length : size - 1] = '\0';
    return static_cast<int>(sink.length);
}
