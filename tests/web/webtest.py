#!/usr/bin/env python3
"""The browser build against the native program.

  webtest.py [paths] node_matches_native
      the node build runs the typical-use script headless; every shot and
      every file it writes is byte-identical to the native headless run
  webtest.py [paths] node_refuses_unreadable_script
      a script that is missing, a folder or endless (/dev/zero) is refused
      by the node build in the native program's line and status
  webtest.py [paths] page_headless_matches_native
      the page in headless Chromium, headless backend with the script
      injected; shots and files pulled out of its drive are compared
  webtest.py [paths] page_canvas_input
      the page with its canvas; every action of the script is sent as real
      mouse and key events, the canvas is captured at each shot and compared
      pixel for pixel with the native shot; File, Quit ends the program and
      the page says so; the start-up time is printed
  webtest.py [paths] page_files
      a data file uploaded through the page that is not one: reading it
      changes nothing; saved preferences survive a reload of the page, are
      listed (folder, size, date) and downloaded from the list, and the ZIP
      of the whole drive reads back file for file
  webtest.py [paths] page_scales
      at desktop, laptop and phone sizes the screen lies wholly in the
      window at the largest whole scale that fits, averaged down below one
      (the picture checked against an area average of the native shot), the
      mouse and a finger mapped exactly; full screen takes the larger scale
  webtest.py [paths] page_recovers
      an upload that would replace kvt.ini asks; preferences start-up refuses
      are named and moved aside, the delivered ones start; Reset drive C:
      asks and restores the delivered drive
  webtest.py [paths] page_touch_typing
      under touch emulation, taps open edit fields and the text typed into
      the page's hidden input reaches them (shots as native)
  webtest.py [paths] page_touch_pinch
      under touch emulation, a pinch whose first finger lands on a menu
      title a moment before the second clicks nothing; a tap there does
  webtest.py [paths] page_keyboard_focus
      the screen's accessible name, Tab for the program, F12 out to the
      page's controls in order, a click back; idle wake-ups a second
  webtest.py [paths] page_idle
      waiting for input (the empty main window, the fields drawn, after an
      animation) the program does not wake and the screen stays as it is;
      the animation runs on the clock and an edit field's cursor blinks
  webtest.py [paths] page_runs_end
      batch runs and usage errors in the page end and say so; --gif is
      refused before any output is made
  webtest.py [paths] page_help
      F1 as a real key on the main window, the geometry selection and the
      parameter screen shows the help of each, pixel for pixel as natively
      (where the help file lies beside the fonts); the page's drive holds
      the delivered help file
  webtest.py [paths] page_size
      the page is no larger than the README's "at most N MB"

The native runs map drive C: (MODALIS_ROOT) onto a folder whose C:\\MODALIS
is the current folder, as the page's drive is, so that the file dialog's
directory line is the same. Chromium is driven over the DevTools protocol
through --remote-debugging-pipe. Exit status 77: Chromium is missing.
"""
import argparse
import base64
import fcntl
import hashlib
import json
import re
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
FONTS = ["dub8", "dub8b", "dub10", "dub12b", "sym8", "math8"]


class Failure(Exception):
    pass


# --- runs of the program ---------------------------------------------------------------------

def prepare_drive(args, root, script, extra=None):
    """A drive C: at root whose C:\\MODALIS holds fonts, kvt.ini, the help and the script."""
    home = os.path.join(root, "MODALIS")
    os.makedirs(home)
    for f in FONTS:
        shutil.copy(os.path.join(args.runtime, f + ".FNT"), home)
    shutil.copy(os.path.join(args.source, "data", "kvt.ini"), home)
    shutil.copy(os.path.join(args.source, "data", "modalis.hlp"), home)
    shutil.copy(os.path.join(args.scripts, script), home)
    for name, data in (extra or {}).items():
        with open(os.path.join(home, name), "wb") as f:
            f.write(data)
    return home


def run_native(args, work, script, extra=None):
    root = os.path.join(work, "native", "C")
    home = prepare_drive(args, root, script, extra)
    env = dict(os.environ, MODALIS_ROOT=root, MODALIS_LPT1=os.path.join(work, "no-printer", "lp0"))
    with open(os.path.join(work, "native.out"), "wb") as out, open(os.path.join(work, "native.err"), "wb") as err:
        rc = subprocess.call([args.native, "--headless", "--script", script], cwd=home, env=env,
                             stdout=out, stderr=err, timeout=240)
    if rc != 0:
        raise Failure("the native run ended with status %d: %s" % (rc, slurp(os.path.join(work, "native.err"))))
    return root


