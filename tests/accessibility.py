#!/usr/bin/python3
"""Reads the running window from the accessibility tree (AT-SPI), as a screen reader does, and
checks every control's role and name, in order; then presses the link through its action.
Usage: accessibility.py INFO-PAGE-ADDRESS   (the window already started on this session bus)"""
import sys
import time

import pyatspi

address = sys.argv[1]
expected = [
    ("label", "Schlüsseleingabe"),
    ("label", "Texteingabe"),
    ("label", "Textausgabe"),
    ("label", "Permutationen"),
    ("link", address),
    ("text", "Schlüsseleingabe"),
    ("push button", "Start"),
    ("text", "Texteingabe"),
    ("list", "Permutationen"),
    ("text", "Textausgabe"),
]


def window():
    """The program's frame, once it has registered; waits up to 20 s."""
    until = time.monotonic() + 20
    while time.monotonic() < until:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and child.name == "RC4 Codierung":
                    return child
        time.sleep(0.1)
    sys.exit("no window 'RC4 Codierung' in the accessibility tree")


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(k) for k in range(action.nActions)]


frame = window()
failures = []
if frame.getRoleName() != "frame":
    failures.append(f"the window's role is {frame.getRoleName()!r}, not 'frame'")
controls = [(child.getRoleName(), child.name) for child in frame]
if controls != expected:
    failures.append(f"controls {controls}\n   want {expected}")
link = next((child for child in frame if child.getRoleName() == "link"), None)
if link is None or "Press" not in actions(link):
    failures.append("the link has no press action")
else:
    link.queryAction().doAction(actions(link).index("Press"))
for failure in failures:
    print("FAIL", failure)
if failures:
    sys.exit(1)
print(f"ok   {len(controls)} controls with their roles and names; the link pressed")
