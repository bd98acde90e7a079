// Where the program finds its files when it is not run from its own folder.
//
// The preferences "kvt.ini": the current folder first (as always), then the
// user's own copy $XDG_CONFIG_HOME/modalis/kvt.ini (~/.config/modalis/ when
// XDG_CONFIG_HOME is unset or not absolute), then the copy delivered in
// <program>/../share/modalis/. The font files: the current folder, then the
// program's own folder, then <program>/../share/modalis/; the first folder
// that holds any of the program's fonts becomes FONTPATH, so a folder with
// its own fonts is used as a whole. The program's folder comes from
// /proc/self/exe.
//
// Save preferences under the start folder's "kvt.ini" while that folder has
// none writes the user's copy instead (its folder created); Load preferences
// of that name reads the first copy found. The delivered copy is never
// written.
#pragma once

#include <string>
#include <vector>

// Host folders; "" when unknown.
std::string PROGRAMFOLDERHOST();    // the folder of the running program
std::string SHAREFOLDERHOST();      // <program folder>/../share/modalis
std::string USERPREFSFOLDERHOST();  // $XDG_CONFIG_HOME/modalis or $HOME/.config/modalis

// The preferences file's places in search order, host paths (the current
// folder's as an absolute path). Places whose folder is unknown are left out.
std::vector<std::string> PREFSPLACES();
// The drive-form name of the first place that holds "kvt.ini" ("kvt.ini"
// itself for the current folder), or "" when none does.
std::string FINDSTARTPREFS();
// The message lines for a start without preferences: every place looked at.
std::string PREFSMISSINGTEXT();

// The font folders in search order, drive form ending in "\".
std::vector<std::string> FONTPLACES();
// Sets FONTPATH to the first place holding any of the program's fonts; with
// none it stays as it is. Returns the chosen folder ("" when none).
std::string CHOOSEFONTFOLDER();
// The message for a font that could not be loaded: the folder searched and
// every place looked at to choose it.
std::string FONTMISSINGTEXT(const std::string& font);

// The path the file dialog opens for `path` (drive form): the user's copy or
// a found copy in place of the start folder's missing "kvt.ini" for the
// preferences commands, else `path` itself. Creates the user's folder when
// it returns the user's copy for writing.
std::string PREFSTARGET(const std::string& path);
// Installs PREFSTARGET as the file dialog's target hook.
void INSTALLPREFSTARGET();
