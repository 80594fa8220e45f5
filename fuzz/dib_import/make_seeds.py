#!/usr/bin/env python3
"""Writes the seed bitmaps of the dib_import corpus: one small packed bitmap per header form."""
import struct
from pathlib import Path


def info(width, height, bits, table, rows, compression=0, used=0, ppm=2835):
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(rows), ppm, ppm, used, 0)
    return header + b''.join(bytes((b, g, r, 0)) for r, g, b in table) + rows


out = Path(__file__).parent / 'corpus'
out.mkdir(exist_ok=True)
seeds = {
    'mono': info(9, 2, 1, [(0, 0, 0), (255, 255, 255)], bytes([0xA5, 0x80, 0, 0, 0x0F, 0, 0, 0])),
    'mono_inverted': info(3, 1, 1, [(255, 255, 255), (0, 0, 0)], bytes([0xA0, 0, 0, 0])),
    'four_bit_short_table': info(3, 2, 4, [(1, 2, 3), (4, 5, 6), (7, 8, 9)], bytes([0x12, 0x00, 0, 0] * 2), used=3),
    'grey_ramp': info(2, 2, 8, [(i, i, i) for i in range(256)], bytes([9, 200, 0, 0, 30, 40, 0, 0])),
    'top_down_24': info(2, -2, 24, [], bytes(range(16))),
    'rle8': info(2, 1, 8, [(i, i, i) for i in range(256)], bytes([2, 7, 0, 1]), compression=1),
    'core_8': struct.pack('<IHHHH', 12, 2, 1, 1, 8) + b''.join(bytes((i, i, i)) for i in range(256)) + bytes([1, 2, 0, 0]),
    'truncated': info(4, 4, 24, [], bytes(20)),
}
for name, data in seeds.items():
    (out / name).write_bytes(data)
