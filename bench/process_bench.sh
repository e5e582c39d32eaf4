#!/usr/bin/env bash
# Whole processes: rc4 against openssl enc -rc4 on the same 16-byte key and text (openssl's
# -rc4 takes exactly 16 key bytes; OpenSSL 3 keeps RC4 in its legacy provider). Both must give
# the same bytes before hyperfine times them.   Usage: process_bench.sh RC4-PROGRAM
set -euo pipefail
rc4=$1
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
# No shell in between (-N): each command is one process reading the same text.
hyperfine --warmup 20 --runs 300 -N --export-json "$work/times.json" \
    "$rc4 --key-hex $key --text '$text' --output raw" "${openssl[*]}" >/dev/null 2>&1
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
ours, theirs = (statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"])
print(f"rc4 {ours * 1e3:.2f} ms, openssl enc -rc4 {theirs * 1e3:.2f} ms (medians of 300 runs): "
      f"{ours / theirs:.2f} x the wall time")
PY
