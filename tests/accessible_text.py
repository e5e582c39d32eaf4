#!/usr/bin/python3
"""Asks each field of the running window, through AT-SPI as a screen reader does, for the text
at, before and after every offset and for every boundary, on texts that start with, end with or
consist of punctuation, control characters and blanks, on the initial texts and on the outputs
of Start; every call must answer within a second, with a piece that is the field's text there.
Usage: accessible_text.py   (the window already started on this session bus)"""
import sys
import time

import pyatspi
from gi.repository import Atspi

from atspi_window import window

# A call that takes longer has hung the program: its loop never comes back.
Atspi.set_timeout(1000, 1000)

BOUNDARIES = {
    pyatspi.TEXT_BOUNDARY_CHAR: "char",
    pyatspi.TEXT_BOUNDARY_WORD_START: "word start",
    pyatspi.TEXT_BOUNDARY_WORD_END: "word end",
    pyatspi.TEXT_BOUNDARY_SENTENCE_START: "sentence start",
    pyatspi.TEXT_BOUNDARY_SENTENCE_END: "sentence end",
    pyatspi.TEXT_BOUNDARY_LINE_START: "line start",
    pyatspi.TEXT_BOUNDARY_LINE_END: "line end",
}
TEXTS = [
    "»abc«", "!abc", "abc!", "...", "!", "   ", " abc", "abc ", "\x01abc", "abc\x1f",
    "\x01\x02\x03", "\t \t", "a", "", "Hallo, Welt! Wie geht's? Gut.", "« » ¿¡ -- ?",
]


def rc4(key, data):
    """The textbook cipher: key schedule, then the keystream XOR the data."""
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray()
    for byte in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def shown(data):
    """A field's text for these bytes: Windows-1252 as Windows maps it (the five bytes it leaves
    unassigned to the C1 controls of the same number), up to the first zero."""
    data = data.split(b"\0")[0]
    return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in data)




failures = []
calls = 0


def fail(message):
    failures.append(message)
    if len(failures) > 20:
        report()


def report():
    for failure in failures[:20]:
        print("FAIL", failure)
    if failures:
        sys.exit(1)


def ask(what, method, *args):
    global calls
    calls += 1
    started = time.monotonic()
    try:
        return method(*args)
    except Exception as error:  # a time-out comes as a GLib error
        fail(f"{what}: no answer after {time.monotonic() - started:.1f} s ({error})")
        report()


def check_pieces(field, label, text):
    """Every boundary at every offset; each piece lies in the text and is the text there."""
    access = field.queryText()
    n = len(text)
    for boundary, name in BOUNDARIES.items():
        for offset in range(-2, n + 2):
            what = f"{label} {text!r} {name} at {offset}"
            at = ask(what, access.getTextAtOffset, offset, boundary)
            before = ask(what, access.getTextBeforeOffset, offset, boundary)
            after = ask(what, access.getTextAfterOffset, offset, boundary)
            if offset < -1 or offset > n:
                if (at[0], before[0], after[0]) != ("", "", ""):
                    fail(f"{what} (outside): {at} {before} {after}")
                continue
            # A piece lies in the text and is the text there; none may also say -1..-1.
            for side, (piece, start, end) in (("at", at), ("before", before), ("after", after)):
                if not (0 <= start <= end <= n and piece == text[start:end]) and not (
                        piece == "" and (start, end) == (-1, -1)):
                    fail(f"{what}: {side} gives {piece!r} {start}..{end}")
            place = n if offset == -1 else offset
            piece, start, end = at
            if boundary == pyatspi.TEXT_BOUNDARY_CHAR:
                if piece != text[place:place + 1]:
                    fail(f"{what}: the character is {at}")
                if not piece:
                    continue
            elif n > 0 and not start <= min(place, n - 1) < end:
                fail(f"{what}: {start}..{end} does not hold the offset")
            elif boundary in (pyatspi.TEXT_BOUNDARY_LINE_START,
                              pyatspi.TEXT_BOUNDARY_LINE_END) and (start, end) != (0, n):
                fail(f"{what}: a field's line is {start}..{end}")
            if not piece:
                continue
            # The pieces before and after are the neighbours of the one at the offset.
            if (before[2] != start) if before[0] else (start != 0):
                fail(f"{what}: before gives {before}, at {at}")
            if (after[1] != end) if after[0] else (end != n):
                fail(f"{what}: after gives {after}, at {at}")


def set_text(field, text):
    field.queryEditableText().setTextContents(text)
    got = field.queryText().getText(0, -1)
    if got != text:
        fail(f"set {text!r}, the field holds {got!r}")


frame = window()
fields = {child.name: child for child in frame if child.getRoleName() == "text"}
key, data, output = (fields[name] for name in ("Schlüsseleingabe", "Texteingabe", "Textausgabe"))

# The initial texts, as they stand.
for label, field in fields.items():
    check_pieces(field, label, field.queryText().getText(0, -1))

# Editing through assistive technology enters only what the field takes: "?" for a character
# outside its code page, no more than the key's 255 bytes.
for field, text, want in ((data, "aЖb", "a?b"), (key, "k" * 300, "k" * 255)):
    field.queryEditableText().setTextContents(text)
    if field.queryText().getText(0, -1) != want:
        fail(f"{text[:8]!r}... entered as {field.queryText().getText(0, -1)[:8]!r}..., not "
             f"{want[:8]!r}... ({len(want)})")

# A word, a character at the caret and the value, as a screen reader reads them.
set_text(data, "»Hallo Welt« ...")
for offset, boundary, want in ((0, pyatspi.TEXT_BOUNDARY_WORD_START, "»"),
                               (3, pyatspi.TEXT_BOUNDARY_WORD_START, "Hallo "),
                               (9, pyatspi.TEXT_BOUNDARY_WORD_START, "Welt« ..."),
                               (0, pyatspi.TEXT_BOUNDARY_CHAR, "»")):
    got = data.queryText().getTextAtOffset(offset, boundary)[0]
    if got != want:
        fail(f"at {offset}, {BOUNDARIES[boundary]}: {got!r}, not {want!r}")
data.queryText().setCaretOffset(7)
caret = data.queryText().caretOffset
if caret != 7 or data.queryText().getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_CHAR)[0] != "W":
    fail(f"the caret at {caret} reads {data.queryText().getTextAtOffset(caret, 0)}")

for text in TEXTS:
    set_text(data, text)
    check_pieces(data, "Texteingabe", text)
for text in TEXTS[:6]:
    set_text(output, text)
    check_pieces(output, "Textausgabe", text)
    if text:
        set_text(key, text)
        check_pieces(key, "Schlüsseleingabe", text)

# The outputs of Start, for keys and texts that give punctuation, controls and blanks.
start = next(child for child in frame if child.getRoleName() == "push button")
for key_text, data_text in (("Key", "Plaintext"), ("!abc", "..."), ("Kleine Probe mit Zeichen!",
                                                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZ")):
    set_text(key, key_text)
    set_text(data, data_text)
    start.queryAction().doAction(0)
    want = shown(rc4(key_text.encode("cp1252"), data_text.encode("cp1252")))
    until = time.monotonic() + 10
    while output.queryText().getText(0, -1) != want and time.monotonic() < until:
        time.sleep(0.05)
    if output.queryText().getText(0, -1) != want:
        fail(f"Start with {key_text!r}, {data_text!r} shows {output.queryText().getText(0, -1)!r}"
             f", not {want!r}")
    check_pieces(output, "Textausgabe", want)

report()
print(f"ok   {calls} questions for the pieces of the fields' texts, each answered within 1 s")
