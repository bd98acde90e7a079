/*
 * Turns an EPS page and an SVG page into things that can be compared: pictures made by outside
 * programs, and lists of text pieces read from the sources. For pictures, a document can first
 * have its texts removed, then goes through a file in the temporary directory and a shell command
 * to a PNG, which comes back as an RGB picture for the pixel comparison. For texts, both readers
 * work line by line and produce the same record with y pointing up, so their results can be
 * compared directly. A render that yields no readable PNG gives an empty picture, which the
 * comparison counts as a mismatch, not as agreement.
 */
#include "pagecompare.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "pngfile.h"
#include "pstest_support.h"

namespace pagecompare {
namespace {

// A file that can't be opened gives an empty string, not an error, so a missing log simply reads
// as no output.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Runs a shell command with its output in `log`; true when it exits with 0.
bool run(const std::string& command, const std::string& logfile, std::string& log) {
    const int rc = std::system((command + " > '" + logfile + "' 2>&1").c_str());
    log = slurp(logfile);
    // The status must be unpacked: a shell ended by a signal has no exit code, and that too counts
    // as failure. The log is read before this, so callers have the program's messages in either
    // case.
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

Picture load(const std::string& png) {
    Picture p;
    // Whatever a failed read left in the picture is dropped, so that ok() is false for the caller.
    if (!pc::read_png(png, p.w, p.h, p.rgb)) p = Picture{};
    return p;
}

std::vector<std::string> lines(const std::string& text) {
    return pstest::lines_of(text);
}

// Encodes up to U+FFFF in one to three bytes; larger code points don't fit the last branch. For
// example 0x3D5 gives 0xCF 0x95: the top five bits are 0x0F, the low six 0x15.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// A PostScript string's bytes, its escapes undone, as the characters the
// font shows: the pages use phi, omega, pi and the degree sign of Symbol.
std::string shown(const std::string& ps, bool symbol) {
    std::string out;
    for (size_t i = 0; i < ps.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(ps[i]);
        if (c == '\\' && i + 1 < ps.size()) {
            const char n = ps[++i];
            if (n >= '0' && n <= '7') {
                int v = 0;
                // Takes at most three octal digits, so a digit after them stays ordinary text.
                // \260 is 2 * 64 + 6 * 8 + 0 = 176, or 0xB0, the degree sign below.
                for (int k = 0; k < 3 && i < ps.size() && ps[i] >= '0' && ps[i] <= '7'; ++k, ++i)
                    v = v * 8 + (ps[i] - '0');
                // The digit loop stops one past the last digit; stepping back lets the outer
                // loop's increment land on the next unread character.
                --i;
                c = static_cast<unsigned char>(v);
            } else {
                // An escaped parenthesis or backslash stands for itself.
                c = static_cast<unsigned char>(n);
            }
        }
        if (symbol && c == 'j') {
            out += utf8(0x3D5);
        } else if (symbol && c == 'w') {
            out += utf8(0x3C9);
        } else if (symbol && c == 'p') {
            out += utf8(0x3C0);
        } else if (c == 0xB0) {
            out += utf8(0xB0);
        } else if (c == '\'') {
            // PostScript's standard encoding shows code 0x27 as the curly right quote, so it is
            // compared as U+2019.
            out += utf8(0x2019);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The ampersand has to come last: "&amp;lt;" must end as the text "&lt;", and undoing "&amp;"
// first would turn it into "<".
std::string unescape(const std::string& xml) {
    std::string s = std::regex_replace(xml, std::regex("&lt;"), "<");
    s = std::regex_replace(s, std::regex("&gt;"), ">");
    return std::regex_replace(s, std::regex("&amp;"), "&");
}

std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    // The whitespace before the name keeps a search for x from matching inside dx. An absent
    // attribute and an empty one both return an empty string.
    if (std::regex_search(tag, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return {};
}

}  // namespace

bool have_rsvg() {
    return std::system("rsvg-convert --version > /dev/null 2>&1") == 0;
}

// Only looks the command up on the path; the browser isn't started.
bool have_chromium() {
    return std::system("command -v chromium > /dev/null 2>&1") == 0;
}

std::string eps_without_text(const std::string& eps) {
    const std::string mark = "%%EndComments\n";
    const size_t at = eps.find(mark);
    if (at == std::string::npos) return eps;
    std::string out = eps;
    // Defined ahead of the rest of the program, so later code that looks up show finds this
    // procedure. It pops the string that the real operator would consume, which keeps the operand
    // stack balanced. A document without the marker line is returned unchanged.
    out.insert(at + mark.size(), "/show { pop } def\n");
    return out;
}

// Works on whole lines: a text element must start its line and be complete on it, or its remainder
// would stay behind.
std::string svg_without_text(const std::string& svg) {
    std::string out;
    for (const std::string& l : lines(svg))
        if (l.rfind("<text", 0) != 0) out += l + "\n";
    return out;
}

Picture render_eps(const std::string& eps, const std::string& name, int dpi, std::string& log) {
    const std::string base = pstest::temp_dir() + "/" + name;
    spit(base + ".eps", eps);
    // A picture left by an earlier run under the same name must not be mistaken for the result of
    // this one.
    std::filesystem::remove(base + "_eps.png");
    if (!run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dGraphicsAlphaBits=4 -sDEVICE=png16m -r" +
                 std::to_string(dpi) + " -sOutputFile='" + base + "_eps.png' '" + base + ".eps'",
             base + "_eps.log", log))
        return {};
    return load(base + "_eps.png");
}

Picture render_eps_plain(const std::string& eps, const std::string& name, int dpi,
                         std::string& log) {
    // Shares the .eps file with render_eps when the name is the same, but has its own picture and
    // log, so neither result overwrites the other.
    const std::string base = pstest::temp_dir() + "/" + name;
    spit(base + ".eps", eps);
    std::filesystem::remove(base + "_plain.png");
    if (!run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r" + std::to_string(dpi) +
                 " -sOutputFile='" + base + "_plain.png' '" + base + ".eps'",
             base + "_plain.log", log))
        return {};
    return load(base + "_plain.png");
}

Picture render_svg(const std::string& svg, const std::string& name, int w, int h,
                   std::string& log) {
    const std::string base = pstest::temp_dir() + "/" + name;
    spit(base + ".svg", svg);
    std::filesystem::remove(base + "_svg.png");
    // The size is given in pixels, so the caller must work out the one that matches the EPS at its
    // dpi; unexplained() rejects pictures of different sizes. The white background stands in for
    // the paper, since an SVG has none of its own.
    if (!run("rsvg-convert -w " + std::to_string(w) + " -h " + std::to_string(h) +
                 " -b white -o '" + base + "_svg.png' '" + base + ".svg'",
             base + "_svg.log", log))
        return {};
    return load(base + "_svg.png");
}

Picture render_chromium(const std::string& svg, const std::string& name, int wpt, int hpt,
                        int scale, std::string& log) {
    const std::string base = pstest::temp_dir() + "/" + name;
    spit(base + ".svg", svg);
    std::filesystem::remove(base + "_chromium.png");
    // CSS pixels: 96 to the inch, 72 points.
    const std::string size = std::to_string(wpt * 4 / 3) + "," + std::to_string(hpt * 4 / 3);
    // Chromium refuses to run as root with its sandbox on, hence the switch for that user only.
    // The file URL needs the temporary directory to be an absolute path.
    const std::string cmd =
        "chromium --headless " + std::string(::geteuid() == 0 ? "--no-sandbox " : "") +
        "--disable-gpu --no-first-run --hide-scrollbars "
        "--disable-background-networking --user-data-dir='" +
        base + "_profile' --force-device-scale-factor=" + std::to_string(scale) +
        " --window-size=" + size + " --screenshot='" + base + "_chromium.png' 'file://" + base +
        ".svg'";
    // The exit code is ignored here; whether a readable screenshot exists decides the result,
    // which is why the old one is removed first.
    run(cmd, base + "_chromium.log", log);
    std::error_code ec;
    // The error code overload keeps a failed clean-up of the profile from throwing and losing the
    // picture.
    std::filesystem::remove_all(base + "_profile", ec);
    return load(base + "_chromium.png");
}

Picture shrink(const Picture& p, int k) {
    Picture s;
    if (!p.ok() || k < 1) return s;
    // Columns and rows that don't fill a whole block are dropped: a width of 5 with k = 2 gives 2.
    s.w = p.w / k;
    s.h = p.h / k;
    s.rgb.assign(static_cast<size_t>(s.w) * s.h * 3, 0);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int yy = 0; yy < k; ++yy)
                    for (int xx = 0; xx < k; ++xx)
                        sum += p.rgb[(static_cast<size_t>(y * k + yy) * p.w + x * k + xx) * 3 + c];
                // Adding half the divisor rounds to nearest: for k = 2 a sum of 10 gives (10 + 2)
                // / 4 = 3.
                s.rgb[(static_cast<size_t>(y) * s.w + x) * 3 + c] =
                    static_cast<uint8_t>((sum + k * k / 2) / (k * k));
            }
    return s;
}

// The check runs one way: marks that only `b` has are found where they leave a pixel of `a`
// without a match. To catch everything missing from either side, call it both ways round.
Difference unexplained(const Picture& a, const Picture& b, int tol, int reach) {
    Difference d;
    if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) {
        // One more than the pixels of `a`, so above any real count, and still 1 when `a` is empty.
        // The position stays at -1, as there is no group to point to.
        d.pixels = d.largest = static_cast<long>(a.w) * a.h + 1;
        return d;
    }
    const int w = a.w, h = a.h;
    std::vector<uint8_t> bad(static_cast<size_t>(w) * h, 0);
    auto px = [](const Picture& p, int x, int y) {
        return &p.rgb[(static_cast<size_t>(y) * p.w + x) * 3];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* v = px(a, x, y);
            const uint8_t* same = px(b, x, y);
            // Most cheaply settled first: a match at the same place avoids collecting the
            // neighbours.
            if (std::abs(same[0] - v[0]) <= tol && std::abs(same[1] - v[1]) <= tol &&
                std::abs(same[2] - v[2]) <= tol)
                continue;
            std::vector<const uint8_t*> n;
            bool near = false;
            for (int yy = y - reach; yy <= y + reach && !near; ++yy)
                for (int xx = x - reach; xx <= x + reach && !near; ++xx) {
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const uint8_t* c = px(b, xx, yy);
                    if (std::abs(c[0] - v[0]) <= tol && std::abs(c[1] - v[1]) <= tol &&
                        std::abs(c[2] - v[2]) <= tol)
                        near = true;
                    // The list is complete only if no neighbour matched, and only then is it used
                    // below.
                    n.push_back(c);
                }
            if (near) continue;
            // Between two neighbouring colours: an edge smoothed over both.
            bool between = false;
            const size_t k = n.size();
            for (size_t i = 0; i < k && !between; ++i)
                for (size_t j = i + 1; j < k && !between; ++j) {
                    double num = 0, den = 0;
                    for (int c = 0; c < 3; ++c) {
                        const double e = n[j][c] - n[i][c];
                        num += (v[c] - n[i][c]) * e;
                        den += e * e;
                    }
                    // Projects the pixel's colour onto the line between the two neighbours and
                    // clamps it to the segment. Between black and white, a grey of 128 gives t =
                    // 0.502 and is met exactly; a red of (128, 0, 0) gives t = 0.167, about 42.7
                    // on each channel, and fails for a small tolerance. Equal neighbours have den
                    // = 0 and fall back to the first one's colour.
                    const double t = den > 0 ? std::fmax(0.0, std::fmin(1.0, num / den)) : 0.0;
                    bool ok = true;
                    for (int c = 0; c < 3 && ok; ++c)
                        ok = std::fabs(n[i][c] + t * (n[j][c] - n[i][c]) - v[c]) <= tol;
                    between = ok;
                }
            if (!between) bad[static_cast<size_t>(y) * w + x] = 1;
        }
    }
    // Groups of touching pixels (eight neighbours).
    std::vector<int> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (bad[static_cast<size_t>(y) * w + x] != 1) continue;
            long size = 0;
            stack.assign(1, y * w + x);
            bad[static_cast<size_t>(y) * w + x] = 2;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++size;
                const int cx = at % w, cy = at / w;
                for (int yy = cy - 1; yy <= cy + 1; ++yy)
                    for (int xx = cx - 1; xx <= cx + 1; ++xx) {
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        uint8_t& m = bad[static_cast<size_t>(yy) * w + xx];
                        if (m == 1) {
                            // Marked when pushed, not when popped, so that a pixel with several
                            // neighbours in the group is stacked and counted once.
                            m = 2;
                            stack.push_back(yy * w + xx);
                        }
                    }
            }
            d.pixels += size;
            // Strictly greater, so of equal groups the first in row order is kept, with its first
            // pixel in that order as the position.
            if (size > d.largest) {
                d.largest = size;
                d.x = x;
                d.y = y;
            }
        }
    return d;
}

