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

#include <cmath>
#include <cstdio>
#include <string>

inline std::string NUMTEXT(double value, int digits = 7) {
    if (digits < 1) digits = 1;
    if (digits > 15) digits = 15;
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    const char* sign = (value < 0) ? "-" : " ";
    double a = std::fabs(value);
    if (a == 0.0) return " 0";

    // Significant digits and decimal exponent after rounding.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
    // buf = "d.ddddde+XX"
    std::string s(buf);
    size_t epos = s.find('e');
    int exp10 = std::atoi(s.c_str() + epos + 1);
    std::string mant;  // significant digits without the point
    for (size_t i = 0; i < epos; ++i)
        if (s[i] != '.') mant += s[i];
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    const int nsig = static_cast<int>(mant.size());

    bool fixed;
    if (exp10 >= 0)
        fixed = exp10 < digits;
    else
        fixed = (-exp10 - 1) + nsig <= digits;

    std::string out = sign;
    if (fixed) {
        if (exp10 >= 0) {
            int intdigits = exp10 + 1;
            std::string m = mant;
            if (static_cast<int>(m.size()) < intdigits) m.append(intdigits - m.size(), '0');
            out += m.substr(0, intdigits);
            if (static_cast<int>(m.size()) > intdigits) {
                out += '.';
                out.append(m, intdigits, std::string::npos);
            }
        } else {
            out += ".";
            out.append(-exp10 - 1, '0');
            out += mant;
        }
    } else {
        out += mant.substr(0, 1);
        if (nsig > 1) {
            out += '.';
            out.append(mant, 1, std::string::npos);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        out += e;
    }
    return out;
}

// Integers as plain digits with the same sign position: 53 -> " 53".
inline std::string NUMTEXT(long value) {
    std::string out(value < 0 ? "" : " ");
    out.append(std::to_string(value));
    return out;
}
inline std::string NUMTEXT(int value) { return NUMTEXT(static_cast<long>(value)); }
// 32-bit floats carry seven significant digits.
inline std::string NUMTEXT(float value) { return NUMTEXT(static_cast<double>(value), 7); }
