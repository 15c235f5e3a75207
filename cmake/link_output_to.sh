#!/bin/sh
# link_output_to.sh FILE COMMAND...: runs a link command and keeps what it
# prints in FILE (whole, or not at all), as well as printing it.
out=$1
mkdir -p "$(dirname "$out")" || exit 1
shift
"$@" >"$out.new" 2>&1
status=$?
cat "$out.new"
if [ "$status" -eq 0 ]; then mv "$out.new" "$out"; else rm -f "$out.new"; fi
exit "$status"
