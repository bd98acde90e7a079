// The batch mode's command line over hostile bytes: the input split at line
// ends is the argument list after "modalis --batch", run through BATCHMAIN
// as main does. Only the exit statuses of the batch mode may come back.
#include <cstdint>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "sandbox.h"
#include "shell/batch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsandbox::enter();
    fuzzsandbox::copy_fonts();
    // A field data file for --load in.dat, written by the batch mode itself.
    const char* make[] = {"modalis",     "--batch", "--geometry", "circular",
                          "--divisions", "6",       "--data",     "in.dat"};
    if (BATCHMAIN(static_cast<int>(std::size(make)), const_cast<char**>(make)) != BATCHOK)
        fuzzsandbox::fault("cannot write the data file for --load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Files stay inside the sandbox: no paths with folders in them, in either
    // form (a backslash separates folders of the drive form too, and ".."
    // there climbs above the sandbox).
    if (text.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return 0;
    std::vector<std::string> args{"modalis", "--batch"};
    size_t at = 0;
    while (at <= text.size()) {
        const size_t nl = text.find('\n', at);
        args.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    if (args.size() > 64) return 0;
    // Each frame of an animated picture is a whole computation and drawing
    // of the main window: a slow input, not another kind of one.
    for (const std::string& a : args)
        if (a == "--gif") return 0;
    fuzzsandbox::tidy({"in.dat"});
    fuzzsandbox::put_delivered_prefs();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = BATCHMAIN(static_cast<int>(args.size()), argv.data());
    if (status != BATCHOK && status != BATCHRUNERROR && status != BATCHREFUSED)
        fuzzsandbox::fault("exit status " + std::to_string(status));
    return 0;
}
