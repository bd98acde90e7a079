// The one number form: the examples of its description, and the same text
// as the form built on the C library's "%.*e" for millions of values across
// every magnitude (32-bit floats, 64-bit values, every digit count), with
// the values where rounding changes the digits or the layout.
#include "model/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The form as first written, through snprintf, kept as the reference.
std::string reference(double value, int digits = 7) {
    // Counts outside 1 to 15 act as the nearest limit, so -1 gives one digit and 17 gives fifteen.
    if (digits < 1) digits = 1;
    if (digits > 15) digits = 15;
    // NaN and infinity must leave before snprintf, because their text holds no exponent part for
    // the parsing below. A NaN gets a leading space whatever its sign bit.
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    // Negative zero is not less than zero, so it takes the space and both zeros read " 0".
    const char* sign = (value < 0) ? "-" : " ";
    double a = std::fabs(value);
    if (a == 0.0) return " 0";
    char buf[64];
    // One digit before the point and digits - 1 after it make `digits` significant ones. Rounding
    // happens here, so the exponent already includes a carry: 9999999.5 at seven digits prints as
    // 1.000000e+07.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
    std::string s(buf);
    size_t epos = s.find('e');
    int exp10 = std::atoi(s.c_str() + epos + 1);
    std::string mant;
    // The mantissa becomes a bare run of digits without its point or trailing zeros, keeping at
    // least one digit: "1.500000" turns into "15".
    for (size_t i = 0; i < epos; ++i)
        if (s[i] != '.') mant += s[i];
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    const int nsig = static_cast<int>(mant.size());
    // Fixed layout is used when the digits fit in `digits` places. Below 1, the zeros after the
    // point count as well: at seven digits 1E-7 needs 6 + 1 = 7 and stays fixed, while 1.5E-7
    // needs 6 + 2 = 8 and takes an exponent.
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
            // Stripped zeros that belong to the integer part are put back: 1E6 has mantissa "1"
            // and exponent 6, so six zeros are appended.
            if (static_cast<int>(m.size()) < intdigits) m.append(intdigits - m.size(), '0');
            out += m.substr(0, intdigits);
            // The point appears only if digits remain after the integer part, so 53 has none.
            if (static_cast<int>(m.size()) > intdigits) {
                out += '.';
                out.append(m, intdigits, std::string::npos);
            }
        } else {
            // No zero is written before the point. For 0.09 the exponent is -2, which gives one
            // zero and then the 9: ".09".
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
        // The exponent has at least two digits and grows to three when needed, as in E-300.
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        out += e;
    }
    return out;
}

// std::to_string writes the minus itself, so only non-negative values need the leading space.
// Integers keep all their digits and never switch to exponent form.
std::string reference(long value) {
    std::string out(value < 0 ? "" : " ");
    out.append(std::to_string(value));
    return out;
}

// Copying the bytes reinterprets the pattern without breaking the aliasing rules; the result may
// be a NaN, an infinity or a denormal.
float float_of_bits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}
double double_of_bits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// Counts and shows the first few values whose text differs.
struct Mismatches {
    // Counts every mismatch, including those beyond the ten that are printed, so the closing check
    // of each test sees the full total.
    int count = 0;
    // Texts are compared, not numbers, so NaN can be checked like any other value. `v` and
    // `digits` only label the failure message, where the hexadecimal form identifies the value
    // exactly.
    void check(double v, int digits, const std::string& got, const std::string& want) {
        if (got == want) return;
        if (++count <= 10)
            ADD_FAILURE() << "value " << std::hexfloat << v << std::defaultfloat << " (" << v
                          << "), " << digits << " digits: \"" << got << "\", expected \"" << want
                          << "\"";
    }
};

TEST(NumberForm, ExamplesOfItsDescription) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {53, " 53"},           {-35, "-35"},
        {0.09, " .09"},        {0, " 0"},
        {-0.0, " 0"},          {1.5E10, " 1.5E+10"},
        {1234567, " 1234567"}, {12345678, " 1.234568E+07"},
        {1E7, " 1E+07"},       {9999999, " 9999999"},
        {9999999.5, " 1E+07"}, {0.5, " .5"},
        {1E-7, " .0000001"},   {1.5E-7, " 1.5E-07"},
        {1E-300, " 1E-300"},   {-2.5E300, "-2.5E+300"},
    };
    for (const Case& c : cases) EXPECT_EQ(NUMTEXT(c.value), c.text) << c.value;
    EXPECT_EQ(NUMTEXT(0.09f), " .09");
    EXPECT_EQ(NUMTEXT(-35), "-35");
    EXPECT_EQ(NUMTEXT(0L), " 0");
}

