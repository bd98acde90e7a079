// The batch mode: `modalis --batch [options]` computes a mode and writes the
// report, the printed page, the field data file or a picture of the main
// window without opening a window or reading any input. It uses the same
// checks, messages, formulas, plots and writers as the screens. Its command
// line is read through the option table of cli/batchoptions.h.
#pragma once

// Exit statuses of the batch mode.
inline constexpr int BATCHOK = 0;
inline constexpr int BATCHRUNERROR = 1;  // a run-time error (a file that cannot be written ...)
inline constexpr int BATCHREFUSED = 2;   // bad usage, or a value refused by the checks

// Entry point, called by main with the whole command line ("--batch" is
// skipped wherever it stands). Returns the exit status.
int BATCHMAIN(int argc, char** argv);

// `status` when what was printed reached the standard output, else the
// run-time error on stderr and BATCHRUNERROR (a redirection onto a full disk).
int STDOUTREACHED(int status);
