#include "shell/configmgr.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/runerror.h"
#include "files/files.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "platform/framebuffer.h"
#include "records/loop.h"
#include "records/prefs.h"
#include "records/pswriter.h"
#include "shell/validate.h"

// ---- reader ------------------------------------------------------------------

void PrefsReader::need_line() {
    if (!pending_) {
        PREFSLINE = lineno_ + 1;         // the line being read, also when reading it fails
        line_ = pc::read_line(number_);  // raises 62 at the end of the file
        ++lineno_;
        pos_ = 0;
        pending_ = true;
    }
}

std::string PrefsReader::item() {
    need_line();
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    std::string out;
    if (pos_ < line_.size() && line_[pos_] == '"') {
        ++pos_;
        while (pos_ < line_.size() && line_[pos_] != '"') out += line_[pos_++];
        if (pos_ < line_.size()) ++pos_;  // closing quote
        // Whatever follows the quotes up to the delimiter is not part of the item.
        while (pos_ < line_.size() && line_[pos_] != ',') ++pos_;
    } else {
        while (pos_ < line_.size() && line_[pos_] != ',') out += line_[pos_++];
    }
    if (pos_ < line_.size()) {
        ++pos_;  // the comma: the rest of the line stays for the next read
        pending_ = true;
    } else {
        pending_ = false;
    }
    return out;
}

std::string PrefsReader::whole_line() {
    need_line();
    std::string out;
    for (size_t i = pos_; i < line_.size(); ++i)
        if (static_cast<unsigned char>(line_[i]) >= 32) out += line_[i];
    pending_ = false;
    return out;
}

int16_t PrefsReader::integer() {
    return PREFSINTEGER(item());
}

int16_t PREFSINTEGER(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    const std::string t = text.substr(b, e - b);
    // Sign, digits with an optional point, optional exponent; nothing else.
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    }
    if (digits && i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        size_t k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        bool expdigits = false;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k])))
            ++k, expdigits = true;
        if (expdigits) i = k;
    }
    if (!digits || i != t.size())
        raise_error(rterr::TYPE_MISMATCH,
                    "number expected in preferences: \"" + rterr::excerpt(t) + "\"");
    std::string c = t;
    for (char& ch : c)
        if (ch == 'D' || ch == 'd') ch = 'E';
    const double v = std::nearbyint(std::strtod(c.c_str(), nullptr));
    if (!(v >= -32768.0 && v <= 32767.0))
        raise_error(rterr::NUMERIC_OVERFLOW, "preferences number " + rterr::excerpt(t));
    return static_cast<int16_t>(v);
}

// ---- reading and writing -----------------------------------------------------------

namespace {

// Everything the file holds, read before any preference variable changes.
struct PrefsImage {
    std::string kvt;
    int16_t ptype = 0, iscolor = 0;
    std::vector<std::string> ports{""};
    std::string port;
    int16_t nbaud = 0;
    std::vector<std::string> bauds{""};
    int16_t nparity = 0;
    std::vector<std::string> parities{""}, paritynames{""};
    int16_t nbits = 0;
    std::vector<std::string> bits{""};
    int16_t nstop = 0;
    std::vector<std::string> stops{""};
    std::vector<std::string> options{""}, optionnames{""};
    std::vector<int16_t> noption{0};
};

int16_t count(PrefsReader& r) {
    const int16_t n = r.integer();
    if (n < 0) raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "negative list count in preferences");
    return n;
}

int16_t index_in(PrefsReader& r, int16_t n) {
    const int16_t k = r.integer();
    if (k < 1 || k > n)
        raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "chosen index outside its list in preferences");
    return k;
}

void read_list(PrefsReader& r, std::vector<std::string>& list, int16_t n) {
    list.assign(static_cast<size_t>(n) + 1, std::string());
    for (int i = 1; i <= n; ++i) list[i] = r.item();
}