TEST(NumberForm, EdgeValuesAsTheReference) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             DBL_MIN,
                             DBL_MAX,
                             -DBL_MAX,
                             std::nextafter(DBL_MIN, 0.0),
                             FLT_MIN,
                             FLT_MAX,
                             std::numeric_limits<float>::denorm_min(),
                             std::nextafter(FLT_MIN, 0.0f),
                             1.0,
                             10.0,
                             0.1,
                             0.01};
    // Powers of ten and their neighbours, where the exponent and the layout
    // change (fixed up to 1E7 for seven digits, exponent form below 1E-7).
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        // The factors near 9.9999995 lie around the point where seven digits round up into the
        // next power of ten, which changes both digits and exponent.
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), 9.9999995 * p,
                         9.999999 * p, 9.9999994999 * p, 5 * p, 1.5 * p})
            v.insert(v.end(), {x, -x});
    }
    Mismatches bad;
    // The range runs past 1 and 15 on both sides, so the limits on the digit count are compared
    // too.
    for (double x : v)
        for (int d = -1; d <= 17; ++d) bad.check(x, d, NUMTEXT(x, d), reference(x, d));
    for (double x : v) {
        // Widening a float to double is exact, so the reference formats the same value that the
        // float overload receives.
        const float f = static_cast<float>(x);
        bad.check(f, 7, NUMTEXT(f), reference(static_cast<double>(f), 7));
    }
    EXPECT_EQ(bad.count, 0);
}

TEST(NumberForm, RoundingBoundariesAsTheReference) {
    // Values halfway between two texts of `d` digits: exact ties in binary
    // (n + 0.5 for whole n of d digits, quarters, eighths), the decimal
    // halfway points that binary cannot hold, and the nearest values on
    // either side of them.
    std::mt19937_64 rng(1);
    Mismatches bad;
    for (int d = 1; d <= 15; ++d) {
        // Whole numbers drawn from this range have d digits, for example 100 to 999 for d = 3.
        // Even at d = 15 they stay below 2^50, where doubles are at most 0.125 apart, so the added
        // fractions are held exactly.
        const double lo = std::pow(10.0, d - 1), hi = std::pow(10.0, d);
        std::uniform_real_distribution<double> whole(lo, hi);
        std::uniform_int_distribution<int> scale(-30, 30);
        for (int i = 0; i < 2500; ++i) {
            const double n = std::floor(whole(rng));
            const double p = std::pow(10.0, scale(rng));
            for (double x : {n + 0.5, n + 0.25, n + 0.125, (n + 0.5) / 8, (n + 0.5) * 1024,
                             (n + 0.5) * p, n * p}) {
                for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)}) {
                    bad.check(y, d, NUMTEXT(y, d), reference(y, d));
                    bad.check(-y, d, NUMTEXT(-y, d), reference(-y, d));
                }
            }
        }
    }
    EXPECT_EQ(bad.count, 0);
}

TEST(NumberForm, MillionsOfFloatsAsTheReference) {
    // Random bit patterns reach every exponent, denormals included, evenly;
    // random decimals of few digits are the values people type.
    std::mt19937_64 rng(2);
    // Without arguments the distribution covers the whole range of the type, so any bit pattern
    // can occur.
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_int_distribution<int> few(1, 999), expo(-45, 38);
    Mismatches bad;
    for (int i = 0; i < 1000000; ++i) {
        const float f = float_of_bits(bits(rng));
        bad.check(f, 7, NUMTEXT(f), reference(static_cast<double>(f), 7));
        const float g = static_cast<float>(few(rng) * std::pow(10.0, expo(rng)));
        bad.check(g, 7, NUMTEXT(g), reference(static_cast<double>(g), 7));
    }
    // Every 11th whole float up to 2^24, and 2^24 itself.
    for (int32_t k = 0; k <= (1 << 24); k += 11) {
        const float f = static_cast<float>(k);
        bad.check(f, 7, NUMTEXT(f), reference(static_cast<double>(f), 7));
    }
    // The loop's last value is 11 * 1525201 = 16777211, so 2^24 = 16777216 needs its own check.
    const float top = static_cast<float>(1 << 24);
    bad.check(top, 7, NUMTEXT(top), reference(static_cast<double>(top), 7));
    EXPECT_EQ(bad.count, 0);
}

TEST(NumberForm, MillionsOfDoublesAsTheReference) {
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int> digits(1, 15), expo(-320, 308);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    Mismatches bad;
    for (int i = 0; i < 750000; ++i) {
        const double x = double_of_bits(bits(rng));
        bad.check(x, 7, NUMTEXT(x), reference(x, 7));
        const int d = digits(rng);
        // Near the top exponent the product can overflow to infinity, and near the bottom it
        // becomes denormal; both are compared like the rest.
        const double y = mant(rng) * std::pow(10.0, expo(rng));
        bad.check(y, d, NUMTEXT(y, d), reference(y, d));
    }
    EXPECT_EQ(bad.count, 0);
}

TEST(NumberForm, IntegersAsTheReference) {
    Mismatches bad;
    std::vector<long> v = {0,
                           1,
                           -1,
                           9,
                           10,
                           -10,
                           32767,
                           -32768,
                           std::numeric_limits<long>::max(),
                           std::numeric_limits<long>::min()};
    for (long k = -100000; k <= 100000; ++k) v.push_back(k);
    std::mt19937_64 rng(4);
    for (int i = 0; i < 100000; ++i) v.push_back(static_cast<long>(rng()));
    // The conversion to double may round large values, but it feeds only the failure message; both
    // texts come from the exact integer. The 0 is likewise just a label.
    for (long k : v) bad.check(static_cast<double>(k), 0, NUMTEXT(k), reference(k));
    // The cast to long selects the integer reference; a plain int would be ambiguous between the
    // double and long overloads.
    for (int k : {0, 7, -7, 32767, -32768})
        bad.check(k, 0, NUMTEXT(k), reference(static_cast<long>(k)));
    EXPECT_EQ(bad.count, 0);
}

}  // namespace
