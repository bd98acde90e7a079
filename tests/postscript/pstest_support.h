// Shared helpers of the PostScript tests: a fresh writer state with a string
// sink, splitting documents into lines, and rendering through Ghostscript.
#pragma once

#include <string>
#include <vector>

#include "postscript/prgraph.h"

namespace pstest {

std::vector<std::string> lines_of(const std::string& text);

// Result of rendering one EPS file to PNG.
struct Render {
    int status = -1;       // exit status of gs
    std::string messages;  // everything gs printed
    std::string png;       // the PNG written
    int stack = -1;        // operand stack depth after running it without the EPS frame (-dNOEPS)
    bool ok() const;       // rendered, no PostScript error reported, nothing left on the stack
};
bool have_ghostscript();
Render render_eps(const std::string& eps_text, const std::string& name);

// A fresh temporary folder for this test process.
std::string temp_dir();

// The two-field page as the shell puts it together (PRINTBOTHFIELDS): the
// electric field above, the magnetic field below, which stays selected.
bool both_fields_page();

}  // namespace pstest
