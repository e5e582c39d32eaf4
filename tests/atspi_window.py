"""The program's window as a screen reader finds it in the accessibility tree (AT-SPI), for the
tests that read it."""
import sys
import time

import pyatspi


def window(name="RC4 Codierung", seconds=20):
    """The frame of that name, once its program has registered; waits up to seconds."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and child.name == name:
                    return child
        time.sleep(0.05)
    sys.exit(f"no window '{name}' in the accessibility tree")
