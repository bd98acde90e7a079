#!/usr/bin/env bash
# What the SDL window costs while the program waits in its main window:
# wakeups a second and CPU when idle, and CPU while the pointer moves over
# the window, measured under a virtual X server. Needs Xvfb and xdotool.
#
#   bench/window_load.sh [PROGRAM] [SECONDS] [STEP_MS]
#
# PROGRAM defaults to build/release/runtime/modalis (run in its own folder,
# where its fonts and kvt.ini are). Prints one line per figure.
set -euo pipefail

prog=$(readlink -f "${1:-build/release/runtime/modalis}")
secs=${2:-5}
step_ms=${3:-10}  # time between two pointer moves
command -v Xvfb >/dev/null || { echo "window_load: Xvfb is not installed" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "window_load: xdotool is not installed" >&2; exit 2; }

disp=:$((200 + $$ % 500))
Xvfb "$disp" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xpid" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

export DISPLAY=$disp SDL_AUDIODRIVER=dummy
(cd "$(dirname "$prog")" && exec "$prog") &
pid=$!
sleep 3  # start-up, the first screen drawn

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}'
}

c0=$(cpu_ticks "$pid"); s0=$(switches "$pid"); x0=$(cpu_ticks "$xpid")
sleep "$secs"
c1=$(cpu_ticks "$pid"); s1=$(switches "$pid"); x1=$(cpu_ticks "$xpid")
awk -v s="$((s1 - s0))" -v t="$secs" 'BEGIN {printf "idle wakeups/s:           %.1f\n", s / t}'
awk -v c="$((c1 - c0))" -v h="$hz" -v t="$secs" 'BEGIN {printf "idle CPU program:         %.1f %%\n", 100 * c / h / t}'
awk -v c="$((x1 - x0))" -v h="$hz" -v t="$secs" 'BEGIN {printf "idle CPU X server:        %.1f %%\n", 100 * c / h / t}'

# The pointer sweeps to and fro over the window, one step every STEP_MS, all
# steps from one xdotool process.
wid=$(xdotool search --pid "$pid" | head -1)
steps=$((secs * 1000 / step_ms))
pause=$(awk -v m="$step_ms" 'BEGIN {print m / 1000}')
cmds=()
for i in $(seq 1 "$steps"); do
  p=$(( (i * 7) % 1000 )); [ $p -gt 500 ] && p=$((1000 - p))
  cmds+=(mousemove --window "$wid" $((100 + p)) $((100 + p / 2)) sleep "$pause")
done
xdotool mousemove --window "$wid" 100 100
c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xpid")
start=$(date +%s.%N)
xdotool "${cmds[@]}"
stop=$(date +%s.%N)
c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xpid")
awk -v m="$steps" -v a="$start" -v b="$stop" 'BEGIN {printf "pointer moves/s:          %.0f\n", m / (b - a)}'
awk -v c="$((c1 - c0))" -v h="$hz" -v a="$start" -v b="$stop" 'BEGIN {printf "moving CPU program:       %.1f %%\n", 100 * c / h / (b - a)}'
awk -v c="$((x1 - x0))" -v h="$hz" -v a="$start" -v b="$stop" 'BEGIN {printf "moving CPU X server:      %.1f %%\n", 100 * c / h / (b - a)}'
