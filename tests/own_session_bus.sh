# Sourced first by the tests that talk to assistive technology: runs the calling script again on
# a session bus of its own. The bus's own services (the accessibility bus among them) keep their
# sockets in the runtime folder it starts with: one of its own, so that two such tests can run
# side by side.
if [ -z "${RC4_ON_SESSION_BUS:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    RC4_ON_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
    exit
fi
