# Sourced by the tests that use the real program under Wine from outside, as a person would:
# named checks that count failures, the probe that reads the window (tests/win32/probe.cpp),
# and waiting on a condition rather than sleeping. Needs $build, the Windows build folder.
failures=0
check() {  # what actual expected
    if [ "$2" == "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: got '$2', want '$3'"
        failures=$((failures + 1))
    fi
}
probe() { wine "$build/tests/probe.exe" "$@" | tr -d '\r'; }
wait_for() {  # seconds command...: until the command prints something
    local until=$((SECONDS + $1))
    shift
    while [ $SECONDS -lt $until ]; do
        out=$("$@" 2>/dev/null || true)
        [ -n "$out" ] && { printf '%s\n' "$out"; return 0; }
        sleep 0.2
    done
    return 1
}