def slurp(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def tree(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            p = os.path.join(dirpath, n)
            files[os.path.relpath(p, root)] = slurp(p, "rb")
    return files


def compare_trees(native_root, other_root, what):
    a, b = tree(native_root), tree(other_root)
    problems = []
    for name in sorted(set(a) | set(b)):
        if name not in b:
            problems.append("%s: only in the native run" % name)
        elif name not in a:
            problems.append("%s: only in the %s run" % (name, what))
        elif a[name] != b[name]:
            problems.append("%s: differs (%d bytes natively, %d in the %s run)" % (name, len(a[name]), len(b[name]), what))
    if problems:
        raise Failure("the %s run and the native run differ:\n  %s" % (what, "\n  ".join(problems)))
    return a


def expect_outputs(files):
    """The typical use wrote what it should: the comparison is not of nothing."""
    want = ["MODALIS/e.eps", "MODALIS/both.eps", "MODALIS/f.dat", "MODALIS/p.ini"] + \
           ["MODALIS/%s" % n for n in ("01-start.png", "04-vector.png", "10-error.png", "11-no-printer.png", "12-end.png")]
    missing = [w for w in want if w not in files]
    if missing:
        raise Failure("the run did not write %s" % ", ".join(missing))
    if not files["MODALIS/e.eps"].startswith(b"%!PS-Adobe"):
        raise Failure("e.eps is not PostScript")
    if files["MODALIS/10-error.png"] == files["MODALIS/12-end.png"]:
        raise Failure("the error box did not show")


# --- PNG ---------------------------------------------------------------------------------------

def png_rgb(data):
    """Decodes a PNG of palette or 8-bit RGB(A) colour to (width, height, RGB bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    pos, idat, plte = 8, b"", None
    width = height = depth = ctype = None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            plte = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    channels = {3: 1, 2: 3, 6: 4, 0: 1}[ctype]
    bpp = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    out = bytearray()
    for line in rows:
        if ctype == 3:
            per = 8 // depth
            for x in range(width):
                v = (line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                out += plte[3 * v:3 * v + 3]
        elif ctype == 2:
            out += line
        elif ctype == 6:
            for x in range(width):
                out += line[4 * x:4 * x + 3]
        else:
            for x in range(width):
                out += bytes([line[x]] * 3)
    return width, height, bytes(out)


def write_png_rgb(path, width, height, rgb):
    raw = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


# --- Chromium over the DevTools protocol -------------------------------------------------------

class Browser:
    """Headless Chromium with a fresh profile, one page, commands over a pipe."""

    def __init__(self, chromium, profile, log):
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()
        # The child's ends, clear of 3 and 4, are moved there, where Chromium
        # expects its pipe; every other descriptor of ours closes on exec.
        keep = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (to_chrome_r, from_chrome_w)]
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        argv = [shutil.which(chromium), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--user-data-dir=" + profile, "--window-size=1400,1200",
                "about:blank"]
        if os.geteuid() == 0:
            argv.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
        self.pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
            (os.POSIX_SPAWN_DUP2, log.fileno(), 1),
            (os.POSIX_SPAWN_DUP2, log.fileno(), 2),
            (os.POSIX_SPAWN_DUP2, keep[0], 3),
            (os.POSIX_SPAWN_DUP2, keep[1], 4)])
        for fd in keep:
            os.close(fd)
        self.w = to_chrome_w
        self.r = from_chrome_r
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.cv = threading.Condition()
        self.closed = False
        self.dialogs = []  # the messages of the page's dialogs, as they opened
        self.answers = []  # how the next dialogs are answered (True: OK)
        threading.Thread(target=self._reader, daemon=True).start()
        self.session = None

    def _reader(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self.r, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self.cv:
                    self.closed = True
                    self.cv.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                msg, buf = buf.split(b"\0", 1)
                m = json.loads(msg)
                with self.cv:
                    if "id" in m:
                        self.replies[m["id"]] = m
                    else:
                        self.events.append(m)
                        if m.get("method") == "Page.javascriptDialogOpening":
                            self._answer_dialog(m)
                    self.cv.notify_all()

    def _answer_dialog(self, m):
        """A confirm() of the page is answered at once (the page's scripts wait
        for it): with the next of `answers`, else with Cancel. Called with cv held."""
        self.dialogs.append(m["params"].get("message", ""))
        accept = self.answers.pop(0) if self.answers else False
        self.next_id += 1
        msg = {"id": self.next_id, "method": "Page.handleJavaScriptDialog", "params": {"accept": accept},
               "sessionId": m.get("sessionId", self.session)}
        os.write(self.w, json.dumps(msg).encode() + b"\0")

    def send(self, method, params=None, session=True, timeout=60):
        with self.cv:
            self.next_id += 1
            mid = self.next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.w, json.dumps(msg).encode() + b"\0")
        end = time.time() + timeout
        with self.cv:
            while mid not in self.replies:
                if self.closed:
                    raise Failure("Chromium went away during %s" % method)
                left = end - time.time()
                if left <= 0:
                    raise Failure("no answer to %s" % method)
                self.cv.wait(left)
            m = self.replies.pop(mid)
        if "error" in m:
            raise Failure("%s: %s" % (method, m["error"]))
        return m.get("result", {})

    def open_page(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        pages = [t for t in targets if t["type"] == "page"]
        tid = pages[0]["targetId"] if pages else self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": tid, "flatten": True}, session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride", {"width": 1400, "height": 1200, "deviceScaleFactor": 1, "mobile": False})

    def evaluate(self, expr, timeout=60):
        r = self.send("Runtime.evaluate", {"expression": expr, "returnByValue": True, "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in r:
            raise Failure("script error: %s" % json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def wait_for(self, expr, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            v = self.evaluate(expr)
            if v:
                return v
            time.sleep(0.02)
        raise Failure("timed out waiting for %s" % what)

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Failure:
            pass
        end = time.time() + 10
        while os.waitpid(self.pid, os.WNOHANG) == (0, 0):
            if time.time() > end:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
                break
            time.sleep(0.05)
        os.close(self.w)


def start_browser(args, work):
    if not args.chromium or not shutil.which(args.chromium):
        print("Chromium is not installed: skipped")
        sys.exit(SKIP)
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    log = open(os.path.join(work, "chromium.log"), "wb")
    b = Browser(args.chromium, profile, log)
    b.open_page()
    return b


def page_url(args):
    return "file://" + os.path.join(os.path.abspath(args.web), "modalis.html")


def navigate(b, args, options=None):
    if options is not None:
        b.send("Page.addScriptToEvaluateOnNewDocument",
               {"source": "window.modalisOptions = %s;" % json.dumps(options)})
    b.send("Page.navigate", {"url": page_url(args)})
    b.wait_for("document.readyState == 'complete' && !!window.modalis", 60, "the page to load")


# Every file of the page's drive C:, as {relative path: bytes}.
DRIVE_JS = r"""
(function () {
  var FS = window.modalis.FS, out = {};
  function walk(dir, rel) {
    FS.readdir(dir).forEach(function (n) {
      if (n == '.' || n == '..') return;
      var p = dir + '/' + n, st = FS.stat(p), r = rel ? rel + '/' + n : n;
      if (FS.isDir(st.mode)) { walk(p, r); return; }
      var d = FS.readFile(p), s = '';
      for (var i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
      out[r] = btoa(s);
    });
  }
  walk('/C', '');
  return out;
})()
"""


def pull_drive(b, to):
    files = b.evaluate(DRIVE_JS)
    for rel, data in files.items():
        p = os.path.join(to, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(base64.b64decode(data))


CANVAS_JS = r"""
(function () {
  var c = document.getElementById('screen'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  var s = '';
  for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
})()
"""


# --- real input ---------------------------------------------------------------------------------

KEYS = {
    "enter": ("Enter", 13, "\r"), "return": ("Enter", 13, "\r"), "tab": ("Tab", 9, ""), "esc": ("Escape", 27, ""),
    "escape": ("Escape", 27, ""), "backspace": ("Backspace", 8, ""), "delete": ("Delete", 46, ""),
    "del": ("Delete", 46, ""), "left": ("ArrowLeft", 37, ""), "right": ("ArrowRight", 39, ""),
    "up": ("ArrowUp", 38, ""), "down": ("ArrowDown", 40, ""), "home": ("Home", 36, ""), "end": ("End", 35, ""),
    "pgup": ("PageUp", 33, ""), "pgdn": ("PageDown", 34, ""), "insert": ("Insert", 45, ""), "ins": ("Insert", 45, ""),
    "space": (" ", 32, " "),
}


POLLS_JS = ("[window.modalis.modalisPolls || 0, window.modalis.modalisQuietPolls || 0, !!window.modalis.modalisWaiting,"
            " window.modalisExitStatus === undefined ? null : window.modalisExitStatus]")
# Longer than the page holds a finger's press back (a pinch's second finger may follow).
TOUCH_HOLD = 0.25
SETTLED_JS = "(function(){var p = %s; return p[0] > 3 && p[1] >= 2 && p[2];})()" % POLLS_JS


class RealInput:
    """Sends script actions to the page as the browser's own input events."""

    def __init__(self, b, touch=False):
        self.b = b
        self.touch = touch  # clicks are taps, typed text comes through the page's text input
        r = b.evaluate("(function(){var r=document.getElementById('display').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];})()")
        self.left, self.top, w, h = r
        self.sx, self.sy = w / 640.0, h / 480.0
        self.x, self.y = 320, 240

    def polls(self):
        return self.b.evaluate(POLLS_JS)

    def settle(self, before, timeout=60, polls=2):
        """Until the program has polled `polls` times since `before`, the last
        two polls found nothing new and it sleeps waiting for input."""
        end = time.time() + timeout
        while time.time() < end:
            p, q, waiting, ended = self.polls()
            if ended is not None or (p >= before + polls and q >= 2 and waiting):
                return
            time.sleep(0.01)
        raise Failure("the program did not settle (polls %s)" % self.polls())

    def css(self, x, y):
        return self.left + (x + 0.5) * self.sx, self.top + (y + 0.5) * self.sy

    def mouse(self, kind, x, y, button="none", buttons=0):
        cx, cy = self.css(x, y)
        p = {"type": kind, "x": cx, "y": cy, "button": button, "buttons": buttons}
        if kind in ("mousePressed", "mouseReleased"):
            p["clickCount"] = 1
        self.b.send("Input.dispatchMouseEvent", p)

    def key(self, key, code, text, modifiers):
        p = {"type": "keyDown" if text else "rawKeyDown", "key": key, "windowsVirtualKeyCode": code,
             "modifiers": modifiers}
        if text:
            p["text"] = text
        self.b.send("Input.dispatchKeyEvent", p)
        self.b.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "windowsVirtualKeyCode": code,
                                               "modifiers": modifiers})

    def named_key(self, name):
        mods, n = 0, name
        while True:
            low = n.lower()
            if low.startswith("shift+") and len(n) > 6:
                mods |= 8
                n = n[6:]
            elif low.startswith("ctrl+") and len(n) > 5:
                mods |= 2
                n = n[5:]
            elif low.startswith("alt+") and len(n) > 4:
                mods |= 1
                n = n[4:]
            else:
                break
        low = n.lower()
        if low == "shifttab":
            return self.key("Tab", 9, "", mods | 8)
        if low in KEYS:
            k, c, t = KEYS[low]
            return self.key(k, c, t if not mods & 3 else "", mods)
        if low[0] == "f" and low[1:].isdigit():
            return self.key("F" + low[1:], 111 + int(low[1:]), "", mods)
        if len(n) == 1:
            return self.key(n, ord(n.upper()) if n.isalpha() else ord(n), "" if mods & 3 else n, mods)
        raise Failure("no key for %s" % name)

    def action(self, line):
        """Sends one script line; returns the shot's name for `shot`."""
        t = line.strip()
        if not t or t.startswith("#"):
            return None
        verb, _, rest = t.partition(" ")
        verb = verb.lower()
        if verb == "shot":
            return rest.strip()
        before = self.polls()[0]
        if verb == "type" and self.touch:
            text = line.split(" ", 1)[1].rstrip("\r\n") if " " in line else ""
            # The device's keyboard types into the focused text input.
            focus = self.b.evaluate("document.activeElement ? document.activeElement.id : null")
            if focus != "keys":
                raise Failure("no edit field opened the device's keyboard (the focus is on %r)" % focus)
            self.b.send("Input.insertText", {"text": text})
        elif verb == "type":
            text = line.split(" ", 1)[1].rstrip("\r\n") if " " in line else ""
            for ch in text:
                self.key(ch, ord(ch.upper()) if ch.isalpha() else ord(ch), ch, 0)
        elif verb == "click" and self.touch:
            x, y = (int(v) for v in rest.split()[:2])
            self.x, self.y = x, y
            cx, cy = self.css(x, y)
            self.b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": cx, "y": cy}]})
            time.sleep(TOUCH_HOLD)
            self.settle(before)
            before = self.polls()[0]
            self.b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        elif verb == "key":
            self.named_key(rest.strip())
        elif verb in ("move", "click", "rclick", "down"):
            x, y = (int(v) for v in rest.split()[:2])
            self.x, self.y = x, y
            self.mouse("mouseMoved", x, y)
            if verb == "down":
                self.mouse("mousePressed", x, y, "left", 1)
            elif verb in ("click", "rclick"):
                button, bit = ("left", 1) if verb == "click" else ("right", 2)
                self.mouse("mousePressed", x, y, button, bit)
                self.settle(before)
                before = self.polls()[0]
                self.mouse("mouseReleased", x, y, button, 0)
        elif verb == "up":
            self.mouse("mouseReleased", self.x, self.y, "left", 0)
        elif verb == "wait":
            # The ticks pass in real time. Nothing came, so the program need
            # not poll again: one that looks at no clock sleeps until input.
            time.sleep(int(rest.split()[0]) / 18.2)
            self.settle(before, polls=0)
            return None
        else:
            raise Failure("unknown action %s" % verb)
        self.settle(before)
        return None


def compare_canvas(b, native_png, name, work):
    """The canvas shows the native shot. An edit field's cursor blinks with
    the clock, so the canvas is looked at again for up to two blinks."""
    native = slurp(native_png, "rb")
    w, h, want = png_rgb(native)
    if (w, h) != (640, 480):
        raise Failure("%s: the native shot is %d x %d" % (name, w, h))
    end = time.time() + 1.5
    while True:
        got = base64.b64decode(b.evaluate(CANVAS_JS))
        if got == want or time.time() > end:
            break
        time.sleep(0.03)
    write_png_rgb(os.path.join(work, "canvas-" + name), 640, 480, got)
    if got != want:
        diff = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
        first = diff[0] if diff else 0
        raise Failure("%s: %d pixels differ from the native shot, the first at (%d, %d)" %
                      (name, len(diff), first % 640, first // 640))
    # The native run wrote the shot into its current folder, where the file
    # dialog lists it: the page's folder gets the same file.
    b.evaluate("window.modalis.FS.writeFile(window.modalis.FS.cwd() + '/' + %s, "
               "Uint8Array.from(atob(%s), function (c) { return c.charCodeAt(0); }))" %
               (json.dumps(name), json.dumps(base64.b64encode(native).decode())))


def replay_on_canvas(b, args, native_home, script, work, touch=False):
    """Replays `script` as real input; each shot is compared with the native run's."""
    inp = RealInput(b, touch)
    shots = 0
    for n, line in enumerate(slurp(os.path.join(args.scripts, script)).splitlines(), 1):
        try:
            name = inp.action(line)
        except Failure as e:
            raise Failure("%s line %d (%s): %s" % (script, n, line, e))
        if name:
            compare_canvas(b, os.path.join(native_home, name), name, work)
            shots += 1
    return shots


def wait_main_window(b):
    b.wait_for(SETTLED_JS, 60, "the main window")
    return b.evaluate("window.modalis.modalisFirstPollAt")


# The page's list of the files on drive C:, as [name, folder, size, date, drive path] per row.
ROWS_JS = r"""
Array.prototype.map.call(document.querySelectorAll('#list tr'), function (tr) {
  var td = tr.querySelectorAll('td'), a = tr.querySelector('a');
  return [a.textContent, td[1].textContent, td[2].textContent, td[3].textContent, a.getAttribute('data-path')];
})
"""


def file_rows(b):
    return b.evaluate(ROWS_JS)


# --- the tests ----------------------------------------------------------------------------------

def node_matches_native(args, work):
    native = run_native(args, work, "typical.script")
    wasm = os.path.join(work, "wasm", "C")
    script = os.path.join(args.scripts, "typical.script")
    with open(os.path.join(work, "node.err"), "wb") as err:
        rc = subprocess.call([args.node, "--no-experimental-fetch", os.path.join(args.web, "modalis-node.js"),
                              "--out", wasm, "--headless", "--script", script],
                             cwd=work, stdout=err, stderr=err, timeout=240)
    if rc != 0:
        raise Failure("the node run ended with status %d: %s" % (rc, slurp(os.path.join(work, "node.err"))[-2000:]))
    files = compare_trees(native, wasm, "node")
    expect_outputs(files)
    print("node: %d files byte-identical to the native run" % len(files))


def node_refuses_unreadable_script(args, work):
    os.makedirs(os.path.join(work, "folder"))
    for script in ("missing.txt", "folder", "/dev/zero"):
        said = []
        for run in ([args.native], [args.node, "--no-experimental-fetch", os.path.join(args.web, "modalis-node.js")]):
            p = subprocess.run(run + ["--headless", "--script", script], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            said.append((p.returncode, p.stderr.decode("utf-8", "replace")))
        if said[1] != said[0]:
            raise Failure("%s: the node build says %r, the native program %r" % (script, said[1], said[0]))
        if said[0][0] != 2 or ": " not in said[0][1][len("modalis: cannot read the script "):]:
            raise Failure("%s: refused without its reason: %r" % (script, said[0]))
    print("node: unreadable scripts refused as the native program refuses them")


def page_headless_matches_native(args, work):
    native = run_native(args, work, "typical.script")
    b = start_browser(args, work)
    try:
        navigate(b, args, {"arguments": ["--headless", "--script", "typical.script"],
                           "files": {"typical.script": slurp(os.path.join(args.scripts, "typical.script"))},
                           "env": {"SOURCE_DATE_EPOCH": os.environ.get("SOURCE_DATE_EPOCH", "1766188800")}})
        status = b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 180,
                            "the program to end")[0]
        if status != 0:
            raise Failure("the page's program ended with status %s" % status)
        page = os.path.join(work, "page", "C")
        pull_drive(b, page)
    finally:
        b.close()
    files = compare_trees(native, page, "page")
    expect_outputs(files)
    print("page, headless: %d files byte-identical to the native run" % len(files))


def page_canvas_input(args, work):
    native = run_native(args, work, "typical.script")
    home = os.path.join(native, "MODALIS")
    b = start_browser(args, work)
    try:
        t0 = time.time()
        # The script lies in the current folder, as it does natively.
        navigate(b, args, {"files": {"typical.script": slurp(os.path.join(args.scripts, "typical.script"))}})
        started = wait_main_window(b)
        print("start-up to the main window: %.0f ms after navigation (%.2f s until settled here)" %
              (started, time.time() - t0))
        # The whole page as a student sees it, for review.
        with open(os.path.join(work, "page.png"), "wb") as f:
            f.write(base64.b64decode(b.send("Page.captureScreenshot", {"format": "png"})["data"]))
        shots = replay_on_canvas(b, args, home, "typical.script", work)
        status = b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 30,
                            "File, Quit to end the program")[0]
        said = b.evaluate("document.getElementById('status').textContent")
        if status != 0 or "has ended" not in said:
            raise Failure("after File, Quit: status %s, the page says %r" % (status, said))
        listed = [r[1] + "\\" + r[0] for r in file_rows(b)]
        for f in ("C:\\MODALIS\\e.eps", "C:\\MODALIS\\both.eps", "C:\\MODALIS\\f.dat", "C:\\MODALIS\\p.ini"):
            if f not in listed:
                raise Failure("the page does not offer %s for download (it lists %s)" % (f, listed))
    finally:
        b.close()
    print("page, canvas: %d shots pixel for pixel as native; the page says: %s" % (shots, said))


BAD_DATA = b" 2\r\nnot a field data file\r\n"


def page_files(args, work):
    native = run_native(args, work, "failedload.script", {"bad.dat": BAD_DATA})
    home = os.path.join(native, "MODALIS")
    if slurp(os.path.join(home, "before.png"), "rb") != slurp(os.path.join(home, "after.png"), "rb"):
        raise Failure("natively, the failed load changed the main window")
    bad = os.path.join(work, "bad.dat")
    with open(bad, "wb") as f:
        f.write(BAD_DATA)
    b = start_browser(args, work)
    try:
        navigate(b, args, {"files": {"failedload.script": slurp(os.path.join(args.scripts, "failedload.script"))}})
        wait_main_window(b)
        # The file comes in through the page's upload control.
        doc = b.send("DOM.getDocument")["root"]["nodeId"]
        node = b.send("DOM.querySelector", {"nodeId": doc, "selector": "#upload"})["nodeId"]
        b.send("DOM.setFileInputFiles", {"files": [bad], "nodeId": node})
        said = b.wait_for("(function(){var t=document.getElementById('status').textContent;"
                          "return /Uploaded|Refused/.test(t) ? t : null;})()", 30, "the upload")
        if "Uploaded bad.dat into C:\\MODALIS" not in said:
            raise Failure("upload: the page says %r" % said)
        # A device name is refused whole: nothing lands on the drive.
        dev = os.path.join(work, "up", "LPT1.DAT")
        os.makedirs(os.path.dirname(dev))
        with open(dev, "wb") as f:
            f.write(BAD_DATA)
        b.send("DOM.setFileInputFiles", {"files": [dev], "nodeId": node})
        said = b.wait_for("(function(){var t=document.getElementById('status').textContent;"
                          "return /Refused/.test(t) ? t : null;})()", 30, "the refusal")
        if b.evaluate("window.modalis.FS.readdir('/C/MODALIS').indexOf('LPT1.DAT') >= 0"):
            raise Failure("a file named after a device was uploaded")
        replay_on_canvas(b, args, home, "failedload.script", work)
        saved = b.evaluate("btoa(String.fromCharCode.apply(null, window.modalis.FS.readFile('/C/MODALIS/saved.ini')))")
        # The page stores the drive when a file is written; reload once that is done.
        b.evaluate("new Promise(function (r) { window.modalis.modalisStore(function () { r(true); }); })")
        b.send("Page.reload", {"ignoreCache": True})
        time.sleep(0.2)
        b.wait_for("document.readyState == 'complete' && !!window.modalis && !!window.modalis.FS", 60, "the reload")
        wait_main_window(b)
        again = b.evaluate("(function(){try{return btoa(String.fromCharCode.apply(null,"
                           " window.modalis.FS.readFile('/C/MODALIS/saved.ini')));}catch(e){return null;}})()")
        if again is None:
            raise Failure("the saved preferences are gone after the reload")
        if again != saved:
            raise Failure("the saved preferences changed across the reload")
        if base64.b64decode(saved) != slurp(os.path.join(home, "saved.ini"), "rb"):
            raise Failure("the page saved other preferences than the native program")
        take_home(b, work, base64.b64decode(saved))
    finally:
        b.close()
    print("page, files: the refused load changed nothing; saved preferences survived the reload, were "
          "downloaded from the list, and the ZIP of drive C: read back whole")


def click_element(b, selector):
    """A real click (a user's gesture) in the middle of the element, scrolled into view."""
    r = b.evaluate("(function(){var e = document.querySelector(%s); if (!e) return null; e.scrollIntoView();"
                   " var r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];})()"
                   % json.dumps(selector))
    if r is None:
        raise Failure("the page has no %s" % selector)
    for kind in ("mousePressed", "mouseReleased"):
        b.send("Input.dispatchMouseEvent", {"type": kind, "x": r[0], "y": r[1], "button": "left", "buttons": 1,
                                            "clickCount": 1})


def downloaded(folder, name, timeout=30):
    p = os.path.join(folder, name)
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(p) and not os.path.exists(p + ".crdownload"):
            time.sleep(0.2)
            return slurp(p, "rb")
        time.sleep(0.05)
    raise Failure("%s was not downloaded (the folder holds %s)" % (name, os.listdir(folder)))


def take_home(b, work, saved):
    """A file of the earlier visit is in the list, with its folder, size and
    date, and downloads; "download all" gives a ZIP of every file of the drive."""
    import zipfile
    rows = file_rows(b)
    drive = b.evaluate(DRIVE_JS)
    listed = {r[4][len("/C/"):]: r for r in rows}
    if sorted(listed) != sorted(drive):
        raise Failure("the list shows %s, drive C: holds %s" % (sorted(listed), sorted(drive)))
    row = listed.get("MODALIS/saved.ini")
    if row[:3] != ["saved.ini", "C:\\MODALIS", str(len(saved))]:
        raise Failure("the earlier visit's saved.ini is listed as %s" % row)
    if not re.match(r"^\d{4}-\d\d-\d\d \d\d:\d\d$", row[3]):
        raise Failure("the date of saved.ini reads %r" % row[3])
    folder = os.path.join(work, "downloads")
    os.makedirs(folder)
    b.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder}, session=False)
    click_element(b, "#list a[data-path='/C/MODALIS/saved.ini']")
    if downloaded(folder, "saved.ini") != saved:
        raise Failure("the downloaded saved.ini differs from the file on drive C:")
    click_element(b, "#zip")
    archive = os.path.join(folder, "modalis-drive-C.zip")
    downloaded(folder, "modalis-drive-C.zip")
    with zipfile.ZipFile(archive) as z:
        if z.testzip() is not None:
            raise Failure("the ZIP archive is damaged")
        names = sorted(z.namelist())
        if names != sorted(drive):
            raise Failure("the ZIP holds %s, drive C: %s" % (names, sorted(drive)))
        for n in names:
            if z.read(n) != base64.b64decode(drive[n]):
                raise Failure("%s in the ZIP differs from the drive" % n)


# --- the screen's scale ------------------------------------------------------------------------

def box_average(rgb, w, h, bw, bh):
    """The 8-bit RGB picture averaged down to bw x bh: each output pixel the
    mean of the input area it covers, with fractional edges."""
    def weights(n, m):
        step = n / m
        out = []
        for i in range(m):
            a, b = i * step, (i + 1) * step
            taps, j = [], int(a)
            while j < b and j < n:
                wgt = min(b, j + 1) - max(a, j)
                if wgt > 1e-9:
                    taps.append((j, wgt / step))
                j += 1
            out.append(taps)
        return out
    wx, wy = weights(w, bw), weights(h, bh)
    rows = []
    for y in range(h):
        line = rgb[y * w * 3:(y + 1) * w * 3]
        row = []
        for taps in wx:
            row.append([sum(line[3 * j + c] * t for j, t in taps) for c in range(3)])
        rows.append(row)
    out = bytearray()
    for taps in wy:
        for x in range(bw):
            for c in range(3):
                out.append(int(round(sum(rows[j][x][c] * t for j, t in taps))))
    return bytes(out)


GEOMETRY_JS = r"""
(function () {
  var d = document.getElementById('display').getBoundingClientRect();
  var meta = document.querySelector('meta[name=viewport]').getAttribute('content');
  return {left: d.left, top: d.top, right: d.right, bottom: d.bottom, width: d.width, height: d.height,
          innerWidth: window.innerWidth, innerHeight: window.innerHeight, dpr: window.devicePixelRatio,
          scale: window.modalisScale, small: document.getElementById('display').classList.contains('small'),
          smallWidth: document.getElementById('small').width, smallHeight: document.getElementById('small').height,
          touchAction: getComputedStyle(document.getElementById('display')).touchAction, meta: meta};
})()
"""

SMALL_JS = r"""
(function () {
  var c = document.getElementById('small'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  var s = '';
  for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
})()
"""

# Where the drawn pointer's hot spot is: its top-left pixel on the pointer canvas.
POINTER_JS = r"""
(function () {
  var c = document.getElementById('pointer'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  for (var y = 0; y < c.height; y++)
    for (var x = 0; x < c.width; x++)
      if (d[(y * c.width + x) * 4 + 3]) {
        var left = x;
        for (var y2 = y; y2 < c.height; y2++)
          for (var x2 = 0; x2 < left; x2++) if (d[(y2 * c.width + x2) * 4 + 3]) left = x2;
        return [left, y];
      }
  return null;
})()
"""

# (width, height, device pixels per CSS pixel, a phone, the whole scale it takes or None below one)
VIEWS = [(1400, 1200, 1, False, 2), (1366, 768, 1, False, 1), (390, 844, 1, True, None),
         (412, 915, 3, True, 1), (1920, 1080, 1, False, 2)]
# Inside the limits the main window gives the pointer, off its menus and buttons.
POINTS = [(17, 19), (120, 201), (320, 240), (601, 452), (611, 459)]


def page_scales(args, work):
    native = run_native(args, work, "typical.script")
    start = slurp(os.path.join(native, "MODALIS", "01-start.png"), "rb")
    _, _, want = png_rgb(start)
    b = start_browser(args, work)
    try:
        navigate(b, args, {})
        wait_main_window(b)
        for (w, h, dpr, mobile, whole) in VIEWS:
            what = "%d x %d at %g device pixels a pixel" % (w, h, dpr)
            b.send("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": dpr,
                                                          "mobile": mobile})
            b.send("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})
            # The page follows the resize by itself.
            time.sleep(0.3)
            g = b.evaluate(GEOMETRY_JS)
            if g["innerWidth"] != w:
                raise Failure("%s: the window is %s wide" % (what, g["innerWidth"]))
            if g["left"] < 0 or g["top"] < 0 or g["right"] > w + 0.01 or g["bottom"] > h + 0.01:
                raise Failure("%s: the screen is not wholly in the window: %s" % (what, g))
            if "user-scalable=no" in g["meta"] or "maximum-scale" in g["meta"] or g["touchAction"] != "pinch-zoom":
                raise Failure("%s: the page cannot be pinch-zoomed (%s, touch-action %s)" %
                              (what, g["meta"], g["touchAction"]))
            if whole is not None:
                if g["small"] or g["scale"] != whole or abs(g["width"] * dpr - 640 * whole) > 0.1:
                    raise Failure("%s: shown at %s (%s CSS pixels wide), not at %d" % (what, g["scale"], g["width"], whole))
                # A larger whole scale would not fit.
                if 640 * (whole + 1) <= (w - 16) * dpr and 480 * (whole + 1) <= (h - 16) * dpr:
                    raise Failure("%s: %d would fit as well" % (what, whole + 1))
                got = base64.b64decode(b.evaluate(CANVAS_JS))
                if got != want:
                    raise Failure("%s: the screen canvas is not the native start screen" % what)
            else:
                if not g["small"] or g["scale"] >= 1:
                    raise Failure("%s: not averaged down: %s" % (what, g))
                bw, bh = g["smallWidth"], g["smallHeight"]
                got = base64.b64decode(b.evaluate(SMALL_JS))
                ref = box_average(want, 640, 480, bw, bh)
                worst = max(abs(a - c) for a, c in zip(got, ref))
                if len(got) != len(ref) or worst > 1:
                    raise Failure("%s: the %d x %d picture is not the area average of the screen (off by %d)" %
                                  (what, bw, bh, worst))
                write_png_rgb(os.path.join(work, "small-%dx%d.png" % (bw, bh)), bw, bh, got)
            inp = RealInput(b, touch=mobile)
            for (x, y) in POINTS:
                before = inp.polls()[0]
                cx, cy = inp.css(x, y)
                if mobile:
                    # A tap where nothing is (the points lie off the menus and buttons).
                    b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": cx, "y": cy}]})
                    time.sleep(TOUCH_HOLD)
                    inp.settle(before)
                    at = b.evaluate(POINTER_JS)
                    before = inp.polls()[0]
                    b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
                else:
                    inp.mouse("mouseMoved", x, y)
                    inp.settle(before)
                    at = b.evaluate(POINTER_JS)
                inp.settle(before)
                if at != [x, y]:
                    raise Failure("%s: the %s at screen pixel (%d, %d) put the pointer at %s" %
                                  (what, "touch" if mobile else "mouse", x, y, at))
            print("%s: %s, the screen wholly in the window; pointer mapped exactly at %d points" %
                  (what, "scale %d" % whole if whole else "averaged down to %d x %d" % (g["smallWidth"], g["smallHeight"]),
                   len(POINTS)))
        # Full screen: the page's margins go, and a window 970 pixels high then
        # has room for twice the screen's 480 rows.
        b.send("Emulation.setDeviceMetricsOverride", {"width": 1300, "height": 970, "deviceScaleFactor": 1,
                                                      "mobile": False})
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": False})
        time.sleep(0.3)
        scales = [b.evaluate(GEOMETRY_JS)["scale"]]
        click_element(b, "#fullscreen")
        b.wait_for("!!document.fullscreenElement", 10, "the full screen")
        time.sleep(0.3)
        g = b.evaluate(GEOMETRY_JS)
        scales.append(g["scale"])
        if g["bottom"] > 970.01 or g["right"] > 1300.01 or focused(b) != "display":
            raise Failure("full screen: the screen at %s, the focus on %s" % (g, focused(b)))
        b.evaluate("document.exitFullscreen()")
        b.wait_for("!document.fullscreenElement", 10, "the end of the full screen")
        time.sleep(0.3)
        scales.append(b.evaluate(GEOMETRY_JS)["scale"])
        if scales != [1, 2, 1]:
            raise Failure("1300 x 970 in the page, in full screen and back: scales %s, not 1, 2, 1" % scales)
        print("1300 x 970: scale 1 in the page, 2 in full screen, 1 again after it")
        # Nothing the pointer did changed the screen.
        b.send("Emulation.setDeviceMetricsOverride", {"width": 1400, "height": 1200, "deviceScaleFactor": 1,
                                                      "mobile": False})
        time.sleep(0.3)
        if base64.b64decode(b.evaluate(CANVAS_JS)) != want:
            raise Failure("the pointer moves changed the start screen")
    finally:
        b.close()


# --- coming back, keys, touch, the ends of runs, the size ------------------------------------

def delivered_drive(args):
    """The files of a fresh drive C: (the fonts, the delivered preferences and the help)."""
    files = {"MODALIS/%s.FNT" % f: slurp(os.path.join(args.runtime, f + ".FNT"), "rb") for f in FONTS}
    files["MODALIS/kvt.ini"] = slurp(os.path.join(args.source, "data", "kvt.ini"), "rb")
    files["MODALIS/modalis.hlp"] = slurp(os.path.join(args.source, "data", "modalis.hlp"), "rb")
    return files


def drive_now(b):
    return {k: base64.b64decode(v) for k, v in b.evaluate(DRIVE_JS).items()}


def status_text(b):
    return b.evaluate("document.getElementById('status').textContent")


def stored(b):
    b.evaluate("new Promise(function (r) { window.modalis.modalisStore(function () { r(true); }); })")


def wait_reload(b):
    b.wait_for("document.readyState == 'complete' && !!window.modalis && !!window.modalis.FS", 60, "the reload")


GARBAGE = b"[garbage]\nnot=preferences\n"


def page_recovers(args, work):
    fresh = delivered_drive(args)
    b = start_browser(args, work)
    try:
        navigate(b, args, {})
        wait_main_window(b)
        if drive_now(b) != fresh:
            raise Failure("a fresh drive C: holds %s" % sorted(drive_now(b)))
        doc = b.send("DOM.getDocument")["root"]["nodeId"]
        node = b.send("DOM.querySelector", {"nodeId": doc, "selector": "#upload"})["nodeId"]
        up = os.path.join(work, "up")
        os.makedirs(up)
        with open(os.path.join(up, "kvt.ini"), "wb") as f:
            f.write(GARBAGE)
        # Replacing a file asks first; Cancel keeps it.
        for accept, want in ((False, "Kept C:\\MODALIS\\kvt.ini"), (True, "Uploaded kvt.ini")):
            b.answers.append(accept)
            asked = len(b.dialogs)
            b.evaluate("document.getElementById('status').textContent = ''")
            b.send("DOM.setFileInputFiles", {"files": [os.path.join(up, "kvt.ini")], "nodeId": node})
            said = b.wait_for("(function(){var t=document.getElementById('status').textContent;"
                              "return /^(Kept|Uploaded)/.test(t) ? t : null;})()", 30, "the upload")
            if len(b.dialogs) != asked + 1 or "Replace C:\\MODALIS\\kvt.ini" not in b.dialogs[-1]:
                raise Failure("the upload of kvt.ini did not ask first (dialogs %s)" % b.dialogs)
            if not said.startswith(want):
                raise Failure("upload, %s: the page says %r" % ("OK" if accept else "Cancel", said))
            if (drive_now(b)["MODALIS/kvt.ini"] == GARBAGE) != accept:
                raise Failure("upload, %s: kvt.ini is %s" % (accept, drive_now(b)["MODALIS/kvt.ini"][:40]))
        stored(b)
        # The next start refuses those preferences: the page says why and offers a way back.
        b.send("Page.reload", {"ignoreCache": True})
        time.sleep(0.2)
        wait_reload(b)
        status = b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 60,
                            "the refusal")[0]
        said = status_text(b)
        if status != 1 or "cannot read its preferences C:\\MODALIS\\kvt.ini" not in said or \
                "run time error 13" not in said:
            raise Failure("a refused kvt.ini: status %s, the page says %r" % (status, said))
        if not b.evaluate("document.getElementById('recover').offsetHeight > 0"):
            raise Failure("the page offers no way to start with the delivered preferences")
        click_element(b, "#recover-start")
        time.sleep(0.5)
        wait_reload(b)
        wait_main_window(b)
        drive = drive_now(b)
        if drive.get("MODALIS/kvt-refused-1.ini") != GARBAGE or drive.get("MODALIS/kvt.ini") != fresh["MODALIS/kvt.ini"]:
            raise Failure("after the recovery drive C: holds %s" % sorted(drive))
        # Reset drive C:, Cancel first.
        b.evaluate("(function(){var FS = window.modalis.FS; FS.mkdir('/C/WORK'); FS.writeFile('/C/WORK/x.dat', 'x');"
                   " FS.writeFile('/C/MODALIS/mine.txt', 'mine');})()")
        stored(b)
        b.answers.append(False)
        click_element(b, "#reset")
        time.sleep(0.5)
        if "MODALIS/mine.txt" not in drive_now(b) or "Reset drive C:" not in b.dialogs[-1]:
            raise Failure("Reset drive C: did not ask, or did not keep the files on Cancel")
        b.answers.append(True)
        click_element(b, "#reset")
        time.sleep(0.5)
        wait_reload(b)
        wait_main_window(b)
        if drive_now(b) != fresh:
            raise Failure("after Reset drive C: the drive holds %s" % sorted(drive_now(b)))
    finally:
        b.close()
    print("page, recovery: a refused kvt.ini was named, moved aside and the delivered one started; "
          "uploads asked before replacing; Reset drive C: asked and restored the delivered drive")


