#!/bin/sh
# Fails when a C++ file of the repository differs from what clang-format makes of it, and names
# the files. `clang-format-14 -i FILE` puts one right.
cd "$(dirname "$0")/../.." || exit 2
files=$(git ls-files '*.cpp' '*.hpp' '*.h')
drift=""
for file in $files; do
    clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1 || drift="$drift $file"
done
if [ -n "$drift" ]; then
    echo "not formatted (clang-format-14 -i):$drift" >&2
    exit 1
fi
echo "format: $(echo "$files" | wc -w) files as clang-format writes them"
