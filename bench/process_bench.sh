#!/usr/bin/env bash
# Whole processes. rc4 against openssl enc -rc4 on the same 16-byte key and text (openssl's
# -rc4 takes exactly 16 key bytes; OpenSSL 3 keeps RC4 in its legacy provider), and rc4's
# start-up against an empty C program. Both ratios come from rounds that time the two commands
# back to back, so that the neighbours' load falls on both alike; each is the median of the
# rounds' ratios of medians, with the middle half of them.
#   Usage: process_bench.sh RC4-PROGRAM EMPTY-C-PROGRAM [ROUNDS]
set -euo pipefail
rc4=$1
empty=$2
rounds=${3:-15}
key=000102030405060708090a0b0c0d0e0f
text="Kleine Probe mit Zeichen, zweiundvierzig Mal."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s' "$text" >"$work/text"
openssl=(openssl enc -rc4 -K "$key" -provider legacy -provider default -in "$work/text")
ours=$("$rc4" --key-hex "$key" --text "$text" --output hex)
theirs=$("${openssl[@]}" | od -An -tx1 -v | tr -d ' \n')
[ "$ours" = "$theirs" ] || { echo "rc4 and openssl disagree: $ours / $theirs" >&2; exit 1; }
echo "rc4 and openssl enc -rc4 give the same bytes: $ours"
# No shell in between (-N): each command is one process.
for round in $(seq "$rounds"); do
    hyperfine --warmup 10 --runs 60 -N --export-json "$work/openssl-$round.json" \
        "$rc4 --key-hex $key --text '$text' --output raw" "${openssl[*]}" >/dev/null 2>&1
    hyperfine --warmup 10 --runs 60 -N --export-json "$work/empty-$round.json" \
        "$rc4 --key Key --text Plaintext --output hex" "$empty" >/dev/null 2>&1
done
python3 - "$work" "$rounds" <<'PY'
import json, os, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
print("load average %.2f %.2f %.2f on %d processors" % (*os.getloadavg(), os.cpu_count()))
def read(name):
    pairs = []
    for k in range(1, rounds + 1):
        a, b = (statistics.median(r["times"]) for r in
                json.load(open(f"{work}/{name}-{k}.json"))["results"])
        pairs.append((a, b))
    ratios = sorted(a / b for a, b in pairs)
    q = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else ratios * 3
    ours = statistics.median(a for a, _ in pairs) * 1e3
    theirs = statistics.median(b for _, b in pairs) * 1e3
    return ours, theirs, statistics.median(ratios), q[0], q[2]
o, t, r, lo, hi = read("openssl")
print(f"rc4 / openssl enc -rc4:   {r:.2f} (middle half {lo:.2f}-{hi:.2f}; {o:.2f} ms against {t:.2f} ms)")
o, t, r, lo, hi = read("empty")
print(f"rc4 / empty C program:    {r:.2f} (middle half {lo:.2f}-{hi:.2f}; {o:.2f} ms against {t:.2f} ms)")
print(f"({rounds} rounds of 60 runs each, hyperfine)")
PY