def page_touch_typing(args, work):
    native = run_native(args, work, "touchtyping.script")
    home = os.path.join(native, "MODALIS")
    b = start_browser(args, work)
    try:
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        navigate(b, args, {"files": {"touchtyping.script": slurp(os.path.join(args.scripts, "touchtyping.script"))},
                           "env": {"SOURCE_DATE_EPOCH": os.environ.get("SOURCE_DATE_EPOCH", "1766188800")}})
        wait_main_window(b)
        shots = replay_on_canvas(b, args, home, "touchtyping.script", work, touch=True)
        b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 30, "the end")
        # The file named through the device's keyboard, with the parameters
        # typed there (the sampled fields of a circular guide may differ from
        # the native ones in the last digit: another library's Bessel functions).
        got = drive_now(b).get("MODALIS/tablet.dat")
        want = slurp(os.path.join(home, "tablet.dat"), "rb")
        if got is None or got.split(b"\r\n")[:30] != want.split(b"\r\n")[:30]:
            raise Failure("the data file named through the device's keyboard is %s" %
                          ("missing" if got is None else "not the native one"))
        b.wait_for("document.activeElement && document.activeElement.id != 'keys'", 5,
                   "the device's keyboard to close")
    finally:
        b.close()
    print("page, touch: %d shots as native with the text typed through the page's input" % shots)


