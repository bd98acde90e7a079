// The toolkit: stacked modal windows, buttons, edit fields, list and message
// boxes, bitmap fonts and the event loop, drawn into the platform framebuffer
// and fed by the polled mouse and keyboard.
#pragma once

#include "toolkit/boxes.h"
#include "toolkit/buttons.h"
#include "toolkit/editfields.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/requests.h"
#include "toolkit/windows.h"
