// The headless backend's script reader (--headless --script FILE) over
// hostile bytes in a script file; an accepted script then drives the whole
// program from start-up until it quits or its actions are used up.
#include <cstdint>
#include <string>

#include "base/runerror.h"
#include "files/files.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "sandbox.h"
#include "shell/kvt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsandbox::enter();
    fuzzsandbox::copy_fonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shots are written where the script says: no paths with folders in
    // them, in either form, so that they stay inside the sandbox.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\") != std::string::npos) return 0;
    fuzzsandbox::tidy();
    fuzzsandbox::put_delivered_prefs();
    fuzzsandbox::spit(fuzzsandbox::folder() / "in.script", data, size);

    RESETALL();
    pc::start_headless();
    pc::reset_headless();
    pc::set_script_end_throws(true);
    if (!pc::load_script((fuzzsandbox::folder() / "in.script").string())) return 0;
    // A long script is a slow input, not a different one.
    if (pc::pending_actions() > 400) return 0;
    fuzzsandbox::run_program();
    return 0;
}
