/*
 * Asks a question by filling the shared record MBDT and then running the toolkit's box, with the
 * global BOLD cleared for that call.
 */
#include "dialogs/msgbox.h"

#include "dialogs/windowcolours.h"
#include "toolkit/tavik.h"

void MSGBOXSETUP(const std::string& first, const std::string& second) {
    // Replaces the whole record, so anything a caller put into MBDT before MSGBOXSHOW is lost.
    MBDT = MESSAGEBOXDATATYPE{};
    MBDT.BOXBACKCOLOR = MSGBACK;
    MBDT.BOXLIGHTCOLOR = MSGLIGHT;
    MBDT.BOXDARKCOLOR = MSGDARK;
    MBDT.BOXTEXTCOLOR = TEXTCOLOR;
    MBDT.BOXBORDERCOLOR = MSGBORDER;
    MBDT.BUTBACKCOLOR = BUTTONBACK;
    MBDT.BUTLIGHTCOLOR = BUTTONHIGH;
    MBDT.BUTDARKCOLOR = BUTTONLOW;
    MBDT.BUTTEXTCOLOR = BUTTONTEXT;
    MBDT.FONTID.FILENAME = "dub10";
    MBDT.BUTONETEXT = first;
    MBDT.BUTTWOTEXT = second;
}

int16_t MSGBOXSHOW(const std::vector<std::string>& lines, const std::string& first,
                   const std::string& second) {
    MSGBOXSETUP(first, second);
    const int16_t savedbold = BOLD;
    // Cleared after the setup and before the box is drawn, since BOLD is not part of MBDT.
    BOLD = 0;
    const int16_t answer = MESSAGEBOX(lines);
    BOLD = savedbold;
    return answer;
}
