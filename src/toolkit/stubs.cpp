// Placeholder bodies so that users of the toolkit headers link.
#include "toolkit/tavik.h"

// The extern declaration in the font header gives this const array external linkage; without it
// the name would be private to this source. Every row is zero, so drawing that skips clear bits
// leaves the screen unchanged.
const uint8_t ROMFONT8X16[256 * 16] = {};

void TOOLKITRESET() {}
void WINDOWINIT() {}
void COLORINIT() {}
void PALLETE(int16_t, int16_t, int16_t, int16_t) {}
// Handle 1 is offered on every call, since GUILIB here occupies no slot; 0 would mean that none is
// free.
int16_t WINDOWNEXT() { return 1; }
void GUILIB(int16_t) {}
void CLOSEWINDOW() {}
std::string WHATVERSION() { return "TAVIK  1.02O"; }
void WINDOWPRINT(int16_t, int16_t, const std::string&, int16_t, int16_t) {}
void WINDOWPRINTABS(int16_t, int16_t, const std::string&, int16_t, int16_t) {}
void WINDOWLINE(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void PANEL(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void THREEDBOX(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void FILLEDTHREEDBOX(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void THREEDLINE(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void BEVEL(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
// The window code gives the same -1 when no window is current, so callers take that path.
int16_t CLIENTTOP() { return -1; }
int16_t CLIENTLEFT() { return -1; }
int16_t CLIENTBOTTOM() { return -1; }
int16_t CLIENTRIGHT() { return -1; }
int16_t ORIGINROW() { return -1; }
void RESETBUTTONS() {}
void BUTTONSETSTATE(int16_t, int16_t) {}
int16_t BUTTONGETSTATE(int16_t) { return 0; }
void BUTTONTOGGLESTATE(int16_t) {}
int16_t FINDBUTTON(int16_t) { return 0; }
void DELETEBUTTON(int16_t) {}
void DRAWBUTTON(int16_t, bool) {}
void BUTTONFEEDBACK(int16_t, bool, int16_t) {}
void RESETEDITFIELDS() {}
int16_t FINDEDITFIELD(int16_t) { return 0; }
// Text stored with EDITFIELDSETSTRING does not come back from here.
std::string GETEDITFIELD(int16_t) { return {}; }
void EDITFIELDSETSTRING(int16_t, const std::string&) {}
void REDRAWEDITFIELD(int16_t) {}
void EDITFIELDSETSTATE(int16_t, int16_t) {}
int16_t EDITFIELDGETSTATE(int16_t) { return 0; }
void EDITFIELDTOGGLESTATE(int16_t) {}
void DELETEEDITFIELD(int16_t) {}
int16_t EDITFIELDLOOP(int16_t) { return 0; }
void RESETFONTS() {}
// Reports success, so a caller that stores the result in FONTLOADED goes on to its drawing calls.
int16_t LOADFONT(const std::string&) { return -1; }
std::string GETCURRENTFONT() { return {}; }
int16_t GETGTEXTLEN(const std::string&) { return 0; }
void DRAWTEXT(const std::string&, int16_t, int16_t, int16_t, int16_t) {}
void DRAWTEXT1(const std::string&, int16_t, int16_t, int16_t, int16_t, const uint16_t*,
               const std::vector<uint8_t>&, int16_t, int16_t) {}
int16_t ASCMID(const std::string&, int16_t) { return -1; }
void ROMTEXT(const std::string&, int16_t, int16_t, int16_t) {}
void RESETEVENTS() {}
void MOUSEDRIVER(int16_t&, int16_t&, int16_t&, int16_t&) {}
void MOUSEINIT() {}
void MOUSESHOW() {}
void MOUSEHIDE() {}
// Leaves all four references as they were, so the caller must initialise its variables before
// polling.
void MOUSEPOLL(int16_t&, int16_t&, int16_t&, int16_t&) {}
void MOUSEPOSITION(int16_t, int16_t) {}
void MOUSEBORDER(int16_t, int16_t, int16_t, int16_t) {}
// Returns at once instead of waiting, and EVENT then answers 0 for every selector, so a loop that
// runs until some non-zero kind arrives keeps spinning.
void GETEVENT(int16_t) {}
int16_t EVENT(int16_t) { return 0; }
void RESETBOXES() {}
int16_t LISTBOX(const std::vector<std::string>&) { return 0; }
int16_t MESSAGEBOX(const std::vector<std::string>&) { return 0; }
