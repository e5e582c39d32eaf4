#!/usr/bin/env bash
# Instructions per call, ours and OpenSSL's, counted by callgrind (the same count on every run,
# whatever else the machine does): a run of N calls less a run of none, over N.
# Usage: instructions.sh RC4-BENCH
set -euo pipefail
bench=$1
calls=2000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # ours|openssl key input calls
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bench" --count "$@" \
        >/dev/null 2>&1
    sed -n 's/^summary: //p' "$work/out"
}
printf '%-9s %8s %8s %7s   (callgrind, instructions per call)\n' key/input ours OpenSSL ratio
for case in "255 255" "5 26" "25 0" "16 1" "1 255"; do
    read -r key input <<<"$case"
    declare -A per
    for which in ours openssl; do
        full=$(count "$which" "$key" "$input" "$calls")
        none=$(count "$which" "$key" "$input" 0)
        per[$which]=$(((full - none) / calls))
    done
    printf '%-9s %8d %8d %7s\n' "$key/$input" "${per[ours]}" "${per[openssl]}" \
        "$(awk -v a="${per[ours]}" -v b="${per[openssl]}" 'BEGIN { printf "%.2f", a / b }')"
done
