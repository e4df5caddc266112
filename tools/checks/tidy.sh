#!/bin/sh
# Runs clang-tidy (the checks in .clang-tidy) over every source file of src/ in the build's
# compile_commands.json, and fails on any warning. Usage: tidy.sh BUILD_DIR [JOBS]
build=${1:?usage: tidy.sh BUILD_DIR [JOBS]}
jobs=${2:-2}
cd "$(dirname "$0")/../.." || exit 2
top=$PWD
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
log=$build/tidy.log
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "$top/src/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log"
warnings=$(grep -E '^/.*: (warning|error):' "$log" | sort -u)
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    echo "clang-tidy: $(echo "$warnings" | wc -l) warning(s); the whole output is in $log" >&2
    exit 1
fi
echo "clang-tidy: no warnings"