def page_touch_pinch(args, work):
    """A pinch whose first finger lands on a menu title clicks nothing; a tap
    there opens the drop-down (shots as native)."""
    native = run_native(args, work, "pinch.script")
    home = os.path.join(native, "MODALIS")
    lines = slurp(os.path.join(args.scripts, "pinch.script")).splitlines()
    title = lines.index("shot menu.png") - 3
    x, y = (int(v) for v in lines[title].split()[1:3])
    b = start_browser(args, work)
    try:
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        navigate(b, args, {})
        wait_main_window(b)
        compare_canvas(b, os.path.join(home, "start.png"), "start.png", work)
        inp = RealInput(b, touch=True)
        before = inp.polls()[0]
        cx, cy = inp.css(x, y)
        # One finger on the title, the second a moment later, both moving apart.
        first = {"x": cx, "y": cy, "id": 1}
        b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [first]})
        time.sleep(0.05)
        b.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                            "touchPoints": [first, {"x": cx + 60, "y": cy + 60, "id": 2}]})
        for step in range(1, 6):
            b.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                {"x": cx - 8 * step, "y": cy - 4 * step, "id": 1},
                {"x": cx + 60 + 8 * step, "y": cy + 60 + 8 * step, "id": 2}]})
            time.sleep(0.02)
        b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.3)
        # The gesture was the browser's: it zoomed the page. Back to the page's own scale.
        zoom = b.evaluate("window.visualViewport.scale")
        if zoom < 1.05:
            raise Failure("the pinch did not zoom the page (scale %.2f)" % zoom)
        b.send("Emulation.setPageScaleFactor", {"pageScaleFactor": 1})
        b.wait_for("window.visualViewport.scale == 1", 10, "the page's own scale")
        inp.settle(before, polls=0)
        try:
            compare_canvas(b, os.path.join(home, "start.png"), "start.png", work)
        except Failure as e:
            raise Failure("after a pinch that began on the menu title: %s" % e)
        # A tap on the same title is a click.
        for n, line in enumerate(lines[title:], title + 1):
            if line == "down %d %d" % (x, y):
                line = "click %d %d" % (x, y)
            elif line in ("wait 1", "up") and n <= title + 3:
                continue
            name = inp.action(line)
            if name:
                compare_canvas(b, os.path.join(home, name), name, work)
        b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 30, "the end")
    finally:
        b.close()
    print("page, touch: a pinch that begins on a menu title clicks nothing (the page zoomed to %.2f), "
          "a tap there opens it" % zoom)


