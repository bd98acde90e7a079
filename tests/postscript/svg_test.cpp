// The SVG page beside the EPS page: the device's own output for each kind of
// mark, and whole pages of the real model drawn both ways, rendered by
// Ghostscript, rsvg-convert and Chromium and compared as pictures (without
// their texts) and as texts read back from both files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "model/freq.h"
#include "model/hooks.h"
#include "model/modelist.h"
#include "model/numtext.h"
#include "model/problem.h"
#include "pagecompare.h"
#include "plotgeom/boundarylines.h"
#include "plotgeom/legendlines.h"
#include "plotgeom/levels.h"
#include "plotgeom/modechartlines.h"
#include "postscript/prgraph.h"
#include "postscript/prmodes.h"
#include "postscript/prpage.h"
#include "postscript/svgdevice.h"
#include "pstest_support.h"
#include "records/loop.h"
#include "records/paramfields.h"
#include "records/prefs.h"

namespace {

using namespace pagecompare;

// Returns the first value found, or an empty string when the attribute is absent. The whitespace
// required before the name keeps "d" from matching inside id="c1". The name goes into the pattern
// unescaped, so it must hold no regex characters.
std::string attribute_of(const std::string& element, const std::string& name) {
    std::smatch m;
    if (std::regex_search(element, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return {};
}

// Starts with a space because the expected strings append it directly to "<tspan".
const std::string FAMILY = " font-family=\"Times, Times New Roman, Nimbus Roman, serif\"";

// ---- The device's output ---------------------------------------------------------

class Svg : public ::testing::Test {
protected:
    // PRFORMAT has to be chosen before INITPOST, which writes the opening lines of the document in
    // that format. Clearing the sink afterwards drops those lines, so a test's first take() starts
    // with its own marks.
    void SetUp() override {
        RESETPARAMS();
        RESETPOSTSCRIPT();
        PRUSESINK(&sink);
        PRFORMAT = PageFormat::SVG;
        ASSERT_TRUE(INITPOST());
        sink.clear();
    }
    void TearDown() override { RESETPOSTSCRIPT(); }
    // Hands over the lines written since the last call and empties the sink, so each expectation
    // covers only the drawing calls just before it.
    std::vector<std::string> take() {
        auto l = pstest::lines_of(sink.text());
        sink.clear();
        return l;
    }
    StringSink sink;
};

// One call of each primitive under one viewport, compared line by line. A viewport unit is ten
// device units, so the clip is 1000 wide and high. World y runs down from the top edge at device
// 1000: y = 2 is device 998, written as -998 because SVG's y axis points down.
TEST_F(Svg, MarksAndTheirColours) {
    PRVIEW(0, 0, 100, 100);
    ISCOLOR = -1;
    PRLINE(1, 2, 3, 4, 0);
    PRDOTLINE(1, 2, 3, 4, 4);
    PRBOX(1, 2, 3, 4, 15);
    PRFILLEDBOX(1, 2, 3, 4, 8);
    ISCOLOR = 0;
    // In grey output the level is the colour number divided by 11: 5 / 11 * 255 is 115.9, rounded
    // to 116, which is 74 in hexadecimal.
    PRLINE(1, 2, 3, 4, 5);
    PRLINE(1, 2, 3, 4, 20);  // grey output: white from 11 up
    ISCOLOR = -1;
    PRLINE(1, 2, 3, 4, 16);  // outside the palette: the colour before stays
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "<clipPath id=\"c1\"><rect x=\"0\" y=\"-1000\" width=\"1000\" "
                          "height=\"1000\"/></clipPath>",
                          "<g clip-path=\"url(#c1)\">",
                          "<path d=\"M1 -998L3 -996\" stroke=\"#000000\"/>",
                          "<path d=\"M1 -998L3 -996\" stroke=\"#ff0000\" "
                          "stroke-dasharray=\"1 1\"/>",
                          "<path d=\"M3 -998H1V-996H3V-998\" stroke=\"#ffffff\"/>",
                          "<g shape-rendering=\"crispEdges\">",
                          "<path d=\"M1 -998V-996H3V-998Z\" fill=\"#0000e5\"/>",
                          "</g>",
                          "<path d=\"M1 -998L3 -996\" stroke=\"#747474\"/>",
                          "<path d=\"M1 -998L3 -996\" stroke=\"#ffffff\"/>",
                          "<path d=\"M1 -998L3 -996\" stroke=\"#ffffff\"/>",
                      }));
    // A second viewport ends the group of the first.
    PRVIEW(-10, -20, 30, 40);
    // The y range -20 to 40 becomes device -200 to 400. Negated, its top edge is -400 and its
    // height 600. The clip path needs a new id, since an id must be unique within the document.
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "</g>",
                          "<clipPath id=\"c2\"><rect x=\"-100\" y=\"-400\" width=\"400\" "
                          "height=\"600\"/></clipPath>",
                          "<g clip-path=\"url(#c2)\">",
                      }));
}

