// Start-up, the command loop and the ways the program stops.
//
// Start-up prepares every table in a fixed order, reads "kvt.ini", switches to
// graphics and starts the toolkit; the command loop then asks MAINWIN for a
// command and carries it out until Quit. A run-time error (RunError) after
// start-up is caught once, around the loop: the error box "run time error #"
// is shown, the start directory restored and the loop entered afresh.
#pragma once

#include <cstdint>
#include <string>

class RunError;

// Ends the program from anywhere below RUNMODALIS with an exit status.
struct ProgramEnd {
    int status = 0;
};

// Exit statuses.
inline constexpr int EXITNORMAL = 0;
inline constexpr int EXITFATAL = 1;  // no display, missing font, failure during start-up

// The whole program: start-up, the command loop under the error trap, THEEND.
// Returns the exit status. pc::ScriptEnded and pc::WindowClosed pass through
// to the caller.
int RUNMODALIS();

// Start-up: the tables, the display check, the preferences, the start
// folder, graphics, toolkit and mouse, then the error trap. Ends the program
// (ProgramEnd) when there is no display; a run-time error (a missing or
// damaged "kvt.ini") passes through.
void STARTUP();
// Every table and default of start-up, nothing read and nothing shown.
void INITTABLES();
// The start folder: TD = the drive letter of `cd` (drive form,
// "C:\WORK\EM"), TP = all but its first two characters, DRIVE = `cd` plus
// "\" unless it is a drive root of three characters.
void SETSTARTDIR(const std::string& cd);
// The command loop: WHATTODO = -1, CDIR re-read, then MAINWIN and the command
// table until Quit. Run-time errors pass through to the trap.
void MAINLOOP();
// Carries out one command code of MAINWIN (the table of the command loop).
void DOCOMMAND(int16_t code);
// The page of Print, Electric and Magnetic fields (command 8, and the batch
// mode's --field eh): the electric field above, the magnetic field below,
// which stays selected after. False when opening the output was cancelled
// (nothing is written then).
bool PRINTBOTHFIELDS();
// The command loop under the error trap; returns when the user quits.
void TRAPPEDLOOP();

// Back to text mode and a normal end.
[[noreturn]] void THEEND();
// A required font is missing: text mode, two beeps, "CANNOT LOCATE FONT FILE".
[[noreturn]] void BADFONTLOAD();
// The display cannot show 640 x 480 in 16 colours: two beeps, the message and
// `reason` on a second line.
[[noreturn]] void NODISPLAY(const std::string& reason);

// The error trap: J = the number, back to the start directory, T = the one
// line "run time error #" + number + " ", DORES true, MYERRHANDLER.
void SYSERRHANDLER(const RunError& e);
// The message box over T with the one button "Continue", then CLOSEWINDOW.
// Used by the trap (DORES true) and, as a subroutine, by model warnings
// (DORES false).
void MYERRHANDLER();
// The text of the error box line for error number n: "run time error # 53 ".
std::string ERRORLINE(int n);

// Where the model reports: its warnings become MYERRHANDLER message boxes,
// its progress bar is drawn by the display.
void INSTALLMODELHOOKS();

// Brings the program's whole shared state back to a fresh program's (tests
// and the batch mode call it first): closes the numbered files and runs the
// reset of every enrolled table (base/record.h: RESETTABLES), the screen,
// the mouse and the keys included.
void RESETALL();
