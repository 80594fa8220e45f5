#!/usr/bin/env python3
"""Writes the seed templates of the dialog-template fuzz target: classic and extended forms."""
import struct
from pathlib import Path


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def align(b):
    return b + b"\0" * (-len(b) % 4)


def classic(items, font=True):
    style = 0x40 if font else 0
    out = struct.pack("<IIHhhhh", style | 0x80000000, 0, len(items), 0, 0, 120, 40)
    out += text("") + text("") + text("Pane")
    if font:
        out += struct.pack("<H", 8) + text("MS Sans Serif")
    for ident, cls, title in items:
        out = align(out)
        out += struct.pack("<IIhhhhH", 0x50000000, 0, 4, 4, 40, 12, ident)
        out += (struct.pack("<HH", 0xFFFF, cls) if isinstance(cls, int) else text(cls)) + text(title)
        out += struct.pack("<H", 0)
    return out


def extended(items):
    out = struct.pack("<HHIIIHhhhh", 1, 0xFFFF, 0, 0, 0x40, len(items), 0, 0, 90, 30)
    out += text("") + text("") + text("Ext") + struct.pack("<HHBB", 8, 400, 0, 1) + text("Tahoma")
    for ident, cls, title in items:
        out = align(out)
        out += struct.pack("<IIIhhhhI", 0, 0, 0x50000000, 2, 2, 20, 10, ident)
        out += (struct.pack("<HH", 0xFFFF, cls) if isinstance(cls, int) else text(cls)) + text(title)
        out += struct.pack("<H", 2) + b"\1\2"
    return out


here = Path(__file__).parent / "corpus"
here.mkdir(exist_ok=True)
(here / "classic_three").write_bytes(classic([(10, 0x80, "OK"), (11, 0x82, "&Size"), (12, "msctls_trackbar32", "")]))
(here / "classic_nofont").write_bytes(classic([(1, 0x81, "")], font=False))
(here / "classic_bad_ordinal").write_bytes(classic([(1, 0x86, "x")]))
(here / "extended_two").write_bytes(extended([(100, 0x83, ""), (101, 0x85, "")]))
(here / "truncated").write_bytes(classic([(10, 0x80, "OK")])[:30])