def focused(b):
    return b.evaluate("document.activeElement ? (document.activeElement.id || document.activeElement.tagName) : null")


def page_keyboard_focus(args, work):
    b = start_browser(args, work)
    try:
        navigate(b, args, {})
        wait_main_window(b)
        # The screen has a name for screen readers; it has the focus at start.
        doc = b.send("DOM.getDocument")["root"]["nodeId"]
        for sel, role in (("#screen", "image"), ("#display", "application")):
            node = b.send("DOM.querySelector", {"nodeId": doc, "selector": sel})["nodeId"]
            ax = b.send("Accessibility.getPartialAXTree", {"nodeId": node, "fetchRelatives": False})["nodes"][0]
            name = ax.get("name", {}).get("value", "")
            if "MODALIS" not in name or ax.get("role", {}).get("value") != role:
                raise Failure("%s: role %s, accessible name %r" % (sel, ax.get("role"), name))
        if focused(b) != "display":
            raise Failure("at start the focus is on %s" % focused(b))
        help_text = b.evaluate("document.getElementById('help').textContent")
        if "F12" not in help_text:
            raise Failure("the page does not name the key that leaves the program")
        inp = RealInput(b)
        # Tab is the program's.
        before = inp.polls()[0]
        inp.named_key("tab")
        inp.settle(before)
        if focused(b) != "display":
            raise Failure("Tab took the focus away from the program (to %s)" % focused(b))
        shown = b.evaluate(CANVAS_JS)
        inp.named_key("f12")
        if focused(b) != "upload":
            raise Failure("F12 moved the focus to %s" % focused(b))
        order = []
        for _ in range(5):
            inp.named_key("tab")
            order.append(focused(b))
        want = ["fullscreen", "reset", "zip", "A", "A"]
        if order != want:
            raise Failure("Tab through the page's controls goes %s, not %s" % (order, want))
        time.sleep(0.3)
        if b.evaluate(CANVAS_JS) != shown:
            raise Failure("keys for the page's controls reached the program")
        # A click on the screen gives the keys back to it.
        before = inp.polls()[0]
        inp.mouse("mouseMoved", 320, 240)
        inp.mouse("mousePressed", 320, 240, "left", 1)
        inp.settle(before)
        before = inp.polls()[0]
        inp.mouse("mouseReleased", 320, 240, "left", 0)
        inp.settle(before)
        if focused(b) != "display":
            raise Failure("a click on the screen left the focus on %s" % focused(b))
        # Idle, the program sleeps (until input comes: web_page_idle).
        p0, t0 = inp.polls()[0], time.time()
        time.sleep(2)
        rate = (inp.polls()[0] - p0) / (time.time() - t0)
        if rate > 25:
            raise Failure("idle, the program wakes %.0f times a second" % rate)
    finally:
        b.close()
    print("page, keyboard: the screen is named, Tab is the program's, F12 leaves it for the page's controls "
          "in order %s; idle %.1f wake-ups a second" % (", ".join(want), rate))


