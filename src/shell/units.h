// Engineering-unit entry: reading a typed value with an optional one-letter
// scale suffix ("2.4G", "5k", "3m") and writing values back as fixed-width
// field texts.
#pragma once

#include <cstdint>
#include <string>

// The leading numeric part of a text, as the run-time VAL reads it: leading
// blanks skipped, then an optional sign, digits with an optional decimal
// point and an optional exponent ("E" or "D", with its own sign). A text
// without a number gives 0. Never yields infinity or NaN: a magnitude beyond
// the range of a 64-bit float gives 0 as well.
double NUMVAL(const std::string& text);

// Multiplier of a scale suffix character, or 0 when the character is not one
// (case matters: "m" is milli, "M" mega; "p" is 1E-9).
double SUFFIXSCALE(char suffix);

// The whole unit-entry rule on a text (see TSTFIELD). Beeps for an unknown
// suffix, and for a negative or unrepresentable value (then `previous` is
// returned).
float SCALEDVALUE(const std::string& text, float previous);

// Reads edit field `handle` of the current window as a scaled number.
// `previous` is the parameter's current value, returned for a refused entry.
float TSTFIELD(const int16_t& handle, const float& previous);

// `value` with `digits` significant digits, cut or blank-padded on the right
// to `width` characters, then a NUL.
std::string MYSTR(const float& value, const int16_t& digits, const int16_t& width);

// An integer blank-padded on the right to 10 characters, then a NUL.
std::string MYISTR(const int16_t& value);
