#!/bin/sh
# Starts the real program on a virtual X server as a new user would (an empty home
# folder), waits for its window to appear, and checks that it closes cleanly when
# asked to and that the start-up made the data folder but not its Backups folder.
# Exit 77 means skipped.
program="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing"; exit 77; }

home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT

HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    QUENBROOK_CLOSE_AFTER_MS=4000 "$1" &
    pid=$!
    seen=no
    if command -v xwininfo >/dev/null 2>&1; then
        for attempt in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
            if xwininfo -root -tree 2>/dev/null | grep -q "\"Quenbrook\""; then seen=yes; break; fi
            sleep 0.2
        done
    else
        seen=unchecked
    fi
    wait $pid
    status=$?
    echo "window: $seen, exit status: $status"
    [ "$seen" != no ] && [ "$status" -eq 0 ]
' smoke "$program" || exit 1

data="$home/.local/share/Tolvarin/Quenbrook"
[ -d "$data" ] || { echo "no data folder $data"; exit 1; }
[ ! -e "$data/Backups" ] || { echo "Backups was made at start-up"; exit 1; }
echo "data folder: made, Backups: not made"