def wakes(b, seconds):
    """The program's wake-ups (the times it let the browser run) a second
    over `seconds`."""
    count = "window.modalis.modalisWakeups"
    w0, t0 = b.evaluate(count), time.time()
    time.sleep(seconds)
    return (b.evaluate(count) - w0) / (time.time() - t0)


def pictures(b, seconds):
    """How many different pictures the screen shows over `seconds`."""
    seen, end = set(), time.time() + seconds
    while time.time() < end:
        seen.add(hashlib.sha1(b.evaluate(CANVAS_JS).encode()).hexdigest())
        time.sleep(0.02)
    return len(seen)


def picture_changes(b, seconds):
    """How many times the screen changes over `seconds` (looked at every 20 ms)."""
    last, changes, end = None, 0, time.time() + seconds
    while time.time() < end:
        now = hashlib.sha1(b.evaluate(CANVAS_JS).encode()).hexdigest()
        changes += last is not None and now != last
        last = now
        time.sleep(0.02)
    return changes


def page_idle(args, work):
    """A page that waits for input sleeps until it comes; what runs on the
    clock (the animation, a blinking cursor) still gets its ticks."""
    b = start_browser(args, work)
    try:
        navigate(b, args, {})
        wait_main_window(b)
        inp = RealInput(b)
        figures = []

        def still(where):
            # The ticks that follow input and the last look at the clock pass first.
            time.sleep(0.5)
            shown = b.evaluate(CANVAS_JS)
            rate = wakes(b, 2)
            if rate > 0:
                raise Failure("%s: waiting for input, the program wakes %.1f times a second" % (where, rate))
            if b.evaluate(CANVAS_JS) != shown:
                raise Failure("%s: the screen changed while the program waited" % where)

        def fields_drawn():
            still("the fields drawn")
            before = inp.polls()[0]
            inp.named_key("a")
            frames = pictures(b, 1.5)
            if frames < 4:
                raise Failure("the animation showed %d pictures in 1.5 s" % frames)
            inp.named_key("esc")
            inp.settle(before)
            still("the fields after the animation")
            figures.append("the animation %d pictures in 1.5 s" % frames)

        def parameter_screen():
            # The cursor in the first field blinks on the clock: it changes every
            # four ticks (4.55 times a second), and the program wakes for that.
            rate = wakes(b, 1.5)
            changes = picture_changes(b, 2)
            if not 6 <= changes <= 12 or rate > 6:
                raise Failure("in an edit field the program wakes %.1f times a second and the screen changes %d "
                              "times in 2 s (the cursor blinks 9 times)" % (rate, changes))
            figures.append("the cursor blinking %d times in 2 s at %.1f wake-ups a second" % (changes, rate))

        checks = {"the fields drawn": fields_drawn, "the parameter screen": parameter_screen}
        still("the empty main window")
        for n, line in enumerate(slurp(os.path.join(args.scripts, "idle.script")).splitlines(), 1):
            if line.startswith("# then: "):
                checks.pop(line[len("# then: "):])()
                continue
            try:
                inp.action(line)
            except Failure as e:
                raise Failure("idle.script line %d (%s): %s" % (n, line, e))
        if checks:
            raise Failure("idle.script reaches no %s" % ", ".join(checks))
        status = b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 30,
                            "File, Quit to end the program")[0]
        if status != 0:
            raise Failure("after File, Quit: status %s" % status)
    finally:
        b.close()
    print("page, idle: no wake-up while waiting for input; %s" % "; ".join(figures))


