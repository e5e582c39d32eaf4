#!/usr/bin/python3
"""A window manager that frames each window with a 20-pixel title bar, the frame where the
window asked to be, and tells the window nothing of where that left it: no synthetic
ConfigureNotify, as some window managers leave it out. It creates READY once it manages the
screen.   Usage: silent_wm.py READY   (on $DISPLAY)"""
import sys

from Xlib import X, display

screen = display.Display()
root = screen.screen().root
root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
screen.sync()
open(sys.argv[1], "w").close()
asked = {}
while True:
    event = screen.next_event()
    if event.type == X.ConfigureRequest:
        asked[event.window.id] = (event.x, event.y)
        event.window.configure(width=event.width, height=event.height)
    elif event.type == X.MapRequest:
        window = event.window
        size = window.get_geometry()
        x, y = asked.get(window.id, (size.x, size.y))
        frame = root.create_window(x, y, size.width + 2, size.height + 21, 0,
                                   screen.screen().root_depth,
                                   background_pixel=screen.screen().black_pixel)
        window.reparent(frame, 1, 20)
        frame.map()
        window.map()
    screen.sync()
