// The bitmap font loader over hostile bytes in a font file: LOADFONT, then
// every code measured and drawn at the screen's edges as the toolkit draws
// text; then start-up with the bytes as every one of the program's fonts,
// which draws the whole main window with them.
#include <cstdint>
#include <string>

#include "base/runerror.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "sandbox.h"
#include "shell/kvt.h"
#include "toolkit/fonts.h"

namespace {

const char* const NAMES[] = {"dub8", "dub8b", "dub10", "dub12b", "sym8", "math8"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsandbox::enter();
    fuzzsandbox::put_delivered_prefs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsandbox::tidy();
    fuzzsandbox::put_delivered_prefs();
    fuzzsandbox::spit(fuzzsandbox::folder() / "TEST.FNT", data, size);

    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    pc::graphics_mode();
    FONTPATH = ".\\";
    FONTLOADED = LOADFONT("TEST");
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    (void)GETGTEXTLEN(all);
    // Inside the screen and over each of its edges; the copies of bold,
    // shadowed and raised text once.
    CHARSPACE = 1;
    DRAWTEXT(all, 200, 100, 2, 15);
    DRAWTEXT(all, -5, -3, 2, 15);
    DRAWTEXT(all, 470, 630, 2, 15);
    BOLD = SHADOW = RAISED = -1;
    DRAWTEXT(all, 0, 0, 0, 14);
    pc::text_mode();

    for (const char* n : NAMES)
        fuzzsandbox::spit(fuzzsandbox::folder() / (std::string(n) + ".FNT"), data, size);
    RESETALL();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    fuzzsandbox::run_program();
    return 0;
}
