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
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"

start_xvfb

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
