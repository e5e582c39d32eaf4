#!/usr/bin/env bash
# A Wine set-up that fails returns to a caller that reads its output through $(...) at once,
# with a status that is not 0, names the step that failed, and leaves neither the X server nor
# the persistent Wine server running. Wine is stood in for by small scripts (a real prefix takes
# a minute) whose persistent server, as the real one, keeps the output it was given; the X
# server is the real one.   Usage: setup_failure_test.sh WORK-FOLDER
set -euo pipefail
here=$(dirname "$(realpath "$0")")
work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work/bin" "$work/build"
export FAKE_WINE_STATE=$work

cat >"$work/bin/wineserver" <<'FAKE'
#!/usr/bin/env bash
case $1 in
    -p) sleep 300 & echo $! >"$FAKE_WINE_STATE/server.pid" ;;  # keeps stdout and stderr
    -k) [ ! -f "$FAKE_WINE_STATE/server.pid" ] || kill "$(cat "$FAKE_WINE_STATE/server.pid")" 2>/dev/null || true ;;
esac
exit 0
FAKE
cat >"$work/bin/wineboot" <<'FAKE'
#!/usr/bin/env bash
[ "$FAKE_WINE_FAIL" != wineboot ]
FAKE
cat >"$work/bin/wine" <<'FAKE'
#!/usr/bin/env bash
# The last step of the set-up, once the persistent server runs, fails or ends the set-up.
[ "$1" == cmd ] || exit 0
case $FAKE_WINE_FAIL in
    services) exit 1 ;;
    killed) kill -KILL "$PPID"; exit 1 ;;
esac
FAKE
cat >"$work/bin/localedef" <<'FAKE'
#!/usr/bin/env bash
mkdir -p "${*: -1}"
FAKE
chmod +x "$work/bin"/*
export PATH="$work/bin:$PATH"

# shellcheck source=checks.sh
source "$here/checks.sh"
# ended PID-FILE: "gone" once the process is (a stopped one takes a moment to end; one that
# has ended but is not yet reaped counts as gone), "running" if it is still there after 10 s.
running() {
    local state
    state=$(sed -n 's/^State:\s*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ]
}
ended() {
    [ -f "$1" ] || { echo "gone"; return; }
    local pid until=$((SECONDS + 10))
    pid=$(cat "$1")
    while running "$pid"; do
        [ $SECONDS -lt $until ] || { echo "running"; return; }
        sleep 0.1
    done
    echo "gone"
}

# caller SECONDS COMMAND...: what $(COMMAND 2>&1) reads, then "status N", or "(still open)" where
# the output is still open after that many seconds: something the command started holds it.
caller() {
    local until=$((SECONDS + $1)) line text="" pipe
    shift
    exec {pipe}< <("$@" 2>&1; echo "status $?")
    while :; do
        if [ $SECONDS -ge $until ]; then
            text+="(still open)"
            break
        fi
        if IFS= read -r -t "$((until - SECONDS))" line <&"$pipe"; then
            text+="$line"$'\n'
        elif [ $? -gt 128 ]; then
            text+="(still open)"
            break
        else
            break
        fi
    done
    exec {pipe}<&-
    printf '%s' "$text"
}

# case FAIL FOLDER EXPECTED-STEP COMMAND...
run_case() {
    local fail=$1 folder=$2 step=$3
    shift 3
    rm -f "$work/server.pid"
    local out
    out=$(FAKE_WINE_FAIL=$fail caller 15 "$@")
    check "$fail: the caller's output closes at once" "$(grep -c 'still open' <<<"$out" || true)" "0"
    check "$fail: the set-up fails" "$(grep -q '^status [1-9]' <<<"$out" && echo failed || echo "$out")" "failed"
    if [ -n "$step" ]; then
        check "$fail: the failure names its step" \
            "$(grep -c "wine-prefix: the set-up failed while $step" <<<"$out" || true)" "1"
    fi
    check "$fail: no X server left" "$(ended "$folder/xvfb.pid")" "gone"
    check "$fail: no Wine server left" "$(ended "$work/server.pid")" "gone"
    # Whatever the outcome, this test leaves nothing behind either.
    for pid in "$folder/xvfb.pid" "$work/server.pid"; do
        [ ! -f "$pid" ] || kill "$(cat "$pid")" 2>/dev/null || true
    done
}

# The prefix script alone, failing once the persistent server runs: it stops both servers.
run_case services "$work/prefix" "starting Wine's services" \
    "$here/wine-prefix.sh" "$work/prefix"
# The tests' runner, the set-up failing before the Wine server.
run_case wineboot "$work/build/wine" "making the prefix" "$here/run-tests.sh" "$work/build"
# The set-up ended outright, with no word and no clean-up of its own: the runner's clean-up
# stops what it had started.
run_case killed "$work/build/wine" "" "$here/run-tests.sh" "$work/build"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
