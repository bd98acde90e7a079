#include "postscript/pagedevice.h"

#include "files/files.h"

namespace {

constexpr int PSCHANNEL = 5;

}  // namespace

void ChannelSink::put_line(const std::string& line) {
    pc::write_text(PSCHANNEL, line + StringSink::PSEOL);
}

void ChannelSink::finish() {
    pc::close_file(PSCHANNEL);
}

void ChannelSink::abandon() {
    pc::abandon_file(PSCHANNEL);
}

bool INKRGB(const Ink& ink, PageRgb& rgb) {
    if (ink.grey) {
        // The level follows the index: 0 black, 11 and above white; a
        // negative index is black, as setgray takes it.
        float g = static_cast<float>(ink.index) / 11.0f;
        if (g > 1.0f) g = 1.0f;
        if (g < 0.0f) g = 0.0f;
        rgb = {g, g, g};
        return true;
    }
    if (ink.index < 0 || ink.index > 15) return false;
    if (ink.screen) {
        const uint8_t* c = SCREENRGB[ink.index];
        rgb = {c[0] / 63.0f, c[1] / 63.0f, c[2] / 63.0f};
        return true;
    }
    rgb = PAGEPALETTE[ink.index];
    return true;
}