bool TextPiece::operator==(const TextPiece& o) const {
    // Positions and moves are whole numbers and must agree exactly; the size is parsed from
    // decimals and gets a small allowance.
    return x == o.x && y == o.y && centred == o.centred && dx == o.dx && dy == o.dy &&
           bold == o.bold && std::fabs(size - o.size) < 0.01 && text == o.text;
}

std::string describe(const TextPiece& p) {
    std::ostringstream s;
    s << "\"" << p.text << "\" at (" << p.x << ", " << p.y << ")" << (p.centred ? " centred" : "")
      << " moved (" << p.dx << ", " << p.dy << ") " << (p.bold ? "bold " : "") << p.size;
    return s.str();
}

// Follows the page's state from line to line, by exact line patterns; other lines are passed over.
// For example "100 200 N M", "(a) W", "0 -30 RM", "(b) W" gives two pieces at (100, 200), the
// first moved (0, 0), the second (0, -30).
std::vector<TextPiece> eps_texts(const std::string& eps) {
    std::vector<TextPiece> out;
    const std::regex size_def(
        "^/(SF|SSF|SBT) +\\{ findfont +([0-9.]+) +scalefont setfont \\} def$");
    const std::regex font_line("^/([A-Za-z-]+) (SF|SSF|SBT)$");
    const std::regex move_line("^ *(-?[0-9]+) +(-?[0-9]+) N M$");
    const std::regex rmove_line("^ *(-?[0-9]+) +(-?[0-9]+) RM$");
    const std::regex show_line("^\\((.*)\\) (W|CENTER)$");
    double sizes[3] = {0, 0, 0};
    std::string font;
    double size = 0;
    bool point = false;
    TextPiece cur;
    std::smatch m;
    for (const std::string& l : lines(eps)) {
        if (std::regex_match(l, m, size_def)) {
            sizes[m[1] == "SF" ? 0 : m[1] == "SSF" ? 1 : 2] = std::stod(m[2]);
        } else if (std::regex_match(l, m, font_line)) {
            font = m[1];
            // The size is looked up at this moment, so the size definitions must come before the
            // font lines that use them.
            size = sizes[m[2] == "SF" ? 0 : m[2] == "SSF" ? 1 : 2];
        } else if (l == "R S N") {
            font.clear();
            point = false;
        } else if (std::regex_match(l, m, move_line)) {
            point = true;
            cur = TextPiece{};
            cur.x = std::stol(m[1]);
            cur.y = std::stol(m[2]);
        } else if (std::regex_match(l, m, rmove_line)) {
            // Several moves in a row add up until the next piece is shown.
            cur.dx += std::stol(m[1]);
            cur.dy += std::stol(m[2]);
        } else if (std::regex_match(l, m, show_line)) {
            // A string counts only while a text point set by a move line is in force; painting or
            // a reset ends it.
            if (!point) continue;
            cur.centred = m[2] == "CENTER";
            cur.bold = font == "Times-Bold";
            cur.size = size;
            cur.text = shown(m[1], font == "Symbol");
            out.push_back(cur);
            // Only the moves start afresh; the run's point stays for the pieces that follow in the
            // same run.
            cur.dx = cur.dy = 0;
        } else if (l == " O" || l == " F") {
            point = false;
        }
    }
    return out;
}

