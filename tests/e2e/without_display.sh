#!/usr/bin/env bash
# Started where there is no display, Umsatzbote says so in one line on standard error and ends with status 1,
# without aborting. The command line must change nothing: not even Qt's own "-platform offscreen" may give it
# a screen to start on.
#
#   without_display.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for arguments in "" "-platform offscreen --help"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $arguments \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] || ! grep -q 'Anzeige' "$work/err"; then
    echo "FAIL with arguments '$arguments': exit status $status (expected 1), $lines line(s) on standard error:" >&2
    cat "$work/err" "$work/out" >&2
    failed=1
  else
    echo "ok with arguments '$arguments': $(cat "$work/err")"
  fi
done
exit "$failed"