# (arguments, exit status, what the status line says, files written, files not written, console text)
RUNS = [
    (["--batch", "--geometry", "circular", "--png", "x.png"], 0, "has ended", ["x.png"], [], ""),
    (["--batch", "--geometry", "circular", "--png", "y.png", "--animate", "4", "--gif", "z.gif"], 2,
     "status 2", [], ["y.png", "z.gif"], "--gif: this build makes no GIF files"),
    (["--batch", "--geometry", "nowhere"], 2, "status 2", [], [], "unknown geometry nowhere"),
    (["--version"], 0, "has ended", [], [], "modalis "),
    (["--help"], 0, "has ended", [], [], "usage: modalis"),
    (["--no-such-option"], 2, "status 2", [], [], "unknown option --no-such-option"),
]


def page_runs_end(args, work):
    b = start_browser(args, work)
    try:
        for argv, status, says, written, absent, text in RUNS:
            navigate(b, args, {"arguments": argv})
            got = b.wait_for("window.modalisExitStatus === undefined ? null : [window.modalisExitStatus]", 60,
                             "the end of %s" % " ".join(argv))[0]
            said = status_text(b)
            out = b.evaluate("document.getElementById('console').textContent")
            names = b.evaluate("window.modalis.FS.readdir('/C/MODALIS')")
            if got != status or says not in said or text not in out:
                raise Failure("%s: status %s, the page says %r and shows %r" % (" ".join(argv), got, said, out[:300]))
            for n in written:
                if n not in names:
                    raise Failure("%s: %s was not written" % (" ".join(argv), n))
            for n in absent:
                if n in names:
                    raise Failure("%s: %s was written although the run was refused" % (" ".join(argv), n))
    finally:
        b.close()
    print("page, runs: %d runs ended and said so" % len(RUNS))


