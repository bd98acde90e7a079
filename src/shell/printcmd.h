// The two print commands of the command loop: one field (code 7, the field
// chosen in the Print menu) or both fields (code 8) on one EPS page.
#pragma once

#include <cstdint>

// Opens the output (INITPOST), draws the page and closes it. Nothing is
// written when the output choice was cancelled.
void PRINTPAGE(int16_t code);