void badformat() {
    T.assign(2, std::string());
    T[1] = PREFSBADFORMAT;
    if (SCREENREADY) {
        EMSG();
    } else {
        // Before the graphics screen and the toolkit exist the message goes to
        // the text screen; start-up then goes on with nothing loaded.
        pc::text_print(PREFSBADFORMAT);
    }
}

void read_prefs() {
    PREFSLINE = 0;
    PrefsReader r(PREFSINFILE);
    if (r.integer() != VERSION) {
        pc::close_file(PREFSINFILE);
        badformat();
        return;
    }
    PrefsImage p;
    // The plot type is a choice among the three plots: any other value would
    // draw no plot at all. (A structure other than "WG" and "CV" is taken:
    // it is shown as neither, with the selection's second lines blank.)
    p.kvt = r.item();
    p.ptype = index_in(r, 3);
    p.iscolor = r.integer();
    read_list(r, p.ports, count(r));
    p.port = r.whole_line();
    int16_t n = count(r);
    p.nbaud = index_in(r, n);
    read_list(r, p.bauds, n);
    n = count(r);
    p.nparity = index_in(r, n);
    p.parities.assign(static_cast<size_t>(n) + 1, std::string());
    p.paritynames.assign(static_cast<size_t>(n) + 1, std::string());
    for (int i = 1; i <= n; ++i) {
        p.parities[i] = r.item();
        p.paritynames[i] = r.item();
    }
    n = count(r);
    p.nbits = index_in(r, n);
    read_list(r, p.bits, n);
    n = count(r);
    p.nstop = index_in(r, n);
    read_list(r, p.stops, n);
    n = count(r);
    p.options.assign(static_cast<size_t>(n) + 1, std::string());
    p.optionnames.assign(static_cast<size_t>(n) + 1, std::string());
    p.noption.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        p.options[i] = r.whole_line();
        p.optionnames[i] = r.item();
        p.noption[i] = r.integer();
    }
    pc::close_file(PREFSINFILE);

    // The whole file has been read: commit.
    KVT = p.kvt;
    PTYPE = p.ptype;
    ISCOLOR = p.iscolor;
    NPORTS = static_cast<int16_t>(p.ports.size() - 1);
    PORTLIST = std::move(p.ports);
    PORT = p.port;
    NBAUDLIST = static_cast<int16_t>(p.bauds.size() - 1);
    NBAUD = p.nbaud;
    BAUDLIST = std::move(p.bauds);
    BAUD = BAUDLIST[NBAUD];
    NPARITYLIST = static_cast<int16_t>(p.parities.size() - 1);
    NPARITY = p.nparity;
    PARITYLIST = std::move(p.parities);
    PARITYNAME = std::move(p.paritynames);
    PARITY = PARITYLIST[NPARITY];
    NBITSLIST = static_cast<int16_t>(p.bits.size() - 1);
    NBITS = p.nbits;
    BITSLIST = std::move(p.bits);
    BITS = BITSLIST[NBITS];
    NSTOPLIST = static_cast<int16_t>(p.stops.size() - 1);
    NSTOP = p.nstop;
    STOPLIST = std::move(p.stops);
    BSTOP = STOPLIST[NSTOP];
    NOPTIONLIST = static_cast<int16_t>(p.options.size() - 1);
    OPTIONLIST = std::move(p.options);
    OPTIONNAME = std::move(p.optionnames);
    NOPTION = std::move(p.noption);
}

// The lists may be shorter than their counts claim only if someone set the
// counts by hand; never write past what exists.
const std::string& at(const std::vector<std::string>& v, int i) {
    static const std::string empty;
    return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[i] : empty;
}

[[noreturn]] void unsavable(const std::string& what);

// The reader takes a list's count only when it is not negative and the
// chosen index only when it lies in the list: the tables that start-up
// leaves when no preferences were loaded (empty lists, nothing chosen) would
// otherwise be saved as a file that refuses to load, and the program would
// not start again from it.
void savablechoice(int16_t chosen, int16_t count, const char* what) {
    if (count < 0) unsavable(std::string("a negative count of the ") + what + " list");
    if (chosen < 1 || chosen > count)
        unsavable(std::string("no entry of the ") + what + " list is chosen");
}