// The arc has to be the same chain of straight segments as on the EPS page, not an SVG arc
// command, so its points are read back and each is checked against the circle.
TEST_F(Svg, ArcIsTheEpsPagesSegments) {
    PRVIEW(0, 0, 500, 500);
    take();
    ISCOLOR = -1;
    PRCIRCLE(1000, 1000, 200, 200, 0, PI / 2, 0);  // 90 segments of one degree
    const auto l = take();
    ASSERT_EQ(l.size(), 1u);
    const std::string d = attribute_of(l[0], "d");
    std::vector<std::pair<double, double>> pts;
    const std::regex pt("[ML](-?[0-9.]+) (-?[0-9.]+)");
    // Collects the coordinate pair after each M or L. 90 segments give 91 points, because the
    // starting point counts too.
    for (auto it = std::sregex_iterator(d.begin(), d.end(), pt); it != std::sregex_iterator(); ++it)
        pts.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    ASSERT_EQ(pts.size(), 91u);
    // World (1000, 1000) is device (1000, 4000), y -4000 in the SVG.
    for (size_t k = 0; k < pts.size(); ++k) {
        // Point k lies at k degrees. The sine is added before the sign change, as device y points
        // up; the tolerance of 0.01 leaves room for the decimals dropped in the file.
        const double a = static_cast<double>(k) * PI / 180.0;
        EXPECT_NEAR(pts[k].first, 1000 + 200 * std::cos(a), 0.01) << k;
        EXPECT_NEAR(pts[k].second, -(4000 + 200 * std::sin(a)), 0.01) << k;
    }
}

// Strings printed after one PRMOVETO share a text element, with a tspan for each string carrying
// its own font and colour. The next PRMOVETO, a drawing, a new viewport or the end of the document
// closes that element.
TEST_F(Svg, TextsFollowOneAnotherInTheirFontsAndColours) {
    PRVIEW(0, 0, 100, 100);
    take();
    ISCOLOR = -1;
    PRMOVETO(5, 15);
    SYMBOL();
    PRPRINT("j");
    ROMAN();
    // A relative move between two strings becomes a dy on the next tspan, so the line of text is
    // not broken up.
    RMOVETO(0, 6);
    PRPRINT("a<b&c");
    MYCOLOR(4);
    SYMBOL();
    PRPRINT(std::string(1, static_cast<char>(176)));
    ROMAN();
    PRMOVETO(50, 50);
    PRCENTER("dB mag.");
    PRFONT(FONTLIST, FontSize::SMALL);
    PRMOVETO(1, 1);
    // The length 8 takes in the tab character, which the writer leaves out of the text: the
    // expected string is "tabhere".
    PRPRINT(std::string("tab\there", 8));
    PRLINE(0, 0, 1, 1, 0);
    PRPRINT("no point");  // a drawing ended the text: nowhere to show it
    PRVIEW(0, 0, 100, 100);
    PRMOVETO(2, 2);
    PRPRINT("after");  // the viewport brought back black and the default font
    CLOSEPOST();
    // The sizes are the 111.1111 and 88.88889 of the EPS prolog, rounded to two decimals. At 0.09
    // point to the unit they are 10 and 8 points.
    const std::string bold = FAMILY + " font-size=\"111.11\" font-weight=\"bold\"";
    const std::string symbol = FAMILY + " font-size=\"111.11\"";
    const std::string small = FAMILY + " font-size=\"88.89\"";
    // Of the two closing groups at the end, the first belongs to the second viewport and the
    // second to the group opened in the header that SetUp dropped.
    EXPECT_EQ(take(),
              (std::vector<std::string>{
                  "<text xml:space=\"preserve\" x=\"5\" y=\"-985\"><tspan" + symbol +
                      " fill=\"#000000\">\u03d5</tspan><tspan" + bold +
                      " fill=\"#000000\" dy=\"6\">a&lt;b&amp;c</tspan><tspan" + symbol +
                      " fill=\"#ff0000\">\u00b0</tspan></text>",
                  "<text xml:space=\"preserve\" x=\"50\" y=\"-950\" text-anchor=\"middle\"><tspan" +
                      bold + " fill=\"#ff0000\">dB mag.</tspan></text>",
                  "<text xml:space=\"preserve\" x=\"1\" y=\"-999\"><tspan" + small +
                      " fill=\"#ff0000\">tabhere</tspan></text>",
                  "<path d=\"M0 -1000L1 -999\" stroke=\"#000000\"/>",
                  "</g>",
                  "<clipPath id=\"c2\"><rect x=\"0\" y=\"-1000\" width=\"1000\" "
                  "height=\"1000\"/></clipPath>",
                  "<g clip-path=\"url(#c2)\">",
                  "<text xml:space=\"preserve\" x=\"2\" y=\"-998\"><tspan" + bold +
                      " fill=\"#000000\">after</tspan></text>",
                  "</g>",
                  "</g>",
                  "</svg>",
              }));
}

