#!/usr/bin/env python3
"""Monkey scripts for the headless program, and a runner that drives it.

   monkey.py gen SEED N [--macros]  writes a script of N actions on stdout
   monkey.py run PROGRAM RUNTIME SEED N [--macros] [--shots] [--keep DIR]
                 [--timeout S] [--script FILE] [-v]
                                   runs one seed (or FILE) in a fresh temporary
                                   drive and says PASS or FAIL with the reason
   monkey.py batch PROGRAM RUNTIME FIRST COUNT N [--jobs J] [--macros] [--shots]
                 [--keep DIR] [--timeout S]
                                   many seeds, at most J at a time; --keep
                                   keeps the script and stderr of each failure

The script is made from a seed alone (Python's own generator, the same on
every machine). Clicks are weighted toward the controls of every screen
(main window and its drop-downs, geometry selection, parameters, mode
chart, file dialog, serial port dialog, message boxes); a part of them are
whole menu commands (title, entry, OK) so that deep screens are reached.
Between them come random clicks, drags, keys, typed numbers and names
(hostile ones too), waits and screenshots. With --macros the script is made
of whole commands instead (select, parameters typed and checked, generate,
mode chart, switch, display, print, port and serial setup, data and
preferences written and read).

With --shots the script also checks the main window: shot before and after
a drop-down opened and closed, a screen (parameters, file dialog, mode chart,
serial setup) used and left with Escape or Cancel, Display Options closed
(which rebuilds the window from the state), or the fields or preferences
written and read back; the two shots must agree.

A run passes when the program ends with status 0 (Quit) or 3 (script used
up), within the time limit, with nothing from the sanitizers, no uncaught
exception and no trapped run-time error except those a user's hostile file
names, devices and folders plainly cause (see EXPECTED_ERRORS).
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from webtest import png_rgb  # noqa: E402  the PNG reader of the browser tests

# ---- screen geometry (screen pixels) -------------------------------------
# Full-screen windows at (8, 8)-(469, 631): client left 16; window row 0 at
# screen row 44 under a 10-point title (main window, selection, mode chart)
# and 47 under the 12-point title (parameters, file dialog).
CL = 16
O10 = 44
O12 = 47

MENU_TITLES = [(54, 54), (136, 54), (262, 54), (380, 54)]
MENU_COLS = [6, 76, 170, 328]  # window-relative left of each title
MENU_ENTRIES = [7, 7, 13, 7]
SWITCH = [(436, 54), (535, 54)]  # WaveGuides, Cavities


def list_left(col):
    left = max(col, 8)
    return (left + 7) // 8 * 8


def dropdown_points(title):
    left = list_left(MENU_COLS[title])
    n = MENU_ENTRIES[title]
    pts = [(left + 32, 83 + 18 * k) for k in range(1, n + 1)]
    ok = (left + 48, 112 + 18 * n)
    return pts, ok


TILES = [(0, 400), (105, 150), (105, 400), (210, 150), (210, 400), (315, 150), (315, 400)]
SELECT = [(CL + left + 50, O10 + top + 50) for top, left in TILES]


def param_points():
    pts = []
    # Mode indices: 2, 3 fields spread over the frame (rows 15..63), col 180.
    for row in (15, 23, 39, 55, 63, 71):
        pts.append((CL + 200, O12 + row + 8))
    # Mode type radio buttons (two or three types).
    for row in (18, 30, 40, 55, 62):
        pts.append((CL + 57, O12 + row + 8))
    # Dimensions at col 105, rows 130.. by 25.
    for row in (130, 155, 180, 205):
        pts.append((CL + 140, O12 + row + 8))
    # Plane radio buttons and positions, rows 280.. by 25.
    for row in (280, 305, 330):
        pts.append((CL + 37, O12 + row + 8))
        pts.append((CL + 190, O12 + row + 8))
    pts += [(CL + 250, O12 + 388), (CL + 480, O12 + 290), (CL + 480, O12 + 324),
            (CL + 480, O12 + 349)]
    # OK, Cancel, Defaults (weighted: listed twice).
    for col in (340, 426, 516):
        pts += [(CL + col, O12 + 390)] * 2
    return pts


def chart_points():
    pts = [(CL + 300, O10 + 20 + 18 * k + 9) for k in range(12)]
    for col in (340, 426, 49, 555):
        pts += [(CL + col, O10 + 254)] * 2
    pts.append((CL + 254, O10 + 254))  # Help
    return pts


def filedlg_points():
    pts = [(CL + 530, O12 + 30)] * 2 + [(CL + 530, O12 + 66)] * 2
    pts += [(CL + 250, O12 + 30), (CL + 49, O12 + 390), (CL + 555, O12 + 390)]
    pts.append((CL + 290, O12 + 390))  # Help
    for c in range(3):
        for r in range(12):
            pts.append((CL + 26 + 184 * c + 60, O12 + 102 + 22 * r + 11))
    return pts


def com_points():
    pts = [(338, 97)] * 2 + [(338, 122)] * 2
    pts += [(75, 120 + 20 * i) for i in range(7)]
    pts += [(180, 120), (180, 140), (180, 160), (180, 220), (240, 220), (290, 170), (350, 170)]
    pts += [(290, 220 + 20 * i) for i in range(4)]
    return pts


def msgbox_points():
    # Message boxes are centred; their buttons lie in this band.
    return [(320, y) for y in range(230, 300, 8)] + [(250, 260), (390, 260), (280, 275),
                                                       (360, 275)]


# The Filling and walls window (row 60, column 60, a 10-point title): its
# four fields, the metals' buttons and "perfect", Help, OK and Cancel.
FILL_L, FILL_T = 60 + CL - 8, 60 + O10 - 8
FILL_FIELDS = [(FILL_L + 380, FILL_T + row + 8) for row in (43, 73, 103, 173)]
FILL_WALLS = [(FILL_L + 58 + 80 * i, FILL_T + 215) for i in range(6)]
FILL_OK, FILL_CANCEL = (FILL_L + 340, FILL_T + 265), (FILL_L + 426, FILL_T + 265)
FILL_HELP = (FILL_L + 254, FILL_T + 265)
FILL_NUMBERS = ["1", "2.08", "4", "9.8", "100", "1000", "0.1", "3E-4", "5.8E7", "1E5", "1E8",
                "0", "-0", "1E-300", "perfect", "copper", "Gold", "tin", "1.0000001", "101",
                "99999", "1.00001E8"]


def filling_points():
    return FILL_FIELDS * 2 + FILL_WALLS + [FILL_OK, FILL_CANCEL, FILL_HELP]


def filling_macro(rng):
    """The filling and the walls typed (sensible, at the limits and beyond) and
    chosen by their buttons, then OK, Cancel or a key; now and then the
    Propagation screen of the result."""
    out = menu_entry(1, 5)
    for _ in range(rng.randint(0, 4)):
        if rng.random() < 0.7:
            out += press(*rng.choice(FILL_FIELDS)) + ["key Home"] + ["key Delete"] * 14
            out += ["type " + rng.choice(FILL_NUMBERS + NUMBERS[:20])]
            out += [rng.choice(["key Tab", "key ShiftTab", "key Enter", "wait 1"])]
        else:
            out += press(*rng.choice(FILL_WALLS))
        if rng.random() < 0.2:
            out.append("key Esc")  # a refusal's message box
    r = rng.random()
    out += press(*FILL_OK) if r < 0.6 else press(*FILL_CANCEL) if r < 0.8 else \
        ["key " + rng.choice(["Esc", "Enter"])]
    if rng.random() < 0.5:
        out += menu_entry(1, 6) + ["key " + rng.choice(["Esc", "Enter"])]
    return out


def listbox_points():
    pts = []
    for t in range(4):
        p, ok = dropdown_points(t)
        if t == 0:
            p = p[:6]  # not Quit, which ends the run
        pts += p + [ok, (ok[0] + 72, ok[1])]
    # The port list: two rows shown, its scroll arrows and buttons.
    pts += [(40, 101), (40, 119), (159, 92), (159, 119), (56, 148), (128, 148)]
    return pts


SCREENS = {
    "main": MENU_TITLES * 3 + SWITCH,
    "list": listbox_points(),
    "select": SELECT,
    "param": param_points(),
    "chart": chart_points(),
    "file": filedlg_points(),
    "com": com_points(),
    "msg": msgbox_points(),
    "filling": filling_points(),
}
SCREEN_WEIGHTS = {"main": 6, "list": 4, "select": 2, "param": 5, "chart": 2, "file": 3,
                  "com": 2, "msg": 3, "filling": 1}

KEYS = (["Enter"] * 6 + ["Esc"] * 5 + ["Tab"] * 5 + ["ShiftTab"] * 2 +
        ["Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Backspace", "Delete",
         "Insert", "Space"] +
        ["F%d" % i for i in range(1, 11)] + ["Ctrl+Alt+F9", "Alt+F", "Ctrl+C", "Shift+F1"] +
        list("aAqQxX") + list("0123456789") + list(".-+eEGMk"))

NUMBERS = ["0", "1", "2", "-1", "-0", "3", "10", "60", "360", "0.5", ".25", "1e3", "1E400",
           "-1E400", "1E-400", "1e38", "3.5e38", "99999999999", "-99999", "32767", "32768",
           "65536", "2147483648", "1.#INF", "NaN", "inf", "abc", "1,5", "1..2", "--3", "+4",
           "1e", "e5", "  7", "5G", "18 G", "1 M", "2.5k", "0x10", "1d2", "1D400", "%", "",
           "123456789012345678901234567890", "0.000000001", "-0.000001", "359.999", "720",
           "100000", "2000", "1000", "4", "5", "6", "7", "8", "9", "20", "45", "90", "180",
           "1E24", "2E24", "1E-30", "9E-31", "1E-45", "1E37"]

NAMES = ["f.dat", "g.dat", "p.ini", "kvt.ini", "out.eps", "*.*", "*.DAT", "*.ini", "..",
         "..\\..", "\\", "C:\\", "C:", "D:\\x", "sub\\x.dat", "nofolder\\x.dat", "NUL", "CON",
         "LPT1", "COM1", "PRN", "AUX", "x" * 40, "a b", "?", "*", "fonts.fnt",
         ":", "\\\\", "C:\\..\\x", "x.dat:", "..\\run\\f.dat", "ro.dat", "dir"]


def point(rng, pts, jitter=3):
    x, y = rng.choice(pts)
    return x + rng.randint(-jitter, jitter), y + rng.randint(-jitter, jitter)


def press(x, y):
    return ["down %d %d" % (x, y), "wait 1", "up"]


def menu_command(rng):
    t = rng.randrange(4)
    pts, ok = dropdown_points(t)
    out = press(*MENU_TITLES[t])
    k = rng.randrange(len(pts))
    if t == 0 and k == 6 and rng.random() < 0.99:
        k = rng.randrange(6)  # Quit ends the run: rarely
    out += press(*pts[k])
    r = rng.random()
    if r < 0.8:
        out += press(*ok)
    elif r < 0.9:
        out += press(ok[0] + 72, ok[1])  # Cancel
    else:
        out.append("key " + rng.choice(["Enter", "Esc"]))
    return out


def action(rng, shotdir, count):
    r = rng.random()
    if r < 0.16:
        return menu_command(rng)
    if r < 0.46:
        screen = rng.choices(list(SCREEN_WEIGHTS), weights=list(SCREEN_WEIGHTS.values()))[0]
        x, y = point(rng, SCREENS[screen])
        return press(x, y) if rng.random() < 0.5 else ["click %d %d" % (x, y)]
    if r < 0.50:
        return ["click %d %d" % (rng.randint(-20, 660), rng.randint(-20, 500))]
    if r < 0.51:
        return ["rclick %d %d" % (rng.randint(0, 639), rng.randint(0, 479))]
    if r < 0.54:
        return ["move %d %d" % (rng.randint(0, 639), rng.randint(0, 479))]
    if r < 0.55:
        return ["down %d %d" % (rng.randint(0, 639), rng.randint(0, 479)),
                "move %d %d" % (rng.randint(0, 639), rng.randint(0, 479)), "up"]
    if r < 0.75:
        return ["key " + rng.choice(KEYS)]
    if r < 0.86:
        text = rng.choice(NUMBERS)
        pre = ["key Backspace"] * rng.randint(0, 12) if rng.random() < 0.6 else []
        return pre + ["type " + text] + (["key Tab"] if rng.random() < 0.5 else ["key Enter"])
    if r < 0.91:
        return ["key Delete"] * 3 + ["type " + rng.choice(NAMES), "key Enter"]
    if r < 0.98:
        return ["wait %d" % rng.choice([0, 1, 2, 2, 5, 30])]
    if r < 0.99 or not shotdir:
        return ["shot %s/s%04d.png" % (shotdir, count)] if shotdir else ["wait 1"]
    # A drop-down opened and closed again must leave the main window as it
    # was: back to the main window first (Escape leaves every other screen),
    # then a shot before and one after. The deepest stack takes four: a
    # screen, a message box over it, the help F1 opens there and the
    # toolkit's notice (Ctrl+Alt+F9) over the help.
    t = rng.randrange(4)
    return (["key Esc"] * 5 + ["move 54 54", "shot %s/a%04d.png" % (shotdir, count)] +
            press(*MENU_TITLES[t]) + ["key Esc", "wait 1", "move 54 54", "wait 1",
                                      "shot %s/b%04d.png" % (shotdir, count)])


def generate(seed, n, shotdir=None):
    rng = random.Random(seed)
    lines = ["# monkey seed %d, %d actions" % (seed, n)]
    count = 0
    while count < n:
        chunk = action(rng, shotdir, count)
        lines += chunk
        count += len(chunk)
    return "\n".join(lines) + "\n"


def menu_entry(title, k, finish="ok"):
    pts, ok = dropdown_points(title)
    out = press(*MENU_TITLES[title]) + press(*pts[k - 1])
    return out + (press(*ok) if finish == "ok" else ["key Esc"])


def file_answer(rng):
    name = rng.choice(NAMES + ["f.dat", "p.ini", "junk.dat", "empty.ini", "sub\\n01.dat"])
    out = ["key Delete"] * 3 + ["type " + name, "key Enter"]
    return out + (["key Enter"] if rng.random() < 0.3 else [])


def param_edits(rng):
    out = menu_entry(1, 2)
    for _ in range(rng.randint(1, 8)):
        r = rng.random()
        if r < 0.6:
            if rng.random() < 0.5:
                out += press(*point(rng, param_points(), 1))
            out += ["key Backspace"] * rng.randint(0, 12) + ["type " + rng.choice(NUMBERS)]
            out.append(rng.choice(["key Tab", "key Tab", "key ShiftTab", "key Enter"]))
        elif r < 0.8:
            out += press(*point(rng, param_points(), 1))
        else:
            out.append("key " + rng.choice(["Enter", "Esc", "Tab"]))
    out += press(*rng.choice([(CL + 340, O12 + 390)] * 4 + [(CL + 426, O12 + 390),
                              (CL + 516, O12 + 390)]))
    # A refusal's box is closed and, when OK was refused, the screen left.
    return out + (["key Enter", "key Esc"] if rng.random() < 0.7 else [])


def macro(rng):
    r = rng.random()
    if r < 0.10:
        return menu_entry(1, 1) + press(*rng.choice(SELECT))
    if r < 0.35:
        return param_edits(rng)
    if r < 0.45:
        return menu_entry(1, 3)
    if r < 0.48:
        out = menu_entry(1, 4) + press(*point(rng, chart_points()[:12], 1))
        return out + press(*rng.choice([(CL + 340, O10 + 254), (CL + 555, O10 + 254)]))
    if r < 0.50:
        # The dispersion diagram, the pointer over it, then closed.
        out = menu_entry(1, 7) + ["move %d %d" % (CL + rng.randint(10, 600),
                                                O10 + rng.randint(4, 385))]
        return out + [rng.choice(["key Esc", "key Enter"])]
    if r < 0.58:
        return press(*rng.choice(SWITCH))
    if r < 0.65:
        k = rng.choice([1, 2, 3, 4, 6, 7, 9, 10, 11])
        out = menu_entry(2, k)
        return out + (["wait 2"] * rng.randint(0, 5) + ["key x"] if k == 4 else [])
    if r < 0.73:
        return menu_entry(3, rng.randint(1, 3)) + file_answer(rng)
    if r < 0.78:
        out = menu_entry(3, rng.choice([5, 6, 7]))
        if rng.random() < 0.6:
            out += press(159, rng.choice([92, 119])) * rng.randint(0, 3)
            out += press(40, rng.choice([101, 119])) + press(56, 148)
            out += press(*point(rng, com_points(), 1)) * rng.randint(0, 4)
            out += press(338, rng.choice([97, 97, 122]))
        return out
    if r < 0.86:
        return menu_entry(0, rng.choice([1, 2])) + file_answer(rng)
    if r < 0.94:
        return menu_entry(0, rng.choice([4, 5])) + file_answer(rng)
    if r < 0.955:
        return filling_macro(rng)
    if r < 0.97:
        return ["key " + rng.choice(["Enter", "Esc"])]
    return ["move %d %d" % (rng.randint(0, 639), rng.randint(0, 479)), "wait 1"]


PARAM_OK = (CL + 340, O12 + 390)


def cancelled_screen(rng):
    """A screen opened from the main window, used and left with Escape or
    Cancel: what it changed is taken back, so the main window is as before."""
    k = rng.randrange(8)
    if k in (6, 7):
        # Written and read back, the fields or the preferences give the
        # main window again as it was.
        name = "rt%05d.%s" % (rng.randrange(100000), "dat" if k == 6 else "ini")
        write, read = (2, 1) if k == 6 else (5, 4)
        answer = ["key Delete"] * 3 + ["type " + name, "key Enter"]
        return menu_entry(0, write) + answer + menu_entry(0, read) + answer + ["key Esc"] * 2, True
    if k == 5:
        # Display Options closed rebuilds the main window from the state:
        # a screen that had not shown the state as it stands changes.
        return press(*MENU_TITLES[2]) + ["key Esc"], False
    if k == 0:
        out = menu_entry(1, 2)
        pts = [p for p in param_points() if p != PARAM_OK]
        for _ in range(rng.randint(1, 10)):
            if rng.random() < 0.5:
                out += press(*point(rng, pts, 1))
            else:
                out += ["key Backspace"] * rng.randint(0, 12) + ["type " + rng.choice(NUMBERS)]
                out.append(rng.choice(["key Tab", "key ShiftTab", "key Enter"]))
        end = ["key Esc"] if rng.random() < 0.5 else ["key Esc"] + press(CL + 426, O12 + 390)
    elif k == 1:
        out = menu_entry(0, 1)
        for _ in range(rng.randint(1, 6)):
            if rng.random() < 0.7:
                out += press(*point(rng, filedlg_points()[4:], 1))
            else:
                out += ["key Delete"] * 3 + ["type " + rng.choice(["*.DAT", "*.*", "*.ini",
                                                                   "sub\\*.*", "..\\*.*"]),
                                             "key Enter"]
        end = ["key Esc"] if rng.random() < 0.5 else press(CL + 530, O12 + 66)
    elif k == 2:
        out = menu_entry(1, 4)
        for _ in range(rng.randint(0, 5)):
            out += press(*point(rng, chart_points()[:12] + [(CL + 49, O10 + 254),
                                                           (CL + 555, O10 + 254)], 1))
        end = ["key Esc"] if rng.random() < 0.5 else press(CL + 426, O10 + 254)
    elif k == 3:
        out = menu_entry(3, 7)
        out += press(159, rng.choice([92, 119])) * rng.randint(0, 3)
        out += press(40, rng.choice([101, 119])) + press(56, 148)
        for _ in range(rng.randint(0, 6)):
            out += press(*point(rng, com_points()[4:], 1))
        end = ["key Esc"] if rng.random() < 0.5 else press(338, 122)
    else:
        t = rng.randrange(4)
        out = press(*MENU_TITLES[t]) + press(*rng.choice(dropdown_points(t)[0]))
        end = ["key Esc"]
    return out + end + ["key Esc"] * 3, False


def roundtrip(k):
    return k in (6, 7)


def restore_check(rng, shotdir, count):
    # Back to the main window: Escape closes boxes and screens, a click on
    # a tile leaves the selection screen (on the main window it lands on a
    # plot, where it does nothing).
    back = ["key Esc"] * 3 + press(*SELECT[1]) + ["key Esc"]
    if rng.random() < 0.5:  # a fresh geometry, else the state the run has made
        back += menu_entry(1, 1) + press(*rng.choice(SELECT))
        if rng.random() < 0.5:
            back += press(*rng.choice(SWITCH))
    back += menu_entry(1, 3) + ["key Esc"]
    park = ["move 320 440", "wait 1"]
    screen, trip = cancelled_screen(rng)
    first, second = ("c", "d") if trip else ("a", "b")
    return (back + park + ["shot %s/%s%05d.png" % (shotdir, first, count)] + screen + park +
            ["shot %s/%s%05d.png" % (shotdir, second, count)])


def generate_macro(seed, n, shotdir=None):
    rng = random.Random(seed)
    lines = ["# monkey seed %d, %d actions of whole commands" % (seed, n)]
    while len(lines) <= n:
        if shotdir and rng.random() < 0.15:
            lines += restore_check(rng, shotdir, len(lines))
        else:
            lines += macro(rng)
    return "\n".join(lines) + "\n"


# ---- running ---------------------------------------------------------------

SANITIZER = re.compile(r"(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|"
                       r"runtime error:|terminate called|std::|Assertion|SUMMARY:)")
TRAPPED = re.compile(r"modalis: run time error (\d+) \(([^)]*)\) shown")
# Run-time errors a user can plainly cause with the names, devices and
# folders typed into the file dialog or chosen as printer ports; the program
# reports them in its box and carries on, which is correct.
EXPECTED_ERRORS = {
    52,  # bad file name or number
    53,  # file not found
    54,  # bad file mode
    57,  # device I/O error
    61,  # disk full
    62,  # input past end
    64,  # bad file name
    68,  # device unavailable
    70,  # permission denied
    75,  # path/file access error
    76,  # path not found
}


# A file of the wrong kind chosen in the file dialog is refused whole with
# the error of its first bad line.
FILE_CONTENT = re.compile(r"in preferences|data file|field data|not a number")


def png_pixels(data):
    """The rows of a screenshot's pixels (three bytes a pixel), from its PNG."""
    width, height, rgb = png_rgb(data)
    return [rgb[3 * width * y:3 * width * (y + 1)] for y in range(height)]


