# Sourced by the tests that run the program on a display of their own: a work folder, bounded waits, an Xvfb,
# and the clean-up that ends Xvfb and the program whatever happens. The sourcing script sets program_pid when
# it starts the program and empties it once it has waited for it.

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
  if [ -s "$work/program.err" ]; then
    echo "--- the program's standard error:" >&2
    cat "$work/program.err" >&2
  fi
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

# Starts Xvfb on a display number it picks itself and exports DISPLAY for it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  display_named() { [ -s "$work/display" ]; }
  wait_for 20 display_named || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}
