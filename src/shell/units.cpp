#include "shell/units.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "model/numtext.h"
#include "platform/input.h"
#include "toolkit/editfields.h"

double NUMVAL(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Collect the longest prefix that forms a number, in the C locale's form
    // (a "D" exponent is written as "E" for strtod).
    std::string num;
    if (i < n && (text[i] == '+' || text[i] == '-')) num += text[i++];
    bool digits = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        num += text[i++];
        digits = true;
    }
    if (i < n && text[i] == '.') {
        num += text[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            num += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0.0;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "E";
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        bool expdigits = false;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exp += text[j++];
            expdigits = true;
        }
        if (expdigits) num += exp;  // "1E" alone is the number 1
    }
    const double v = std::strtod(num.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

double SUFFIXSCALE(char suffix) {
    switch (suffix) {
        case 'T':
            return 1E12;
        case 'G':
            return 1E9;
        case 'M':
            return 1E6;
        case 'k':
        case 'K':
            return 1E3;
        case 'c':
            return 1E-2;
        case 'm':
            return 1E-3;
        case 'u':
            return 1E-6;
        case 'p':
            return 1E-9;  // the same factor GETUNITS uses for " p", so shown values read back
        default:
            return 0.0;
    }
}

float SCALEDVALUE(const std::string& text, float previous) {
    std::string s = text.substr(0, text.find('\0'));
    // Fields are kept blank-padded to their width, so a suffix typed into one
    // is followed by blanks; look at the last character the user typed.
    while (!s.empty() && s.back() == ' ') s.pop_back();
    double multiplier = 1.0;
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 'A') {
        const char u = s.back();
        s.pop_back();
        const double scale = SUFFIXSCALE(u);
        if (scale != 0.0)
            multiplier = scale;
        else
            pc::beep();
    }
    const double value = multiplier * NUMVAL(s);
    // A value that a 32-bit float cannot hold is refused like a negative one.
    if (value < 0.0 || value > FLT_MAX) {
        pc::beep();
        return previous;
    }
    return static_cast<float>(value);
}

float TSTFIELD(const int16_t& handle, const float& previous) {
    return SCALEDVALUE(GETEDITFIELD(handle), previous);
}

std::string MYSTR(const float& value, const int16_t& digits, const int16_t& width) {
    std::string t = NUMTEXT(static_cast<double>(value), digits);
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    if (t.size() > w)
        t.resize(w);
    else
        t.append(w - t.size(), ' ');
    return t + '\0';
}

std::string MYISTR(const int16_t& value) {
    std::string t = NUMTEXT(static_cast<int>(value));
    if (t.size() < 10) t.append(10 - t.size(), ' ');
    return t + '\0';
}
