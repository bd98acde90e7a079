// The program's one number-to-text conversion, used wherever a number is
// shown, printed or written to a file.
//
//  * a leading blank for non-negative numbers, "-" for negative ones;
//  * the value rounded to `digits` significant digits (7 for 32-bit floats),
//    trailing zeros and a trailing point dropped, so whole values have no point;
//  * magnitudes below 1 without the leading zero (0.09 -> " .09");
//  * exponent form "d.dddE+nn" / "d.dddE-nn" when the fixed form would need
//    more than `digits` digits (1E7 and up for 7 digits, below about 1E-7 for
//    small values).
//
// Examples (7 digits): 53 -> " 53", -35 -> "-35", 0.09 -> " .09", 0 -> " 0",
// 1.5E10 -> " 1.5E+10", 1234567 -> " 1234567", 12345678 -> " 1.234568E+07".
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

// The digits come from std::to_chars in its scientific form with a given
// precision, which rounds the exact binary value as the C library's "%.*e"
// does; the rest is laid out in a fixed buffer, so a number costs one
// string and no formatted printing. A standard library without the
// floating-point to_chars (the browser build's) takes "%.*e" itself.
// Writes "d.ddde+XX" into buf; returns its end, or null when it did not fit.
inline char* NUMTEXT_SCIENTIFIC(char* buf, size_t size, double a, int precision) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const std::to_chars_result r =
        std::to_chars(buf, buf + size, a, std::chars_format::scientific, precision);
    return r.ec == std::errc() ? r.ptr : nullptr;
#else
    const int n = std::snprintf(buf, size, "%.*e", precision, a);
    return n > 0 && static_cast<size_t>(n) < size ? buf + n : nullptr;
#endif
}

inline std::string NUMTEXT(double value, int digits = 7) {
    if (digits < 1) digits = 1;
    if (digits > 15) digits = 15;
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    const double a = std::fabs(value);
    if (a == 0.0) return " 0";

    // Significant digits and decimal exponent after rounding:
    // sci = "d.dddddde+XX" (no point for one digit, three exponent digits
    // beyond 1E+99).
    char sci[32];
    const char* const end = NUMTEXT_SCIENTIFIC(sci, sizeof sci, a, digits - 1);
    if (!end) return " 0";  // cannot happen: 15 digits and an exponent fit
    char mant[16];          // significant digits without the point
    int nsig = 0;
    const char* p = sci;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') mant[nsig++] = *p;
    int exp10 = 0;
    for (const char* q = p + 2; q < end; ++q) exp10 = exp10 * 10 + (*q - '0');
    if (p + 1 < end && p[1] == '-') exp10 = -exp10;
    while (nsig > 1 && mant[nsig - 1] == '0') --nsig;

    bool fixed;
    if (exp10 >= 0)
        fixed = exp10 < digits;
    else
        fixed = (-exp10 - 1) + nsig <= digits;

    char out[48];  // at most sign, 15 digits, point, 15 digits
    int n = 0;
    out[n++] = value < 0 ? '-' : ' ';
    if (fixed) {
        if (exp10 >= 0) {
            const int intdigits = exp10 + 1;
            for (int i = 0; i < intdigits; ++i) out[n++] = i < nsig ? mant[i] : '0';
            if (nsig > intdigits) {
                out[n++] = '.';
                for (int i = intdigits; i < nsig; ++i) out[n++] = mant[i];
            }
        } else {
            out[n++] = '.';
            for (int i = 0; i < -exp10 - 1; ++i) out[n++] = '0';
            for (int i = 0; i < nsig; ++i) out[n++] = mant[i];
        }
    } else {
        out[n++] = mant[0];
        if (nsig > 1) {
            out[n++] = '.';
            for (int i = 1; i < nsig; ++i) out[n++] = mant[i];
        }
        out[n++] = 'E';
        out[n++] = exp10 < 0 ? '-' : '+';
        const int e = exp10 < 0 ? -exp10 : exp10;  // at most 324
        if (e >= 100) out[n++] = static_cast<char>('0' + e / 100);
        out[n++] = static_cast<char>('0' + e / 10 % 10);
        out[n++] = static_cast<char>('0' + e % 10);
    }
    return std::string(out, static_cast<size_t>(n));
}

// Integers as plain digits with the same sign position: 53 -> " 53".
inline std::string NUMTEXT(long value) {
    char out[24];  // a blank and at most 20 characters of digits and sign
    out[0] = ' ';
    char* const from = value < 0 ? out : out + 1;
    const std::to_chars_result r = std::to_chars(from, out + sizeof out, value);
    return std::string(out, r.ptr);
}
inline std::string NUMTEXT(int value) {
    return NUMTEXT(static_cast<long>(value));
}
// 32-bit floats carry seven significant digits.
inline std::string NUMTEXT(float value) {
    return NUMTEXT(static_cast<double>(value), 7);
}
