#!/usr/bin/env python3
"""Reads rc4's --trace-format json output on standard input and checks that every line is one
JSON object, phase first: 256 schedule steps, a keystream step per text byte, the permutation
if asked for, and last the result.   Usage: json_lines.py TEXT-BYTES OUTPUT-HEX [permutation]"""
import json
import sys

text_bytes, output_hex = int(sys.argv[1]), sys.argv[2]
want_permutation = sys.argv[3:] == ["permutation"]
objects = []
for number, line in enumerate(sys.stdin.read().split("\n")[:-1], 1):
    value = json.loads(line)  # raises on anything that is not JSON
    if not isinstance(value, dict) or next(iter(value), None) != "phase":
        sys.exit(f"line {number} is not an object with its phase first: {line}")
    objects.append(value)

phases = [o["phase"] for o in objects]
expected = ["schedule"] * 256 + ["keystream"] * text_bytes
expected += ["permutation"] * want_permutation + ["result"]
if phases != expected:
    sys.exit(f"phases {phases[:3]}... ({len(phases)}), not the expected {len(expected)}")
fields = {
    "schedule": ["phase", "i", "key", "j", "s_i_before", "s_j_before"],
    "keystream": ["phase", "i", "j", "s_i_after", "s_j_after", "t", "s_t", "in", "out"],
    "permutation": ["phase", "state"],
    "result": ["phase", "output"],
}
for o in objects:
    if list(o) != fields[o["phase"]]:
        sys.exit(f"fields {list(o)} for phase {o['phase']}")
if want_permutation and sorted(objects[-2]["state"]) != list(range(256)):
    sys.exit("the state is not a permutation of 0 to 255")
if objects[-1]["output"] != output_hex:
    sys.exit(f"result {objects[-1]['output']}, not {output_hex}")
print(f"{len(objects)} JSON lines")
