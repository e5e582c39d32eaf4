#!/usr/bin/env bash
# Starts the window on a session bus of its own under a virtual display of 1280 x 1024, with no
# window manager, with IceWM and with one that frames windows without telling them where, and
# checks each time that assistive technology finds every control where it is drawn
# (accessible_places.py).   Usage: accessible_places_test.sh PROGRAM
set -euo pipefail
# shellcheck source=own_session_bus.sh
source "$(dirname "$0")/own_session_bus.sh"
program=$1
here=$(dirname "$0")
status=0
for manager in none icewm silent; do
    work=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(tr -d '\n' <"$work/display")
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    wm=
    case $manager in
        icewm) icewm >/dev/null 2>&1 & wm=$! ;;
        silent) /usr/bin/python3 "$here/silent_wm.py" "$work/ready" & wm=$! ;;
    esac
    # Each manager says when it manages the screen: IceWM on the root window, the other by a
    # file of its own.
    for _ in $(seq 100); do
        case $manager in
            icewm) xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break ;;
            silent) [ -e "$work/ready" ] && break ;;
            *) break ;;
        esac
        sleep 0.1
    done
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
    app=$!
    /usr/bin/python3 "$here/accessible_places.py" "$manager" || status=1
    kill "$app" ${wm:-} "$xvfb" 2>/dev/null || true
    wait "$app" ${wm:-} "$xvfb" 2>/dev/null || true
    rm -rf "$work"
done
exit $status
