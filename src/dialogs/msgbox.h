// The program's message box: one look for every caller (the error trap, the
// validation messages, the file dialog's overwrite question), drawn in the
// message-box and button colour roles of windowcolours.h with the "dub10"
// font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fills MBDT afresh: the message-box and button colour roles, the "dub10"
// font and the two button labels (`second` empty: one button only).
void MSGBOXSETUP(const std::string& first, const std::string& second);

// MSGBOXSETUP, then MESSAGEBOX over `lines` (element 0 unused) with bold text
// off; BOLD is put back as it was once the box has closed. Returns the button
// pressed (1 or 2) or 0 for Escape.
int16_t MSGBOXSHOW(const std::vector<std::string>& lines, const std::string& first,
                   const std::string& second);
