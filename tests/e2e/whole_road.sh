#!/usr/bin/env bash
# The whole road of one import, as a user takes it, in a real X window: start Umsatzbote on its own Xvfb, type
# the account name, choose the statement file in the open-file dialog, send, confirm "Script ausgeführt" with
# "OK", quit with Ctrl+Q. Neither window may be pinned to a place on the screen. Then the exit status must be 0
# and a recording booking script in the user's data folder must have received one run per data row with the
# eight expected arguments.
#
#   whole_road.sh PROGRAM STATEMENT EXPECTED
#
# EXPECTED holds the arguments of every run, one per line, each run closed by a line "==". Every wait is
# bounded; Xvfb and the program are ended whatever happens.
set -euo pipefail

program=$1
statement=$2
expected=$3
account="Girokonto"

# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"

# The first visible window whose title matches the regular expression; waits up to 20 s for one. Polled rather
# than "search --sync": a search ends with an X error when some window goes away while it looks.
window_titled() {
  local id="" tries=400
  while [ -z "$id" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
  echo "$id"
}
no_window_titled() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }

# Gives the window the keyboard focus (there is no window manager to do it).
focus() { timeout 10 xdotool windowfocus --sync "$1"; }

# A click at a point of the window's content area, in the units of the window's layout. The menu bar sits
# above the content area inside the window, so its height is added.
click_at() {
  local window=$1 x=$2 y=$3 height
  height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  timeout 10 xdotool mousemove --sync --window "$window" "$x" $((y + height - 258)) click 1
}

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# The window manager places a new window where it places any: the window's size hints name no location (a
# window whose position was fixed carries a "user specified location" or a "program specified location").
placed_by_window_manager() {
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS) || fail "xprop could not read the size hints of $2"
  if grep -qi 'location' <<<"$hints"; then fail "$2 is pinned to a place on the screen:$(printf '\n%s' "$hints")"; fi
}
command -v xprop >/dev/null || fail "xprop (package x11-utils) is needed"

# --- the display
start_xvfb

# --- a user of their own, with a recording booking script where the program looks first
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME/umsatzbote/scripts" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
recorded="$work/runs"
cat >"$XDG_DATA_HOME/umsatzbote/scripts/168" <<EOF
#!/bin/sh
# Records its arguments, one per line, and closes the run with a line "==".
for argument in "\$@"; do printf '%s\n' "\$argument"; done >>'$recorded'
echo '==' >>'$recorded'
EOF
chmod +x "$XDG_DATA_HOME/umsatzbote/scripts/168"
cp "$statement" "$work/umsatz.csv"

# --- the road
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!

main=$(window_titled '^Umsatzbote v1\.0') || true
[ -n "$main" ] || fail "the main window \"Umsatzbote v1.0\" did not open"
placed_by_window_manager "$main" "the main window"
focus "$main"

# The account name, into the field beside "Name des Kontos:" (137,106 208x22).
click_at "$main" 240 117
xdotool type --delay 15 "$account"

# "Datei auswählen" (20,165 127x20) opens Qt's open-file dialog; its title is German with Qt's translations.
click_at "$main" 83 175
dialog=$(window_titled '^(Öffnen|Open)') || true
[ -n "$dialog" ] || fail "the open-file dialog did not open"
focus "$dialog"
xdotool type --delay 5 "$work/umsatz.csv"
xdotool key Return
wait_for 20 no_window_titled '^(Öffnen|Open)' || fail "the open-file dialog did not close"

# "An Bank X senden" (20,218 127x20); the confirmation comes when every booking is handed over.
focus "$main"
click_at "$main" 83 228
confirmation=$(window_titled '^Best.+tigung') || true
[ -n "$confirmation" ] || fail "the confirmation window \"Bestätigung\" did not open"
placed_by_window_manager "$confirmation" "the confirmation window"
# "OK" is its default button.
focus "$confirmation"
xdotool key Return
wait_for 20 no_window_titled '^Best.+tigung' || fail "\"OK\" did not close the confirmation window"

# "Beenden" through its shortcut.
focus "$main"
xdotool key ctrl+q
wait_for 20 program_ended || fail "Ctrl+Q did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"

[ -f "$recorded" ] || fail "the booking script was never run"
if ! diff -u "$expected" "$recorded" >&2; then
  fail "the booking script received other arguments than expected (diff above: - expected, + received)"
fi
echo "ok: $(grep -c '^==$' "$recorded") bookings handed over, exit status 0"
