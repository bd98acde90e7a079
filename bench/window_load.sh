#!/usr/bin/env bash
# What the SDL window costs while the program waits in its main window:
# wakeups a second and CPU when idle, and CPU while the pointer moves over
# the two field plots of a generated field (where the value under the
# pointer is read out), measured under a virtual X server. Needs Xvfb and
# xdotool.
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
# The program ends first and is waited for, then the X server: an X server
# that goes away under a running client makes it report a broken connection.
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

# The window at scale 2 (1280 x 960, no window manager): screen pixel (x, y)
# is window point (2x + 1, 2y + 1).
export DISPLAY=$disp SDL_AUDIODRIVER=dummy
(cd "$(dirname "$prog")" && exec "$prog" --scale 2) &
pid=$!
sleep 3  # start-up, the first screen drawn

wid=$(xdotool search --pid "$pid" | head -1)
[ -n "$wid" ] || { echo "window_load: the program opened no window" >&2; exit 1; }
at() { echo mousemove --window "$wid" $((2 * $1 + 1)) $((2 * $2 + 1)); }
# A click of button B (1 left, 3 right) on screen pixel (x, y): the pointer
# there, the button pressed and released, and time for the program to take
# it and draw.
click() {
  xdotool $(at "$1" "$2") sleep 0.2 mousedown "${3:-1}" sleep 0.1 mouseup "${3:-1}" sleep 0.5
}
# Entry k of the drop-down under the title at screen column x: the title
# clicked, the entry (rows 18 pixels apart from row 101) selected with the
# left button and taken with the right one, wherever the OK button lies.
entry() {
  click "$1" 55
  click 120 $((83 + 18 * $2))
  click 120 $((83 + 18 * $2)) 3
}

# A field to measure over: Options > Select a geometry > the rectangular
# guide, then Options > Generate field components.
entry 136 1
sleep 1
click 466 93
sleep 1
entry 136 3
sleep 2
# Parked on the geometry picture, away from the plots, while idle.
xdotool $(at 320 440)
sleep 1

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

# The pointer sweeps to and fro over the two field plots (the E plot at
# screen columns 40..115, the H plot 312 columns to its right, rows 75..330
# of the rectangular guide's sampled region), one step every STEP_MS, all
# steps from one xdotool process; every step lands on the field, so the
# readout of the value under the pointer runs each time.
steps=$((secs * 1000 / step_ms))
pause=$(awk -v m="$step_ms" 'BEGIN {print m / 1000}')
cmds=()
for i in $(seq 1 "$steps"); do
  p=$(( (i * 3) % 150 )); [ $p -gt 75 ] && p=$((150 - p))
  q=$(( (i * 7) % 510 )); [ $q -gt 255 ] && q=$((510 - q))
  x=$((40 + p + (i / 100 % 2) * 312)); y=$((75 + q))
  cmds+=($(at "$x" "$y") sleep "$pause")
done
xdotool $(at 40 75)
c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xpid")
start=$(date +%s.%N)
xdotool "${cmds[@]}"
stop=$(date +%s.%N)
c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xpid")
awk -v m="$steps" -v a="$start" -v b="$stop" 'BEGIN {printf "pointer moves/s:          %.0f\n", m / (b - a)}'
awk -v c="$((c1 - c0))" -v h="$hz" -v a="$start" -v b="$stop" 'BEGIN {printf "moving CPU program:       %.1f %%\n", 100 * c / h / (b - a)}'
awk -v c="$((x1 - x0))" -v h="$hz" -v a="$start" -v b="$stop" 'BEGIN {printf "moving CPU X server:      %.1f %%\n", 100 * c / h / (b - a)}'
