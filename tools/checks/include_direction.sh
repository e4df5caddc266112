#!/bin/sh
# Fails when a source file includes a folder that stands above its own. The house is built in
# one direction:
#   model, platform/ports  <-  core  <-  net, turn, hand, chat, video, ui  <-  app  <-  platform
# Modules of one level may use each other. The one exception is the aggregate in core
# (client.hpp, event_gate.hpp): it holds each module's state block, so it includes those headers.
# app/main.cpp is the program itself: it wires the core to the Qt shell and stands above both.
cd "$(dirname "$0")/../../src" || exit 2

level() {
    case "$1" in
        app/main.cpp) echo 5 ;;
        model/*|platform/ports/*) echo 0 ;;
        core/*) echo 1 ;;
        net/*|turn/*|hand/*|chat/*|video/*|ui/*) echo 2 ;;
        app/*) echo 3 ;;
        platform/*) echo 4 ;;
        *) echo 9 ;;
    esac
}

status=0
for file in $(find . -name '*.cpp' -o -name '*.hpp' | sed 's#^\./##' | sort); do
    case "$file" in core/client.hpp|core/event_gate.hpp) continue ;; esac
    own=$(level "$file")
    for included in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
        [ -f "$included" ] || continue
        theirs=$(level "$included")
        if [ "$theirs" -gt "$own" ]; then
            echo "$file includes $included, which stands above it" >&2
            status=1
        fi
    done
done
[ "$status" -eq 0 ] && echo "include direction: every include points down or sideways"
exit "$status"