def trip_regions(rows):
    # Rows 8..66: the window's title and menu line with the switch; rows
    # 344..424, columns 386..616: the legend above its two frequency lines
    # (the operating frequency's digits reach up to row 425).
    return [r for r in rows[8:67]] + [r[3 * 386:3 * 617] for r in rows[344:425]]


def make_drive(base, runtime):
    """A drive root with the runtime folder in it, some folders and files."""
    root = os.path.join(base, "root")
    run = os.path.join(root, "run")
    os.makedirs(run)
    for f in os.listdir(runtime):
        p = os.path.join(runtime, f)
        if os.path.isfile(p) and (f.endswith(".FNT") or f == "kvt.ini"):
            shutil.copy(p, run)
    os.makedirs(os.path.join(run, "sub"))
    os.makedirs(os.path.join(run, "dir"))
    for i in range(40):  # enough names for a second page of the file list
        with open(os.path.join(run, "sub", "n%02d.dat" % i), "w") as fh:
            fh.write("not a data file %d\n" % i)
    with open(os.path.join(run, "junk.dat"), "w") as fh:
        fh.write("2\nWG\n 2\nrubbish\n")
    with open(os.path.join(run, "empty.ini"), "w"):
        pass
    with open(os.path.join(run, "ro.dat"), "w") as fh:
        fh.write("x\n")
    os.chmod(os.path.join(run, "ro.dat"), 0o444)
    return root, run


