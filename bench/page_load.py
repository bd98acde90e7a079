#!/usr/bin/env python3
"""What the browser build costs: start-up, idle load and animation frames.

  bench/page_load.py [--web DIR] [--scripts DIR] [--seconds S] [--loads N] [--frames N]

DIR is a browser build (default build/web: modalis.html, modalis-node.js);
the scripts folder holds typical.script as the browser tests make it
(default build/test/webscripts). Prints one line per figure:

  * start-up: from navigation to the program's first poll, and until the
    main window waits for input, in headless Chromium (median of N loads);
  * idle: while the main window waits, the program's wake-ups a second (the
    times it let the browser run and was resumed; a build that does not count
    them gives its polls) and its polls, the share of time the page's main thread is busy (DevTools'
    TaskDuration) and the CPU of the renderer process and of all of Chromium
    (from /proc) as a share of one core, over S seconds; the same in the
    parameter screen, where the cursor blinks in an edit field (idle.script
    as the browser tests make it);
  * frames: the animation under node, headless: the fields of the typical use
    generated, then N frames shown (`wait 2` each), against the same run
    without the frames; the difference over N is one frame's cost;
  * size: the page and its gzip-compressed size.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import webtest  # noqa: E402  (the browser tests' driver of headless Chromium)


def chromium_pids(root):
    """The processes of the Chromium started as `root` (it and its
    descendants; other Chromiums on the machine are left out), with the
    command line of each."""
    parent, cmds = {}, {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                parent[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmds[int(pid)] = f.read().replace(b"\0", b" ").decode(errors="replace")
        except (OSError, ValueError, IndexError):
            continue
    out = {}
    for pid in cmds:
        p = pid
        while p in parent and p != root and p > 1:
            p = parent[p]
        if p == root:
            out[pid] = cmds[pid]
    return out


def cpu_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_figures(b, args, what):
    """Wake-ups and CPU over args.seconds while the program waits for input."""
    mine = chromium_pids(b.pid)
    renderers = [p for p, cmd in mine.items() if "--type=renderer" in cmd]
    everyone = list(mine)

    def task_seconds():
        m = {x["name"]: x["value"] for x in b.send("Performance.getMetrics")["metrics"]}
        return m.get("TaskDuration", 0.0)
    wakes = "window.modalis.modalisWakeups === undefined ? window.modalis.modalisPolls : window.modalis.modalisWakeups"
    polls0, wakes0 = b.evaluate("window.modalis.modalisPolls"), b.evaluate(wakes)
    task0 = task_seconds()
    before = {p: cpu_seconds(p) for p in everyone}
    t0 = time.time()
    time.sleep(args.seconds)
    polls1, wakes1 = b.evaluate("window.modalis.modalisPolls"), b.evaluate(wakes)
    after = {p: cpu_seconds(p) for p in everyone}
    task1 = task_seconds()
    dt = time.time() - t0
    # Processes that ended meanwhile (a spare renderer) are left out.
    spent = {p: after[p] - before[p] for p in everyone if after[p] > 0}
    r = sum(spent.get(p, 0) for p in renderers)
    a = sum(spent.values())
    print("%s: %.1f wake-ups a second (%.1f polls); the page's main thread busy %.2f %% of the time; CPU of its "
          "renderer process %.2f %% of a core, of all Chromium %.2f %% (%.0f s)" %
          (what, (wakes1 - wakes0) / dt, (polls1 - polls0) / dt, 100 * (task1 - task0) / dt, 100 * r / dt,
           100 * a / dt, dt))


def page_figures(args, work):
    class A:
        pass
    a = A()
    a.chromium, a.web = args.chromium, args.web
    b = webtest.start_browser(a, work)
    try:
        firsts, settled = [], []
        for _ in range(args.loads):
            t0 = time.time()
            webtest.navigate(b, a)
            # Settled as the browser tests see it; a build whose polls never
            # sleep counts eight quiet polls instead.
            b.wait_for("(function(){var m = window.modalis, p = m.modalisPolls || 0, q = m.modalisQuietPolls || 0;"
                       " return (p > 3 && q >= 2 && m.modalisWaiting) || (p > 10 && q >= 8);})()", 60,
                       "the main window")
            firsts.append(b.evaluate("window.modalis.modalisFirstPollAt"))
            settled.append((time.time() - t0) * 1000)
            b.evaluate("window.modalis.modalisStore && new Promise(function (r) { window.modalis.modalisStore(r); })")
        print("page start-up to the first poll: %.0f ms (median of %d loads; %.0f ms until the main window waits)" %
              (statistics.median(firsts), args.loads, statistics.median(settled)))
        time.sleep(3)  # Chromium's own start-up work is over
        b.send("Performance.enable")
        idle_figures(b, args, "page idle")
        # The parameter screen, the cursor blinking in its first field.
        inp = webtest.RealInput(b)
        for line in open(os.path.join(args.scripts, "idle.script")).read().splitlines():
            if line == "# then: the parameter screen":
                break
            inp.action(line)
        time.sleep(1)
        idle_figures(b, args, "page in an edit field")
    finally:
        b.close()


def frame_figures(args, work):
    lines = open(os.path.join(args.scripts, "typical.script")).read().splitlines()
    upto = lines.index("shot 04-vector.png")
    base = "\n".join(l for l in lines[:upto] if not l.startswith("shot")) + "\n"
    runs = {}
    for name, extra in (("none", ""), ("frames", "key A\n" + "wait 2\n" * args.frames + "key Esc\n")):
        path = os.path.join(work, name + ".script")
        with open(path, "w") as f:
            f.write(base + extra)
        times = []
        for _ in range(5):
            t0 = time.time()
            subprocess.run(["node", os.path.join(args.web, "modalis-node.js"), "--headless", "--script", path],
                           cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times.append(time.time() - t0)
        runs[name] = min(times)
    per = (runs["frames"] - runs["none"]) * 1000 / args.frames
    print("frames under node: %.2f ms a frame (%d frames; the run without them %.0f ms)" %
          (per, args.frames, runs["none"] * 1000))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default="build/web")
    ap.add_argument("--scripts", default="build/test/webscripts")
    ap.add_argument("--chromium", default="chromium")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--loads", type=int, default=5)
    ap.add_argument("--frames", type=int, default=120)
    args = ap.parse_args()
    page = os.path.join(args.web, "modalis.html")
    data = open(page, "rb").read()
    print("page size: %d bytes (%.2f MB), %d bytes compressed (gzip -9)" %
          (len(data), len(data) / 1e6, len(gzip.compress(data, 9))))
    with tempfile.TemporaryDirectory(prefix="modalis-page-bench-") as work:
        frame_figures(args, work)
        page_figures(args, work)


if __name__ == "__main__":
    main()
