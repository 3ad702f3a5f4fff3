#!/usr/bin/env bash
# Whole-process figures of zendra in a window under Xvfb, sound off, beside
# a bare SDL program that opens an OpenGL window and clears it once:
#  - start-up to the first frame shown, in a window (until the log says so)
#    and headless (a whole run that quits after its first screenshot);
#  - CPU share while idle on the main menu (the mascot and decorations
#    animate) and on the words room once its voice is over (nothing moves);
#  - peak memory at the main menu.
# Targets: menu <= 0.15 of a core, still screen <= 0.02, start-up <= 1.2 x
# the bare program's, peak memory <= the bare program's + 25 MB.
#
# Usage: bench/window/measure.sh ZENDRA   (Xvfb, xdotool and a C compiler)
set -euo pipefail
zendra=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
display=${MEASURE_DISPLAY:-:91}
Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
cc -O2 -o "$work/baresdl" "$here/baresdl.c" $(sdl2-config --cflags --libs)

now_ms() { date +%s%3N; }
# CPU seconds (user + system) a process has used so far.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"; }

# Milliseconds from launch until the program prints "first frame shown";
# the median of five runs.
startup() {
  local times=()
  for _ in 1 2 3 4 5; do
    local t0 pid waited=0
    t0=$(now_ms)
    "$@" > "$work/run.txt" 2>&1 &
    pid=$!
    until grep -q "first frame shown" "$work/run.txt" || [ $waited -gt 3000 ]; do
      sleep 0.005
      waited=$((waited + 1))
    done
    times+=($(($(now_ms) - t0)))
    kill "$pid" 2>/dev/null || true
    sleep 1
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Milliseconds a whole run takes (a headless run quits after its first
# frame; the bare program after clearing); the median of five runs.
whole() {
  local times=()
  for _ in 1 2 3 4 5; do
    local t0
    t0=$(now_ms)
    "$@" >/dev/null 2>&1 || true
    times+=($(($(now_ms) - t0)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# The share of a core used between from and to seconds after launch, and
# the peak resident memory in MB; click "X Y AT" taps the window once.
idle() {
  local from=$1 to=$2 click=$3
  shift 3
  "$@" >/dev/null 2>&1 &
  local pid=$!
  if [ -n "$click" ]; then
    set -- $click
    sleep "$3"
    xdotool mousemove "$1" "$2" click 1
    sleep $((from - $3))
  else
    sleep "$from"
  fi
  local c0 c1
  c0=$(cpu_of $pid)
  sleep $((to - from))
  c1=$(cpu_of $pid)
  local peak
  peak=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$pid/status")
  kill $pid 2>/dev/null || true
  sleep 2
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v a="$c0" -v b="$c1" -v s=$((to - from)) -v m="$peak" 'BEGIN {printf "%.3f %.0f\n", (b - a) / s, m}'
}

docs="$work/documents"
bare_window=$(startup "$work/baresdl" 2)
app_window=$(startup "$zendra" --log --documents "$docs")
printf 'screenshot first.png\nquit\n' > "$work/first.script"
bare_headless=$(SDL_VIDEODRIVER=offscreen whole "$work/baresdl" 0)
app_headless=$(ZENDRA_CHECK_REDRAW=0 whole "$zendra" --headless --script "$work/first.script" --out "$work" --documents "$docs")
read -r bare_cpu bare_mem <<<"$(idle 2 12 "" "$work/baresdl" 20)"
# The play button of the title splash, 12.5 s after launch.
read -r menu_cpu menu_mem <<<"$(idle 20 40 "666 422 13" "$zendra" --documents "$docs")"
read -r still_cpu _ <<<"$(idle 12 32 "" "$zendra" --scene zendra_room_words --documents "$docs")"

printf '%-44s %10s %10s\n' "figure" "measured" "target"
printf '%-44s %10s %10s\n' "start-up to first frame, window (ms)" "$app_window" "$(awk -v b="$bare_window" 'BEGIN {print int(b * 1.2)}')"
printf '%-44s %10s %10s\n' "  bare SDL program, window (ms)" "$bare_window" ""
printf '%-44s %10s %10s\n' "start-up to first frame, headless (ms)" "$app_headless" "$(awk -v b="$bare_headless" 'BEGIN {print int(b * 1.2)}')"
printf '%-44s %10s %10s\n' "  bare SDL program, headless (ms)" "$bare_headless" ""
printf '%-44s %10s %10s\n' "main menu, share of a core" "$menu_cpu" "0.15"
printf '%-44s %10s %10s\n' "words room, nothing moving, share of a core" "$still_cpu" "0.02"
printf '%-44s %10s %10s\n' "peak memory at the main menu (MB)" "$menu_mem" "$(awk -v b="$bare_mem" 'BEGIN {print int(b + 25)}')"
printf '%-44s %10s %10s\n' "  bare SDL program (MB)" "$bare_mem" ""
