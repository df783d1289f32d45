#!/bin/sh
# Counts with callgrind the instructions executed inside one function of a benchmark (and in
# everything it calls) and how often it was called, so that a figure per call needs no timing:
#
#   bench/callgrind_count.sh [--minus OTHER] FUNCTION PROGRAM [ARGUMENT ...]
#
# FUNCTION is a callgrind --toggle-collect pattern ('*' matches anything), for example
# '*FullTable::MeasuredPass*'. Give it a function that runs only for what is measured (not for
# the set-up): callgrind counts calls also where it does not collect. --minus leaves out what is
# spent inside OTHER (a faked host call, say). Names are matched, without the '*' at their
# ends, as a part of the function's name. Prints the instructions, the calls and their ratio.
set -eu

usage() {
  sed -n '2,11p' "$0" >&2
  exit 2
}

minus=
if [ "${1:-}" = "--minus" ]; then
  [ $# -ge 2 ] || usage
  minus=$2
  shift 2
fi
[ $# -ge 2 ] || usage
function=$1
shift

strip() { printf '%s' "$1" | sed 's/^\*//; s/\*$//'; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$function" "$@" >/dev/null 2>&1

# The caller tree lists, per function, its callers ("<", with their call counts) and then its
# own inclusive line ("*"); blocks are separated by empty lines. A function may have several
# entries, one per source file its code comes from (inlined pieces): calls into any of them
# from elsewhere count, jumps between them do not.
callgrind_annotate --tree=caller --inclusive=yes --auto=no --threshold=100 "$out" 2>/dev/null |
  awk -v name="$(strip "$function")" -v minus="$(strip "$minus")" '
  function number(text) { gsub(",", "", text); return text + 0 }
  /PROGRAM TOTALS/ { total = number($1); next }
  /^$/ { pending = 0; next }
  /^ *[0-9,]+ \( *[0-9.]+%\)  < / {
    if (index($0, name) == 0 && match($0, /\(([0-9,]+)x\)/)) pending += number(substr($0, RSTART + 1, RLENGTH - 3))
    next
  }
  /^ *[0-9,]+ \( *[0-9.]+%\)  \* / {
    if (index($0, name) > 0) calls += pending
    if (minus != "" && index($0, minus) > 0 && number($1) > minusIr) minusIr = number($1)
  }
  END {
    if (calls == 0) { print "no calls of " name " were collected" > "/dev/stderr"; exit 1 }
    kept = total - minusIr
    if (minus != "") printf "%d instructions without the %d inside %s, ", kept, minusIr, minus
    else printf "%d instructions, ", kept
    printf "%d calls of %s, %.1f per call\n", calls, name, kept / calls
  }'
