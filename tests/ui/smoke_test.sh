#!/bin/sh
# Starts the real program on a virtual X server as a new user would (an empty home
# folder), waits for its window to appear, and checks that it closes cleanly when
# asked to and that the start-up made the data folder but not its Backups folder.
# Where xdotool is present it also checks that the window tells the window manager
# it may grow, resizes it, and checks that the next start comes back at that size.
# Exit 77 means skipped.
program="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing"; exit 77; }

home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT

# -noreset: an X server resets when its last client leaves, and a program starting in that
# moment cannot connect; here each start of the program, and each xdotool, is a last client.
# The first display tried is drawn from the process id, not :99, which other test runs on a
# shared machine try first too.
HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= xvfb-run -a -n $(($$ % 400 + 100)) \
    -s "-screen 0 1024x768x24 -noreset" sh -c '
    program="$1"
    # Prints the id of the shown main window, or nothing after three seconds.
    find_window() {
        for attempt in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
            id=$(xdotool search --onlyvisible --name "^Quenbrook\$" 2>/dev/null | head -n 1)
            [ -n "$id" ] && { echo "$id"; return; }
            sleep 0.2
        done
    }
    size_of() { xdotool getwindowgeometry "$1" | sed -n "s/.*Geometry: //p"; }

    if ! command -v xdotool >/dev/null 2>&1; then
        QUENBROOK_CLOSE_AFTER_MS=4000 "$program" &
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
        exit
    fi

    QUENBROOK_CLOSE_AFTER_MS=5000 "$program" &
    pid=$!
    id=$(find_window)
    [ -n "$id" ] || { echo "no window"; kill $pid; exit 1; }
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    echo "$hints" | grep -q "minimum size" || { echo "no minimum size: $hints"; kill $pid; exit 1; }
    if echo "$hints" | grep -q "maximum size"; then
        maximum=$(echo "$hints" | sed -n "s/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p")
        set -- $maximum
        [ "$1" -gt 1024 ] && [ "$2" -gt 768 ] || { echo "the window may not grow: $hints"; kill $pid; exit 1; }
    fi
    first=$(size_of "$id")
    xdotool windowsize "$id" 980 650
    sleep 1
    resized=$(size_of "$id")
    wait $pid
    status=$?
    echo "window: first $first, resized to $resized, exit status: $status"
    [ "$status" -eq 0 ] && [ "$resized" = "980x650" ] || exit 1

    QUENBROOK_CLOSE_AFTER_MS=3000 "$program" &
    pid=$!
    id=$(find_window)
    again=$(size_of "$id")
    wait $pid
    status=$?
    echo "next start: $again, exit status: $status"
    [ "$status" -eq 0 ] && [ "$again" = "980x650" ]
' smoke "$program" || exit 1

data="$home/.local/share/Tolvarin/Quenbrook"
[ -d "$data" ] || { echo "no data folder $data"; exit 1; }
[ ! -e "$data/Backups" ] || { echo "Backups was made at start-up"; exit 1; }
echo "data folder: made, Backups: not made"
