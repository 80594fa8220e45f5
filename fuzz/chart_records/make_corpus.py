#!/usr/bin/env python3
"""Writes the seed corpus of the chart-record fuzz target: one selector byte, then the record."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def new_class(name):
    return struct.pack("<HHH", 0xFFFF, 1, len(name)) + name.encode()


def ustring(text):
    return b"\xff\xfe\xff" + bytes([len(text)]) + text.encode("utf-16-le")


def work_area(width, height, pixel_type, stride, rows):
    out = struct.pack("<iii", width, height, pixel_type)
    z = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION)
    for row in rows:
        assert len(row) == stride
        chunk = z.compress(row) + z.flush(zlib.Z_PARTIAL_FLUSH)
        out += struct.pack("<i", len(chunk)) + chunk
    return out


seeds = {
    "back_stitches": b"\x00" + struct.pack("<H", 2) + new_class("CBackStitch") + struct.pack("<6i", 1, 2, 3, 4, 5, 1)
    + struct.pack("<H", 0x8001) + struct.pack("<6i", 0, 0, 1, 1, -1, 2),
    "old_back_stitches": b"\x01" + struct.pack("<H", 1) + new_class("CBackStitch") + struct.pack("<5i", 1, 2, 3, 4, 0),
    "knots": b"\x02" + struct.pack("<H", 1) + new_class("CFrenchKnot") + struct.pack("<4i", 3, 5, 0, 1),
    "floss": b"\x03" + ustring("DMC") + ustring("/x/DMC.dat") + ustring("Red") + struct.pack("<i", 321) + b"\xc8\x10\x20",
    "work_area_rgb": b"\x04" + work_area(3, 2, 16, 12, [bytes(range(12)), bytes(range(12, 24))]),
    "work_area_none": b"\x04" + struct.pack("<iii", -1, -1, -1),
    "layer": b"\x05" + struct.pack("<7i", 1, 0, 2, 3, 1000, 1000, 1) + ustring("Ab") + struct.pack("<ii", 0, 4)
    + struct.pack("<d", 0.0) + work_area(2, 1, 16, 8, [bytes([0, 1, 0, 3, 14, 0, 0, 0])])
    + work_area(2, 1, 16, 8, [bytes(8)]) + struct.pack("<H", 0) + struct.pack("<H", 0),
    "parameters": b"\x06" + struct.pack("<iii", 1, 7, 1) + ustring("B") + ustring("P") + ustring("N")
    + struct.pack("<ii", 5, 3) + b"\x01\x02\x03" + struct.pack("<ii", 2, 1) + ustring("Fuzz")
    + b"\x0a\x0b\x0c\x0d\x0e\x0f" + struct.pack("<12i", 30, 40, 552, 600, 0, 1, 2, 3, 4, 0, -1, 5),
}
os.makedirs(HERE, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
