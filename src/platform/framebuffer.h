// The stand-in for the PC display: a 640 x 480 framebuffer of palette
// indices 0..15 and a 16-register palette of 6-bit red, green and blue levels.
//
// Every drawing routine clips to the screen, and to the clip rectangle when
// one is set. Coordinates are screen pixels,
// column x from the left, row y from the top. A backend (SDL window or
// headless) shows the framebuffer; drawing only marks it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

inline constexpr int SCREEN_W = 640;
inline constexpr int SCREEN_H = 480;

struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;  // 0..63 each
    bool operator==(const Rgb6&) const = default;
};

// --- modes ------------------------------------------------------------------
// Whether the display can show 640 x 480 in 16 colours. On failure `reason`
// says why (for the second line of the no-display message).
bool display_available(std::string& reason);
// Switches to graphics (clears the framebuffer to 0; the palette keeps its
// registers) or back to text mode.
void graphics_mode();
void text_mode();
bool in_graphics_mode();
// Text-mode output for the fatal start-up messages: goes to standard output.
void text_print(const std::string& line);

// --- palette ----------------------------------------------------------------
// Drawing colours keep their low four bits (as the four bit planes do).
// A register outside 0..15 raises ILLEGAL_FUNCTION_CALL; levels are clamped
// to 0..63; an attribute-map entry outside 0..15 raises ILLEGAL_FUNCTION_CALL.
void set_palette(int reg, int r, int g, int b);  // 6-bit levels, reg 0..15
Rgb6 get_palette(int reg);
// Attribute map: attribute i shows palette register map[i] (16 entries).
void set_attribute_map(const int16_t map[16]);
int attribute_register(int attr);

// --- clipping ---------------------------------------------------------------
// Every drawing routine below (cls and restore_area excepted) leaves the
// pixels outside the clip rectangle alone, as a graphics viewport does. The
// rectangle (corners in any order) is held to the screen; one that misses
// the screen clips everything. reset_clip() gives back the whole screen.
void set_clip(int x1, int y1, int x2, int y2);
void reset_clip();

// --- framebuffer ------------------------------------------------------------
void cls(int colour = 0);
void pset(int x, int y, int colour);
int point(int x, int y);  // -1 outside the screen
// Line with a 16-bit style mask: bit 15 first, one bit per pixel along the line,
// repeating; a 0 bit leaves the pixel unchanged.
void line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
void box(int x1, int y1, int x2, int y2, int colour);       // outline
void fill_box(int x1, int y1, int x2, int y2, int colour);  // filled
// Elliptic arc centred at (cx, cy) with horizontal radius r; vertical radius is
// r * aspect (rounded to whole pixels). Angles in radians, counter-clockwise
// as seen on screen, 0 along +x, measured as the ellipse parameter
// (x = r cos a, y = r aspect sin a). The arc runs counter-clockwise from
// start to end; an end below the start wraps past 2*pi. start == end, or an
// end at least 2*pi past the start, draws the whole ellipse. A negative
// radius, one above 1,000,000 pixels or a non-finite angle draws nothing.
void arc(int cx, int cy, int r, int colour, double start, double end, double aspect = 1.0);
void circle(int cx, int cy, int r, int colour, double aspect = 1.0);
// Flood fill from (x, y) up to pixels of colour `border`.
void paint(int x, int y, int fill_colour, int border);
// Horizontal span, the building block of filled shapes.
void hspan(int x1, int x2, int y, int colour);

// Exact copy of a screen area and its restoration. The area is clipped to
// the screen (corners in any order); restoring a record whose rectangle or
// pixel count does not fit raises ILLEGAL_FUNCTION_CALL.
struct ScreenArea {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    std::vector<uint8_t> pixels;
    bool operator==(const ScreenArea&) const = default;
};
ScreenArea save_area(int x1, int y1, int x2, int y2);
void restore_area(const ScreenArea& area);

// Raw access for backends and tests: SCREEN_W * SCREEN_H bytes, row-major.
// framebuffer_mut() counts as a change (the caller is about to write).
const uint8_t* framebuffer();
uint8_t* framebuffer_mut();
// Counter that grows whenever the framebuffer or palette changes.
uint64_t frame_version();
void mark_changed();

// The screen as 8-bit RGB (palette and attribute map applied), 640*480*3 bytes.
std::vector<uint8_t> rgb_image();
// Writes the screen as a 4-bit palette PNG (the program's own encoder, see
// platform/png.h): the same screen gives the same bytes in every build. The
// file is replaced only when complete. Returns false on failure.
bool write_png(const std::string& path);
// The same, with the reason of a failure in `why`: the system's own words
// for the call that failed ("No such file or directory", "Permission
// denied", "No space left on device"), or what the writer found ("is a
// directory").
bool write_png(const std::string& path, std::string& why);

// --- additions for backends and tests -----------------------------------------
struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;  // 0..255 each
};
// What attribute `attr` (0..15) looks like now: its palette register through
// the attribute map, each 6-bit level v widened to (v * 255 + 31) / 63.
Rgb8 attribute_rgb8(int attr);
// Back to the state after power-on: framebuffer 0, the default VGA colours in
// the palette, the identity attribute map, text mode (tests call it first).
void reset_display();

}  // namespace pc
