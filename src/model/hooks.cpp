// Warning and progress-bar hooks of the model.
#include "model/hooks.h"

#include <cstdio>

#include "base/console.h"

// The count rises before the route is chosen, so hooked and printed warnings both count.
void MODELWARN(const std::vector<std::string>& lines) {
    ++MODELWARNCOUNT;
    if (MODELWARNHOOK) {
        MODELWARNHOOK(lines);
        return;
    }
    // Only this fallback converts from CP437; a hook receives the lines unconverted.
    for (const auto& l : lines) std::fprintf(stderr, "%s\n", pc::cp437_to_utf8(l).c_str());
}

void STARTBAR() {
    IROTATE = 0;
    if (STARTBARHOOK) STARTBARHOOK();
}

void STEPBAR() {
    if (STEPBARHOOK) STEPBARHOOK();
    ++IROTATE;
}

// IROTATE keeps its last value until the next STARTBAR.
void CLEARBAR() {
    if (CLEARBARHOOK) CLEARBARHOOK();
}
