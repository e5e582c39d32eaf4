#!/usr/bin/python3
"""Checks that every control of the running window is, to assistive technology (AT-SPI), where
it is drawn: the window's client area where the X server has it, plus the control's place in
the layout; and the yellow link where a screenshot finds its yellow.
Usage: accessible_places.py NAME   (the window already started on this session bus; NAME says
which window manager runs, for the messages)"""
import re
import subprocess
import sys
import time

import pyatspi

from atspi_window import window

manager = sys.argv[1]
# Each control's top-left corner in the client area, as the layout puts it (96 dpi).
PLACES = {
    ("label", "Schlüsseleingabe"): (24, 24), ("text", "Schlüsseleingabe"): (16, 56),
    ("push button", "Start"): (472, 200), ("label", "Texteingabe"): (336, 24),
    ("text", "Texteingabe"): (328, 56), ("label", "Permutationen"): (96, 96),
    ("list", "Permutationen"): (16, 120), ("label", "Textausgabe"): (336, 96),
    ("text", "Textausgabe"): (328, 128), ("link", None): (352, 256),
}




def client_origin():
    """Where the X server has the window's client area, once it is viewable."""
    until = time.monotonic() + 10
    while time.monotonic() < until:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^RC4 Codierung$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            info = subprocess.run(["xwininfo", "-id", found[0]], capture_output=True,
                                  text=True).stdout
            if "IsViewable" in info:
                fields = dict(line.strip().split(":", 1) for line in info.splitlines()
                              if line.strip().startswith("Absolute upper-left"))
                return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))
        time.sleep(0.05)
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    sys.exit(f"FAIL ({manager}) the window never became viewable:\n{tree}")


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def yellow():
    """The bounding box of the screen's yellow pixels, from a screenshot."""
    shot = subprocess.run(["import", "-window", "root", "png:-"], capture_output=True,
                          check=True).stdout
    box = subprocess.run(["convert", "png:-", "-fill", "black", "+opaque", "#FFFF00",
                          "-format", "%@", "info:"], input=shot, capture_output=True,
                         check=True).stdout.decode()
    width, height, x, y = map(int, re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box).groups())
    return (x, y, width, height)


frame = window()
x0, y0 = client_origin()
failures = []
# Asked until the toolkit has caught up with the window manager, or the time is up.
until = time.monotonic() + 5
while True:
    failures = []
    for child in frame:
        key = (child.getRoleName(), None if child.getRoleName() == "link" else child.name)
        if key not in PLACES:
            continue
        dx, dy = PLACES[key]
        got = extents(child)[:2]
        if got != (x0 + dx, y0 + dy):
            failures.append(f"{key} is at {got} to assistive technology, drawn at "
                            f"{(x0 + dx, y0 + dy)}")
    link = next(child for child in frame if child.getRoleName() == "link")
    if extents(link) != yellow():
        failures.append(f"the link is at {extents(link)} to assistive technology; its yellow is "
                        f"at {yellow()}")
    if not failures or time.monotonic() > until:
        break
    time.sleep(0.1)
for failure in failures:
    print(f"FAIL ({manager})", failure)
if failures:
    sys.exit(1)
print(f"ok   ({manager}) every control is where it is drawn, to assistive technology")