std::vector<TextPiece> svg_texts(const std::string& svg) {
    std::vector<TextPiece> out;
    const std::regex text_tag("^<text([^>]*)>");
    const std::regex tspan("<tspan([^>]*)>([^<]*)</tspan>");
    for (const std::string& l : lines(svg)) {
        std::smatch m;
        if (!std::regex_search(l, m, text_tag)) continue;
        const std::string tag = m[1];
        TextPiece run;
        // Both coordinates and each font size must be present: std::stol and std::stod throw on an
        // empty string. Only dx and dy may be left out, and then count as 0.
        run.x = std::stol(attribute(tag, "x"));
        // SVG's y grows downwards, so y and dy are negated to match the EPS: dy="30" becomes a
        // move of -30.
        run.y = -std::stol(attribute(tag, "y"));
        run.centred = attribute(tag, "text-anchor") == "middle";
        for (auto it = std::sregex_iterator(l.begin(), l.end(), tspan);
             it != std::sregex_iterator(); ++it) {
            const std::string a = (*it)[1];
            // Each span starts from the run's own point, so its moves are relative to the piece
            // before and don't pile up.
            TextPiece p = run;
            p.bold = attribute(a, "font-weight") == "bold";
            p.size = std::stod(attribute(a, "font-size"));
            const std::string dx = attribute(a, "dx"), dy = attribute(a, "dy");
            p.dx = dx.empty() ? 0 : std::stol(dx);
            p.dy = dy.empty() ? 0 : -std::stol(dy);
            p.text = unescape((*it)[2]);
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace pagecompare
