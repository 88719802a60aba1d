#!/usr/bin/env bash
# The display goes away while Umsatzbote runs (a logout, a lost remote session): start it on its own Xvfb, wait
# for the main window, end the Xvfb. The program must end with status 1, not crash, and say at most one line on
# standard error, as it does when started without a display.
#
#   display_lost.sh PROGRAM
#
# Every wait is bounded; Xvfb and the program are ended whatever happens.
set -uo pipefail

program=$1
work=$(mktemp -d)
xvfb_pid=""
program_pid=""

cleanup() {
  if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- the program's standard error:" >&2
  cat "$work/program.err" >&2 2>/dev/null
  exit 1
}

# Polls cond (a command) every 50 ms until it succeeds or the seconds are up.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_named() { [ -s "$work/display" ]; }
wait_for 20 display_named || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# A user of their own, as in a desktop session (Qt warns without a runtime folder).
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/program.out" 2>"$work/program.err" </dev/null &
program_pid=$!

main_shown() { [ -n "$(xdotool search --onlyvisible --name '^Umsatzbote v1\.0' 2>/dev/null)" ]; }
wait_for 20 main_shown || fail "the main window \"Umsatzbote v1.0\" did not open"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 20 program_ended || fail "the program did not end when its display went away"
wait "$program_pid"
status=$?
program_pid=""

lines=$(wc -l <"$work/program.err")
[ "$status" -eq 1 ] || fail "exit status $status, expected 1 (139 is a crash, 134 an abort)"
[ "$lines" -le 1 ] || fail "$lines lines on standard error, expected at most 1"
[ ! -s "$work/program.out" ] || fail "output on standard output: $(cat "$work/program.out")"
echo "ok: exit status 1 when the display went away; standard error: $(cat "$work/program.err")"