void write_prefs() {
    // The whole text is made, and every entry checked, before anything is
    // written: an entry that could not be read back leaves the old file.
    if (NPORTS < 0) unsavable("a negative count of the port list");
    if (NOPTIONLIST < 0) unsavable("a negative count of the line option list");
    savablechoice(NBAUD, NBAUDLIST, "baud rate");
    savablechoice(NPARITY, NPARITYLIST, "parity");
    savablechoice(NBITS, NBITSLIST, "data bits");
    savablechoice(NSTOP, NSTOPLIST, "stop bits");
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\r\n"; };
    auto item = [&line](const std::string& s) { line(PREFSITEMTEXT(s)); };
    auto whole = [&line](const std::string& s) { line(PREFSWHOLETEXT(s)); };
    auto num = [&line](int v) { line(NUMTEXT(v)); };
    num(VERSION);
    item(KVT);
    num(PTYPE);
    num(ISCOLOR);
    num(NPORTS);
    for (int i = 1; i <= NPORTS; ++i) item(at(PORTLIST, i));
    whole(PORT);
    num(NBAUDLIST);
    num(NBAUD);
    for (int i = 1; i <= NBAUDLIST; ++i) item(at(BAUDLIST, i));
    num(NPARITYLIST);
    num(NPARITY);
    for (int i = 1; i <= NPARITYLIST; ++i) {
        item(at(PARITYLIST, i));
        item(at(PARITYNAME, i));
    }
    num(NBITSLIST);
    num(NBITS);
    for (int i = 1; i <= NBITSLIST; ++i) item(at(BITSLIST, i));
    num(NSTOPLIST);
    num(NSTOP);
    for (int i = 1; i <= NSTOPLIST; ++i) item(at(STOPLIST, i));
    num(NOPTIONLIST);
    for (int i = 1; i <= NOPTIONLIST; ++i) {
        whole(at(OPTIONLIST, i));
        item(at(OPTIONNAME, i));
        num(static_cast<size_t>(i) < NOPTION.size() ? NOPTION[i] : 1);
    }
    pc::write_text(PREFSOUTFILE, out);
    pc::close_file(PREFSOUTFILE);  // the new file takes the old one's place only now
}

[[noreturn]] void unsavable(const std::string& what) {
    raise_error(rterr::ILLEGAL_FUNCTION_CALL,
                "preferences entry cannot be saved so that it reads back: " + what);
}

}  // namespace

std::string PREFSITEMTEXT(const std::string& value) {
    // The reader takes a text item up to a comma, after skipping blanks, and
    // a double-quoted item whole up to the next quote (there is no escape
    // for a quote inside one). Entries that would not come back unquoted
    // are quoted; those that cannot come back either way are refused.
    if (value.find_first_of("\r\n") != std::string::npos)
        unsavable("a line break in \"" + value + "\"");
    const bool plain = value.find(',') == std::string::npos &&
                       (value.empty() || (value[0] != ' ' && value[0] != '"'));
    if (plain) return value;
    if (value.find('"') != std::string::npos) unsavable("a quote in \"" + value + "\"");
    return "\"" + value + "\"";
}

std::string PREFSWHOLETEXT(const std::string& value) {
    // A whole-line value keeps everything from the blank (code 32) up.
    for (char c : value)
        if (static_cast<unsigned char>(c) < 32)
            unsavable("a control character in \"" + value + "\"");
    return value;
}

void CONFIGMGR() {
    if (NIO == 1) {
        try {
            read_prefs();
        } catch (...) {
            pc::close_file(PREFSINFILE);
            throw;
        }
    } else {
        try {
            write_prefs();
        } catch (...) {
            pc::abandon_file(PREFSOUTFILE);  // the old file stays as it was
            throw;
        }
    }
}
