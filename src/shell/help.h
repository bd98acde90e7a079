// Help on the screen: the text of the screen in front of the student, from
// the file "modalis.hlp" delivered beside the fonts (the current folder, the
// program's folder, then <program>/../share/modalis), shown a page at a
// time in a window of its own.
//
// The file holds one section a screen: a line "@name" starts it, lines
// starting with "#" are comments, every other line is shown as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

inline constexpr const char* HELPFILENAME = "modalis.hlp";
// The help of each screen: its section of the help file. A topic of several
// sections joined by "+" shows them one after the other (the file dialog's
// use, then how the dialog works).
inline constexpr const char* HELPMAIN = "main";
inline constexpr const char* HELPGEOMETRY = "geometry";
inline constexpr const char* HELPPARAMETERS = "parameters";
inline constexpr const char* HELPFILLING = "filling";
inline constexpr const char* HELPPROPAGATION = "propagation";
inline constexpr const char* HELPMODECHART = "modechart";
inline constexpr const char* HELPDISPERSION = "dispersion";
inline constexpr const char* HELPDATAFILE = "datafile+files";
inline constexpr const char* HELPPREFSFILE = "prefsfile+files";
inline constexpr const char* HELPPRINTFILE = "printfile+files";
inline constexpr const char* HELPSERIAL = "serial";
// Every topic a screen asks for.
inline constexpr const char* HELPTOPICS[] = {
    HELPMAIN,       HELPGEOMETRY, HELPPARAMETERS, HELPFILLING,   HELPPROPAGATION, HELPMODECHART,
    HELPDISPERSION, HELPDATAFILE, HELPPREFSFILE,  HELPPRINTFILE, HELPSERIAL};
// What the empty main window says, centred in the band of the plots.
inline constexpr const char* STARTHINT = "Where to begin: Options, Select a geometry.  F1: help";
inline constexpr int16_t STARTHINTROW = 150;
// The largest help file read; a larger one is refused whole.
inline constexpr size_t HELPFILEMAX = 65536;
// Lines a page, and characters a line (longer ones are cut).
inline constexpr int HELPPAGELINES = 20;
inline constexpr size_t HELPLINEMAX = 76;

// The lines of section `topic` of the help file text `text`; empty when it
// has none.
std::vector<std::string> HELPSECTION(const std::string& text, const std::string& topic);

// The lines of the sections of `topic` of the delivered help file, a blank
// line between two sections, or, after a first line "Help", the lines that
// say why not: no file in any place (and the places looked in), a file that
// cannot be read, is not a regular file or is larger than HELPFILEMAX, or a
// section missing.
std::vector<std::string> HELPLINES(const std::string& topic);

// Opens the help window over the screen in front (topic HELPMAIN for the
// main window) and pages it: Next and Previous (or Page Down and Page Up)
// turn the pages, OK, Enter or Esc close it and the screen beneath comes
// back as it was, with the text effects and the font it was drawn in. The
// toolkit calls it for F1 (HELPHOOK) in every window the shell has given a
// topic (WINDOWSETHELP).
void HELPSCREEN(const std::string& topic);

// Opens a screen's full window (the 640 x 480 frame, its title in dub10 at
// wide spacing, the pointer hidden while it is drawn) with the help topic F1
// opens there; the caller goes on drawing in it.
void OPENSCREENWINDOW(const char* title, const char* topic);

// The page shown (1 for the first) and the number of pages, while the help
// window is open and after it closed; for the tests.
#define HELP_RECORD(FIELD, ARRAY) \
    FIELD(int, HELPPAGE, 0)       \
    FIELD(int, HELPPAGES, 0)

HELP_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETHELP() {
    HELP_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(HELP_RECORD, RESETHELP);
