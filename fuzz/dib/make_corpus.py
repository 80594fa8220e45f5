#!/usr/bin/env python3
"""Writes the seed DIBs of fuzz/dib/corpus: one small DIB of each supported layout plus two
broken ones."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def dib(w, h, bits, comp=0, clr=0, table=b"", masks=b"", rows=None):
    stride = ((w * bits + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, comp, 0, 2835, 2835, clr, 0)
    if rows is None:
        rows = bytes((i * 37) & 255 for i in range(stride * abs(h)))
    return header + masks + table + rows


RAMP = b"".join(bytes([i, i, i, 0]) for i in range(256))
SEEDS = {
    "mono_10x2.dib": dib(10, 2, 1, table=b"\0\0\0\0\xff\xff\xff\0"),
    "nibble_3x2.dib": dib(3, 2, 4, table=bytes(64)),
    "grey_ramp_4x2.dib": dib(4, 2, 8, table=RAMP),
    "short_table_4x1.dib": dib(4, 1, 8, clr=3, table=bytes(12)),
    "rgb555_2x2.dib": dib(2, 2, 16),
    "rgb565_2x2.dib": dib(2, 2, 16, comp=3, masks=struct.pack("<III", 0xF800, 0x7E0, 0x1F)),
    "bgr_3x2.dib": dib(3, 2, 24),
    "topdown_2x-3.dib": dib(2, -3, 24),
    "bgrx_2x2.dib": dib(2, 2, 32),
    "masked32_2x1.dib": dib(2, 1, 32, comp=3, masks=struct.pack("<III", 0xFF, 0xFF00, 0xFF0000)),
    "rle8_truncated.dib": dib(4, 2, 8, comp=1, table=RAMP)[:60],
    "rows_past_end.dib": dib(4, 4, 24)[:60],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
