#!/bin/sh
# Stands in for the booking script in tests: appends the arguments of each run as one line to the file
# "aufrufe" beside itself, the arguments separated by tabs. A run whose purpose (the eighth argument) is
# "ABLEHNEN" records nothing and fails with status 3, like a script that refuses a booking.
[ "$8" = "ABLEHNEN" ] && exit 3
aufrufe="$(dirname "$0")/aufrufe"
{
  printf '%s' "$1"
  shift
  for arg in "$@"; do printf '\t%s' "$arg"; done
  printf '\n'
} >>"$aufrufe"
