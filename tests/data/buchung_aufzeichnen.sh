#!/bin/sh
# Stands in for the booking script in tests: appends the arguments of each run as one line to the file
# "aufrufe" beside itself, the arguments separated by tabs. A run whose purpose (the eighth argument) is
# "ABLEHNEN" records nothing, writes thirty lines "Grund 1" to "Grund 30" to its error output and fails with
# status 3, like a talkative script that refuses a booking.
if [ "$8" = "ABLEHNEN" ]; then
  i=1
  while [ "$i" -le 30 ]; do
    echo "Grund $i" >&2
    i=$((i + 1))
  done
  exit 3
fi
aufrufe="$(dirname "$0")/aufrufe"
{
  printf '%s' "$1"
  shift
  for arg in "$@"; do printf '\t%s' "$arg"; done
  printf '\n'
} >>"$aufrufe"
