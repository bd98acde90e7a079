// Validation of the values typed on the parameter screen, and the mode limits.
//
// Every check can run without a screen: the text of a field is handed in,
// messages go through EMSG (a message box, or standard error in console
// mode), so the batch mode applies the same rules with the same messages in
// the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/modelist.h"

// Shows the message lines of T with one "Continue" button (or writes them to
// standard error when MSGCONSOLE is set).
void EMSG();
// Sets T to `lines` (T(1) = lines[0] ...) and calls EMSG.
void SHOWMSG(const std::vector<std::string>& lines);

// -1 when mode (n, m, p, l) exists for CTYPE, KVT and the selected mode type,
// 0 (after showing "mode", the mode text and the reason) when it does not.
int16_t CHKMODE(const int16_t& n, const int16_t& m, const int16_t& p, const int16_t& l);

// A dimension the formulas can take, in cm: from 1E-10 cm to 1E20 cm
// (beyond, the squared wave numbers of the cutoff overflow or underflow).
bool ACCEPTABLEDIMENSION(float cm);
// Whether the gap between the radii a < b of a cored guide is wide enough
// for the root finder (b at least 1.005 a).
bool ACCEPTABLEGAP(float a, float b);
// Whether the model computes at operating frequency `f` (FMINHZ to FMAXHZ of
// model/freq.h, to the seven digits shown); when not, shows "ERROR:" and f beside the limit it
// passes
// (" 5E+12 T >  1E+12 T"), as the refusal below the cutoff shows f beside
// the cutoff.
bool FREQUENCYINRANGE(float f);
// `v` written with the seven digits of the data file and read back.
float PRINTEDVALUE(float v);

// Told of every refused dimension, right after the screen's message: the
// parameter ("a", "b", "c", "sector", "plane-x", "plane-y", "plane-z" or
// "plane-phi"), the value that broke the rule and the rule in words with the
// values it compares ("the length c may be at most 4 times the larger of a
// and b (1.4 cm)"). The screen's message names no rule; the batch mode,
// where the values come from options and defaults, adds one. Default none.
inline void (*DIMENSIONREFUSED)(const std::string& param, float value,
                                const std::string& rule) = nullptr;

// The check of one field: `text` is what the field numbered `field` holds.
// Stores the value and returns -1 when it passes; shows the message, keeps
// the previous value and returns 0 when it is refused. A field number that
// matches no shown field (the cutoff frequency) passes unchanged.
int16_t FIELDCHECK(const int16_t& field, const std::string& text);

// The cross-checks between parameters, in their fixed order; each failing one
// shows its message. -1 when all pass. Changes no value. Without planes the
// cutting planes are not held to the structure (a list of modes draws none).
int16_t CROSSCHECKS(bool planes = true);

// Leaving field `field` of the parameter screen with `text` in it: FIELDCHECK
// on the text, the cross-checks, and RECUTOFF when the field lies before the
// cutoff frequency. -1 when the field and every cross-check passed. The
// screen writes the values back into its fields itself (GETFIELDS).
int16_t LEAVEFIELD(const int16_t& field, const std::string& text);

// CUTOFF for a value that may have changed: F goes to 1.1 FC only when the
// cutoff (or resonant) frequency itself changed; otherwise the operating
// frequency in force, typed or not, is kept.
void RECUTOFF();

// The mode type chosen with the TE (te non-zero) or TM button. The stored
// indices are checked with the new type by CHKMODE, with its message; a mode
// that does not exist keeps the previous type and returns 0. Otherwise the
// cutoff follows the new type (RECUTOFF) and -1 is returned.
int16_t SETMODETYPE(int16_t te);
// The same for any mode type (MTTE, MTTM or MTTEM of model/modelist.h).
int16_t SETMODETYPETO(int type);
// A whole mode, type and indices, as if typed on the parameter screen: CHKMODE
// with its message (a refused mode changes nothing and gives 0), then
// RECUTOFF; the computed fields no longer belong to the parameters
// (DRAWFIELD = 0). -1 when the mode was taken.
int16_t SETMODEROW(const MODEROW& row);

// Helpers shared with the batch mode.
// Text value rounded to the nearest integer (halves to even) and held to the
// 16-bit range, so that a huge entry is refused by the limits, not wrapped.
int16_t ROUNDINDEX(double value);
// The last two characters of an integer's number text (" 3", "12").
std::string LAST2(int16_t value);