def page_help(args, work):
    """F1 in the page shows the help text, as the native program shows it."""
    native = run_native(args, work, "help.script")
    home = os.path.join(native, "MODALIS")
    b = start_browser(args, work)
    try:
        navigate(b, args, {"files": {"help.script": slurp(os.path.join(args.scripts, "help.script"))}})
        wait_main_window(b)
        delivered = slurp(os.path.join(args.source, "data", "modalis.hlp"), "rb")
        held = b.evaluate("(function(){var d = window.modalis.FS.readFile(window.modalis.FS.cwd() + "
                          "'/modalis.hlp'), s = ''; for (var i = 0; i < d.length; i++) "
                          "s += String.fromCharCode(d[i]); return btoa(s);})()")
        if base64.b64decode(held) != delivered:
            raise Failure("the page's drive does not hold the delivered modalis.hlp")
        shots = replay_on_canvas(b, args, home, "help.script", work)
    finally:
        b.close()
    # The shots with the help open are not the screens beneath it.
    for name in ("help-main.png", "help-geometry.png", "help-parameters.png"):
        if slurp(os.path.join(home, name), "rb") == slurp(os.path.join(home, name.replace("help-", "under-")), "rb"):
            raise Failure("%s: F1 showed nothing" % name)
    print("page, help: %d shots pixel for pixel as native" % shots)


def page_size(args, work):
    """The page is no larger than the README says it may grow."""
    readme = slurp(os.path.join(args.source, "README.md"))
    section = readme[readme.find("## In the browser"):]
    m = re.search(r"at most\s+([0-9.]+)\s+MB", section[:section.find("\n## ", 3)])
    if not m:
        raise Failure("the README does not state the size the page may reach (\"at most N MB\")")
    limit = float(m.group(1)) * 1e6
    size = os.path.getsize(os.path.join(args.web, "modalis.html"))
    if size > limit:
        raise Failure("the page is %d bytes, beyond the README's %s MB" % (size, m.group(1)))
    print("page size: %d bytes, within the README's %s MB" % (size, m.group(1)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--runtime", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--scripts", required=True)
    ap.add_argument("--node", default="node")
    ap.add_argument("--chromium", default="")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    ap.add_argument("test")
    args = ap.parse_args()
    tests = {f.__name__: f for f in (node_matches_native, node_refuses_unreadable_script,
                                     page_headless_matches_native, page_canvas_input, page_files,
                                     page_scales, page_recovers, page_touch_typing, page_touch_pinch,
                                     page_keyboard_focus, page_idle, page_runs_end, page_help, page_size)}
    if args.test not in tests:
        ap.error("unknown test %s" % args.test)
    for f in ("modalis-node.js", "modalis-wasm.js", "modalis.html"):
        if not os.path.exists(os.path.join(args.web, f)):
            print("the browser build has no %s" % f)
            return 1
    work = tempfile.mkdtemp(prefix="modalis-web-")
    try:
        tests[args.test](args, work)
    except Failure as e:
        print("FAILED: %s\n(work folder %s)" % (e, work))
        return 1
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("work folder: %s" % work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