def run_one(program, runtime, seed, n, keep=None, timeout=120, shots=False, script=None,
            macros=False):
    base = tempfile.mkdtemp(prefix="modalis-monkey-")
    try:
        root, run = make_drive(base, runtime)
        shotdir = os.path.join(base, "shots") if shots else None
        if shotdir:
            os.makedirs(shotdir)
        if script is not None:
            text = script
        elif macros:
            text = generate_macro(seed, n, shotdir)
        else:
            text = generate(seed, n, shotdir)
        spath = os.path.join(base, "s.txt")
        with open(spath, "w") as fh:
            fh.write(text)
        env = dict(os.environ)
        env["MODALIS_ROOT"] = root
        env["HOME"] = base
        env["XDG_CONFIG_HOME"] = os.path.join(base, "config")
        for i in range(1, 4):
            env["MODALIS_LPT%d" % i] = os.path.join(base, "lpt%d.out" % i)
        for i in range(1, 5):
            env["MODALIS_COM%d" % i] = os.path.join(base, "com%d.out" % i)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        try:
            p = subprocess.run([program, "--headless", "--script", spath], cwd=run, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
            status, err = p.returncode, p.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as e:
            status = None
            err = (e.stderr or b"").decode("utf-8", "replace")
        reasons = []
        if status is None:
            reasons.append("hang: no exit within %d s" % timeout)
        elif status not in (0, 3):
            reasons.append("exit status %d" % status)
        if status == 3 and "script ended" not in err:
            reasons.append("status 3 without \"script ended\"")
        m = SANITIZER.search(err)
        if m:
            reasons.append("sanitizer or exception: " + m.group(0))
        if shotdir:
            for f in sorted(os.listdir(shotdir)):
                if f[0] not in "ac":
                    continue
                b = os.path.join(shotdir, chr(ord(f[0]) + 1) + f[1:])
                with open(os.path.join(shotdir, f), "rb") as fa:
                    before = fa.read()
                after = b""
                if os.path.exists(b):
                    with open(b, "rb") as fb:
                        after = fb.read()
                if after and f[0] == "c":
                    # The data file keeps 7 significant digits, and the
                    # legend's frequencies and a few arrows may differ in
                    # their last digit or pixel once read back; the menu line
                    # with the structure switch and the legend's mode and
                    # dimension lines must not.
                    before, after = (trip_regions(png_pixels(x)) for x in (before, after))
                if after and before != after:
                    reasons.append("main window changed by a closed screen at line " +
                                   f[1:-4])
                    if keep:
                        os.makedirs(keep, exist_ok=True)
                        shutil.copy(os.path.join(shotdir, f), os.path.join(keep, "seed%d-%s" % (seed, f)))
                        shutil.copy(b, os.path.join(keep, "seed%d-b%s" % (seed, f[1:])))
                    break
        for code, what in TRAPPED.findall(err):
            if int(code) not in EXPECTED_ERRORS and not FILE_CONTENT.search(what):
                reasons.append("run time error %s (%s)" % (code, what))
        if keep and reasons:
            os.makedirs(keep, exist_ok=True)
            with open(os.path.join(keep, "seed%d.txt" % seed), "w") as fh:
                fh.write(text)
            with open(os.path.join(keep, "seed%d.err" % seed), "w") as fh:
                fh.write(err)
        return reasons, err + "\nstatus: %s\n" % status
    finally:
        shutil.rmtree(base, ignore_errors=True)


def main(argv):
    if len(argv) >= 3 and argv[0] == "gen":
        gen = generate_macro if "--macros" in argv else generate
        sys.stdout.write(gen(int(argv[1]), int(argv[2])))
        return 0
    if len(argv) >= 5 and argv[0] == "run":
        keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
        timeout = int(argv[argv.index("--timeout") + 1]) if "--timeout" in argv else 120
        script = None
        if "--script" in argv:
            with open(argv[argv.index("--script") + 1]) as fh:
                script = fh.read()
        reasons, err = run_one(argv[1], argv[2], int(argv[3]), int(argv[4]), keep, timeout,
                               "--shots" in argv, script, "--macros" in argv)
        print(("FAIL seed %s: " % argv[3] + "; ".join(reasons)) if reasons else
              "PASS seed %s" % argv[3])
        if "-v" in argv:
            sys.stderr.write(err[-4000:])
        return 1 if reasons else 0
    if len(argv) >= 6 and argv[0] == "batch":
        from concurrent.futures import ThreadPoolExecutor
        program, runtime = argv[1], argv[2]
        first, count, n = int(argv[3]), int(argv[4]), int(argv[5])
        jobs = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else 3
        keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
        timeout = int(argv[argv.index("--timeout") + 1]) if "--timeout" in argv else 120
        failed = 0

        def one(seed):
            return seed, run_one(program, runtime, seed, n, keep, timeout,
                                 shots="--shots" in argv, macros="--macros" in argv)[0]

        with ThreadPoolExecutor(max_workers=jobs) as ex:
            for seed, reasons in ex.map(one, range(first, first + count)):
                if reasons:
                    failed += 1
                    print("FAIL seed %d: %s" % (seed, "; ".join(reasons)), flush=True)
                else:
                    print("PASS seed %d" % seed, flush=True)
        print("%d of %d seeds failed" % (failed, count))
        return 1 if failed else 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
