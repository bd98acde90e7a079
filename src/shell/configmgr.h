// The preferences file: waveguide or cavity, plot type, colour or grey
// PostScript, and the output-port and serial-line tables.
//
// Plain text, one value per line, CR LF line ends, in this order: VERSION,
// KVT, PTYPE, ISCOLOR, NPORTS, PORTLIST(1..NPORTS), PORT (whole line),
// NBAUDLIST, NBAUD, BAUDLIST(..), NPARITYLIST, NPARITY, then PARITYLIST(i)
// and PARITYNAME(i) alternately, NBITSLIST, NBITS, BITSLIST(..), NSTOPLIST,
// NSTOP, STOPLIST(..), NOPTIONLIST, then for each option OPTIONLIST(i)
// (whole line), OPTIONNAME(i), NOPTION(i).
//
// Integers are written with a blank in place of the plus sign. Reading
// follows a delimited reader: a text item skips leading blanks and ends at a
// comma or the end of the line (a double-quoted item may hold commas); a
// whole-line value keeps commas and blanks and drops control characters;
// integers are rounded to the nearest integer.
#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"

// File numbers of the two directions.
inline constexpr int PREFSINFILE = 1;
inline constexpr int PREFSOUTFILE = 2;
// The message for a file of another version.
inline const char* const PREFSBADFORMAT = "File is incorrect format";

// Reads the preferences from open file 1 (NIO = 1) or writes them to open
// file 2 (NIO = 2), then closes that file.
//
// Reading goes into temporaries and changes the preference variables only
// when the whole file has been read: a file that ends early (error 62), text
// where a number is expected (13), a number beyond 16 bits (6), or a count
// or chosen index outside its list (9; a structure other than "WG" or "CV"
// and a plot type outside 1..3 among them) raises the run-time error and
// changes nothing. A version line other than VERSION shows PREFSBADFORMAT (a
// message box, or the text screen before the graphics screen is up) and
// loads nothing. Writing refuses, with ILLEGAL_FUNCTION_CALL and nothing
// written, tables that would not read back: a negative count, or a chosen
// index outside its list (as start-up leaves the tables when no preferences
// were loaded). File 1 is closed in every case; so is file 2 when writing
// fails.
void CONFIGMGR();

// --- the delimited reader, open for tests -------------------------------------
// One reading position in a numbered input file.
class PrefsReader {
public:
    explicit PrefsReader(int number) : number_(number) {}
    // Text item: leading blanks skipped, up to a comma or the end of the line;
    // "..." may hold commas. Raises 62 at the end of the file.
    std::string item();
    // The rest of the current line, or the next line when the last item ended
    // its line; characters below the blank are dropped.
    std::string whole_line();
    // A number item rounded to the nearest integer (halves to even).
    // Raises 13 for text that is not a number, 6 beyond the 16-bit range.
    int16_t integer();

private:
    void need_line();
    int number_;
    std::string line_;
    int lineno_ = 0;  // lines read so far
    size_t pos_ = 0;
    bool pending_ = false;  // line_ still holds unread characters after a comma
};

// The number of the line where the last reading of preferences stopped (the
// line being read when it failed; 0 before any reading).
#define CONFIGMGR_RECORD(FIELD, ARRAY) FIELD(int, PREFSLINE, 0)

CONFIGMGR_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETCONFIGMGR() {
    CONFIGMGR_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(CONFIGMGR_RECORD, RESETCONFIGMGR);

// The text written for a text item and for a whole-line value so that the
// reader takes it back whole: an item holding a comma or beginning with a
// blank or a quote is written in double quotes. An entry that cannot read
// back either way (a line break; a quote in an entry that needs quoting; a
// control character in a whole-line value) raises ILLEGAL_FUNCTION_CALL, and
// nothing is written.
std::string PREFSITEMTEXT(const std::string& value);
std::string PREFSWHOLETEXT(const std::string& value);

// Parses a whole number item (blanks around it allowed) as the reader does.
// Raises 13 when it is not a number and 6 beyond the 16-bit range.
int16_t PREFSINTEGER(const std::string& text);
