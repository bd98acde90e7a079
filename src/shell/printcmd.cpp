#include "shell/printcmd.h"

#include "model/params.h"
#include "postscript/prgraph.h"
#include "postscript/prpage.h"
#include "postscript/psstate.h"

// Page layout in page units (x1 left, y1 bottom, x2 right, y2 top): the plot
// or plots above, the parameter list and the title block below.
void PRINTPAGE(int16_t code) {
    if (code == 7) {
        PRPAGEKIND = 1;
        if (!INITPOST()) return;
        PRINTCFL(150, 0, 450, 300);
        PRBARCODE(460, 50, 510, 245);
        PRPRINTPARMS(355, -130, 505, -20);
        PROWNER(150, -130, 345, -20);
        CLOSEPOST();
    } else if (code == 8) {
        // The two-field page is taller; its bounding box is chosen at INITPOST.
        PRPAGEKIND = 2;
        const bool opened = INITPOST();
        PRPAGEKIND = 1;
        if (!opened) return;
        EFIELD = -1;
        HFIELD = 0;
        PRINTCFL(150, 100, 450, 400);
        HFIELD = -1;
        EFIELD = 0;
        PRINTCFL(150, -210, 450, 90);
        PRBARCODE(460, -20, 510, 175);
        PRPRINTPARMS(355, -310, 505, -220);
        PROWNER(150, -310, 345, -220);
        CLOSEPOST();
    }
}