// Checks the size and viewBox for both page kinds. The left edge is (72 - 18) / 0.09 = 600 and the
// width 432 / 0.09 = 4800. The top is (648 - 354) / 0.09 = 3266.67 for one field and (720 - 354) /
// 0.09 = 4066.67 for both, negated as SVG y.
TEST_F(Svg, DocumentIsTheSizeOfTheEpsPagesBox) {
    // Ends the document that SetUp opened, so that the loop starts each kind from a closed writer.
    CLOSEPOST();
    for (int kind : {1, 2}) {
        sink.clear();
        PRPAGEKIND = static_cast<int16_t>(kind);
        ASSERT_TRUE(INITPOST());
        CLOSEPOST();
        const auto l = take();
        ASSERT_GE(l.size(), 3u);
        EXPECT_EQ(l[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        // The box of 72 216 504 648 points (both fields: 72 72 504 720)
        // in device units of 0.09 point from (18, 354).
        EXPECT_EQ(attribute_of(l[1], "width"), "432pt");
        EXPECT_EQ(attribute_of(l[1], "height"), kind == 1 ? "432pt" : "648pt");
        EXPECT_EQ(attribute_of(l[1], "viewBox"),
                  kind == 1 ? "600 -3266.67 4800 4800" : "600 -4066.67 4800 7200");
        EXPECT_EQ(l.back(), "</svg>");
    }
    // The page kind is a global, so it goes back to the single-field value used elsewhere.
    PRPAGEKIND = 1;
}

// Only the last extension counts, in upper or lower case, and the dot is required: "svg" and
// "page.svg.eps" are not SVG names, while ".svg" with nothing before it is.
TEST(SvgName, EndingChoosesTheFormat) {
    struct Case {
        const char* name;
        bool svg;
    } cases[] = {{"C:\\PAGE.SVG", true},  {"page.svg", true},  {"a.Svg", true},
                 {".svg", true},          {"page.eps", false}, {"svg", false},
                 {"page.svg.eps", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(ISSVGNAME(c.name), c.svg) << c.name;
}

// ---- Whole pages, drawn both ways --------------------------------------------------

struct PageCase {
    // Used as the test's suffix and in the picture's file name, so it must be unique among the
    // cases and hold only letters, digits and underscores.
    const char* name;
    uint8_t ctype;
    const char* kvt;
    int plane;  // 1 cross-section, 2 y-z or phi plane, 3 x-z plane
    int16_t ptype;
    bool colour;
    int page;  // 1 one field, 2 both fields, 3 the mode chart
};

// Gives the fields that apply to a cross-section type distinct nonzero numbers, after a reset so
// that none is left from the page before. Type 6, for example, gets EFBCM 4, EFSPHI0D 5 and
// EFPHIPLANED 6, while type 2 gets EFBCM 4 and the x and y pair 6 and 7 in place of EFPHIPLANED.
void fields_for(uint8_t ctype) {
    RESETPARAMFIELDS();
    EFACM = 1;
    EFCCM = 2;
    EFZINCM = 3;
    const bool core = ctype == 4 || ctype == 6 || ctype == 8;
    if (ctype == 2 || core) EFBCM = 4;
    if (ctype == 5 || ctype == 6) EFSPHI0D = 5;
    if (ctype == 2) {
        EFXINCM = 6;
        EFYINCM = 7;
    } else {
        EFPHIPLANED = 6;
    }
}

class SvgPage : public ::testing::TestWithParam<PageCase> {
protected:
    // The model and the plot settings are globals, so each is reset to keep one page from
    // depending on the page before. No document is opened here, unlike in Svg: the page functions
    // write their own header.
    void SetUp() override {
        RESETPARAMS();
        RESETHOOKS();
        RESETLEVELS();
        RESETPLOTCOLOURS();
        RESETBOUNDARY();
        RESETLEGEND();
        RESETPOSTSCRIPT();
        PRUSESINK(&sink);
    }
    void TearDown() override { RESETPOSTSCRIPT(); }

    // Computes the problem once, so that both formats are drawn from the same numbers. The
    // settings after SETDEFAULTS must stay after it, or its defaults could replace them.
    void setup(const PageCase& c) {
        CTYPE = c.ctype;
        KVT = c.kvt;
        SETDEFAULTS();
        // Exactly one of the three cuts is 2 and the others are 1; plane 2, for example, gives 1,
        // 2, 1.
        CUT1 = c.plane == 1 ? 2 : 1;
        CUT2 = c.plane == 2 ? 2 : 1;
        CUT3 = c.plane == 3 ? 2 : 1;
        NDIM = 30;
        PTYPE = c.ptype;
        ISCOLOR = c.colour ? -1 : 0;
        fields_for(c.ctype);
        CUTOFF();
        // The mode chart is drawn from the list of modes and needs no field values, so the field
        // calculation is skipped for it.
        if (c.page != 3) CALCEH();
    }
    // Draws the prepared problem in one format and returns the whole document as a copy, which the
    // next call's clear cannot touch. A page number other than 1, 2 or 3 leaves ok false and fails
    // the test.
    std::string page(const PageCase& c, PageFormat f) {
        PRFORMAT = f;
        sink.clear();
        bool ok = false;
        if (c.page == 1) ok = PRINTONEFIELD();
        if (c.page == 2) ok = pstest::both_fields_page();
        if (c.page == 3) {
            const MODESPECTRUM modes = CHARTMODES();
            std::vector<PRMODELINE> lines;
            for (const MODEROW& r : modes.ROWS)
                lines.push_back({MODESHORTNAME(r), NUMTEXT(r.fc, 4), r.propagates ? "prop." : ""});
            ok = PRINTMODECHART(MODECHARTLINES(modes, F, KVT != std::string("CV")), lines);
        }
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // this method returns a string.
        EXPECT_TRUE(ok);
        PRFORMAT = PageFormat::EPS;
        return sink.text();
    }
    StringSink sink;
};

// The pictures are compared at 300 dpi made 75 by taking the mean of each
// 4 x 4 block: Ghostscript's clipped and thin lines come out darker than
// rsvg-convert's, a line missing or one point (four pixels) away is
// seen, and a colour may differ by TOLERANCE in each channel. The largest
// group of touching pixels one picture may hold that the other does not
// explain: a pixel where the two programs round an edge differently, never
// a mark.
constexpr int DPI = 300, SHRINK = 4, TOLERANCE = 40;
constexpr long STRAYPIXELS = 2;

// The drawing of an EPS page and of an SVG document, without the texts.
struct Drawn {
    Picture eps, svg;
};
// Renders both documents to the same pixel size. hpt is the page height in points: 432 by 648
// points at 300 dpi is 1800 by 2700 pixels, and 450 by 675 after shrinking. The texts are taken
// out first, since they are compared as strings.
Drawn draw(const std::string& eps, const std::string& svg, const std::string& name, int hpt) {
    std::string log;
    Drawn d;
    d.eps = shrink(render_eps(eps_without_text(eps), name, DPI, log), SHRINK);
    EXPECT_TRUE(d.eps.ok()) << log;
    d.svg = shrink(render_svg(svg_without_text(svg), name, 432 * DPI / 72, hpt * DPI / 72, log),
                   SHRINK);
    EXPECT_TRUE(d.svg.ok()) << log;
    return d;
}

// Compares the two formats in two passes, first the texts piece by piece and then the remaining
// drawing as pictures.
TEST_P(SvgPage, DrawsWhatTheEpsPageDraws) {
    if (!pstest::have_ghostscript() || !have_rsvg())
        GTEST_SKIP() << "gs or rsvg-convert not installed";
    const PageCase c = GetParam();
    setup(c);
    const std::string eps = page(c, PageFormat::EPS), svg = page(c, PageFormat::SVG);
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);

    // The texts: the same strings at the same points in the same type.
    const std::vector<TextPiece> te = eps_texts(eps), ts = svg_texts(svg);
    // Without a minimum, two empty lists would count as equal. The sizes are asserted next because
    // the loop indexes both lists.
    EXPECT_GT(te.size(), 10u);
    ASSERT_EQ(te.size(), ts.size());
    for (size_t k = 0; k < te.size(); ++k)
        EXPECT_EQ(te[k], ts[k]) << k << ": EPS " << describe(te[k]) << ", SVG " << describe(ts[k]);

    // The drawing.
    const Drawn d = draw(eps, svg, std::string(c.name) + "_notext", c.page == 2 ? 648 : 432);
    const Picture &se = d.eps, &ss = d.svg;
    ASSERT_EQ(se.w, ss.w);
    ASSERT_EQ(se.h, ss.h);
    // Each call finds only what its first picture has and its second does not explain, so both
    // directions are needed.
    const Difference a = unexplained(se, ss, TOLERANCE), b = unexplained(ss, se, TOLERANCE);
    EXPECT_LE(a.largest, STRAYPIXELS) << "the EPS page has a mark the SVG page lacks, near (" << a.x
                                      << ", " << a.y << "); " << a.pixels << " pixels";
    EXPECT_LE(b.largest, STRAYPIXELS) << "the SVG page has a mark the EPS page lacks, near (" << b.x
                                      << ", " << b.y << "); " << b.pixels << " pixels";
}

// The comparison above sees a mark that one page lacks or has elsewhere:
// one contour cell, one arrow, the outline moved by 2.7 points.
TEST_F(SvgPage, ComparisonSeesAMissingOrMovedMark) {
    if (!pstest::have_ghostscript() || !have_rsvg())
        GTEST_SKIP() << "gs or rsvg-convert not installed";
    // A plain TEST_F has no parameter, so the case is built here and GetParam must not be called.
    const PageCase c{"circular", 3, "WG", 1, 2, true, 2};
    setup(c);
    const std::string eps = page(c, PageFormat::EPS), svg = page(c, PageFormat::SVG);
    std::vector<std::string> l = pstest::lines_of(svg);
    std::vector<size_t> cells, strokes;
    size_t arc = 0, most = 0;
    // Sorts the SVG lines by their content: closed filled paths are cells, stroked lines after the
    // first cell are strokes, and the line with the most L commands is the outline. Strokes drawn
    // before any cell are left out.
    for (size_t k = 0; k < l.size(); ++k) {
        if (l[k].find(" fill=\"#") != std::string::npos && l[k].rfind("<path", 0) == 0 &&
            l[k].find('Z') != std::string::npos)
            cells.push_back(k);
        if (l[k].find(" stroke=") != std::string::npos && !cells.empty()) strokes.push_back(k);
        const size_t n = static_cast<size_t>(std::count(l[k].begin(), l[k].end(), 'L'));
        if (n > most) {
            most = n;
            arc = k;
        }
    }
    // These minimums show that the search found the marks, and keep the indexes used below, such
    // as strokes[17], within range.
    ASSERT_GT(cells.size(), 20u);
    ASSERT_GT(strokes.size(), 30u);
    ASSERT_GT(most, 300u) << "the outline circle";
    auto joined = [](const std::vector<std::string>& v) {
        std::string t;
        for (const auto& x : v) t += x + "\n";
        return t;
    };
    struct Fault {
        const char* what;
        std::vector<std::string> lines;
    };
    std::vector<Fault> faults;
    {
        Fault f{"a cell left out", l};
        // Clearing a line instead of erasing it keeps the other line numbers valid; the blank line
        // left behind draws nothing.
        f.lines[cells[cells.size() / 4]].clear();
        faults.push_back(f);
    }
    {
        Fault f{"an arrow left out", l};
        // Strokes 15, 16 and 17 together are treated as one arrow.
        for (int k = 0; k < 3; ++k) f.lines[strokes[15 + static_cast<size_t>(k)]].clear();
        faults.push_back(f);
    }
    {
        Fault f{"the outline moved", l};
        std::string moved;
        const std::string& a = l[arc];
        const std::regex pt("([ML])(-?[0-9.]+) ");
        std::smatch m;
        std::string rest = a;
        // Adds 30 to each x and leaves y alone: "M600 " becomes "M630.000000 ". 30 units of 0.09
        // point are the 2.7 points of the shift. The match points into rest, so everything needed
        // from it is copied out before rest is replaced.
        while (std::regex_search(rest, m, pt)) {
            moved += m.prefix().str() + m[1].str() + std::to_string(std::stod(m[2]) + 30) + " ";
            rest = m.suffix().str();
        }
        f.lines[arc] = moved + rest;
        faults.push_back(f);
    }
    for (const Fault& f : faults) {
        const Drawn d = draw(eps, joined(f.lines), "fault", 648);
        const Difference a = unexplained(d.eps, d.svg, TOLERANCE),
                         b = unexplained(d.svg, d.eps, TOLERANCE);
        // A mark left out shows only in the EPS-against-SVG direction, so the larger of the two
        // results decides.
        EXPECT_GT(std::max(a.largest, b.largest), STRAYPIXELS) << f.what;
    }
}

// Chromium shows the SVG page as rsvg-convert does: the same drawing, at
// 2 device pixels to the CSS pixel (192 dpi) against Ghostscript's.
TEST_F(SvgPage, OpensInChromium) {
    if (!pstest::have_ghostscript() || !have_chromium())
        GTEST_SKIP() << "gs or chromium not installed";
    const PageCase c{"chromium", 5, "CV", 1, 2, true, 1};
    setup(c);
    const std::string eps = page(c, PageFormat::EPS), svg = page(c, PageFormat::SVG);
    std::string log;
    // 432 points at 192 dpi are 1152 pixels, the same as 576 CSS pixels doubled. Shrinking by 3
    // brings both pictures to 384.
    const Picture pe = shrink(render_eps(eps_without_text(eps), "chromium", 192, log), 3);
    ASSERT_TRUE(pe.ok()) << log;
    const Picture pc =
        shrink(render_chromium(svg_without_text(svg), "chromium", 432, 432, 2, log), 3);
    ASSERT_TRUE(pc.ok()) << log;
    ASSERT_EQ(pe.w, pc.w);
    ASSERT_EQ(pe.h, pc.h);
    const Difference a = unexplained(pe, pc, TOLERANCE), b = unexplained(pc, pe, TOLERANCE);
    EXPECT_LE(a.largest, STRAYPIXELS) << "near (" << a.x << ", " << a.y << ")";
    EXPECT_LE(b.largest, STRAYPIXELS) << "near (" << b.x << ", " << b.y << ")";
    // With its texts, Chromium shows more than the drawing.
    const Picture full = shrink(render_chromium(svg, "chromium_text", 432, 432, 2, log), 3);
    ASSERT_TRUE(full.ok()) << log;
    // The comparison above leaves out the texts, so it would pass even if Chromium showed none.
    // Here the full page must differ from its own textless picture.
    EXPECT_GT(unexplained(full, pc, TOLERANCE).pixels, 100) << "the texts are shown";
}

// Between them the cases cover one field, both fields and the mode chart, in colour and in grey,
// for waveguide and cavity. The last argument turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Pages, SvgPage,
    ::testing::Values(PageCase{"circular_both", 3, "WG", 1, 2, true, 2},
                      PageCase{"rectangular_vectors", 2, "WG", 2, 1, true, 1},
                      PageCase{"sectorcore_contour_grey", 6, "CV", 2, 3, false, 1},
                      PageCase{"coaxbaffle_both_grey", 8, "WG", 1, 2, false, 2},
                      PageCase{"baffle_modes", 7, "WG", 1, 2, true, 3}),
    [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

}  // namespace
