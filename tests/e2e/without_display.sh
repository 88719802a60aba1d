#!/usr/bin/env bash
# Started where there is no display, Umsatzbote says so in one line on standard error and ends with status 1,
# without aborting: when no display is named, and when the one named does not answer. The command line must
# change nothing: not even Qt's own "-platform offscreen" may give it a screen to start on.
#
#   without_display.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A display number nothing serves: no socket, no lock file, no abstract socket of an X server.
silent=97
while [ -e "/tmp/.X11-unix/X$silent" ] || [ -e "/tmp/.X$silent-lock" ] ||
  grep -q "/tmp/\.X11-unix/X$silent\$" /proc/net/unix 2>/dev/null; do
  silent=$((silent + 1))
done

# display (empty: none named) | arguments
cases=(
  "|"
  "|-platform offscreen --help"
  ":$silent|"
)

for row in "${cases[@]}"; do
  display=${row%%|*}
  arguments=${row#*|}
  if [ -n "$display" ]; then named=(DISPLAY="$display"); else named=(-u DISPLAY); fi
  # shellcheck disable=SC2086 # the arguments are split on purpose
  timeout 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${named[@]}" "$program" $arguments \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  lines=$(wc -l <"$work/err")
  what="display '${display:-none}', arguments '$arguments'"
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] || ! grep -q 'Anzeige' "$work/err"; then
    echo "FAIL with $what: exit status $status (expected 1), $lines line(s) on standard error:" >&2
    cat "$work/err" "$work/out" >&2
    failed=1
  else
    echo "ok with $what: $(cat "$work/err")"
  fi
done
exit "$failed"
