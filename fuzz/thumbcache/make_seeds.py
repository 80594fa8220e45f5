#!/usr/bin/env python3
"""Writes the thumbnail cache seeds: both item kinds, and under corrupt/ the damaged records a
reader must refuse. Run from this folder: python3 make_seeds.py"""
import os
import struct

DIB_BYTES = 29705


def string(text):
    data = text.encode('utf-16-le')
    return b'\xff' + struct.pack('<H', 0xFFFE) + bytes([len(text)]) + data


def new_class(name):
    return struct.pack('<HHH', 0xFFFF, 1, len(name)) + name.encode('ascii')


def dib(width, height, bgr=(30, 20, 200), bits=24):
    stride = (width * 24 + 31) // 32 * 4
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, stride * height, 0, 0, 0, 0)
    rows = bytearray(stride * height)
    for y in range(height):
        for x in range(width):
            rows[y * stride + 3 * x:y * stride + 3 * x + 3] = bytes(bgr)
    data = header + bytes(rows)
    return data + bytes(DIB_BYTES - len(data))


def project_item(path, width=115, height=57, length=DIB_BYTES, picture=None, key=None):
    picture = picture if picture is not None else dib(width, height)
    record = string(path) + struct.pack('<i', 1) + struct.pack('<iiii', 0, 0, 2, 1)
    record += struct.pack('<I', length) + picture + struct.pack('<H', 0)
    return string(key or path) + new_class('CPaletteItem') + record


def blackwork_item(path):
    record = string(path) + struct.pack('<i', 0) + struct.pack('<H', 2)
    record += new_class('CBackStitch') + struct.pack('<6i', 36, 0, 78, 85, -1, 1)
    record += struct.pack('<H', 0x8003) + struct.pack('<6i', 46, 21, 67, 21, -1, 2)
    return string(path) + new_class('CPaletteItemBS') + record


def cache(*items, count=None):
    n = len(items) if count is None else count
    head = struct.pack('<H', n) if n < 0xFFFF else struct.pack('<HI', 0xFFFF, n)
    return head + b''.join(items)


def write(name, data):
    os.makedirs(os.path.dirname(name) or '.', exist_ok=True)
    with open(name, 'wb') as out:
        out.write(data)


P, B = '/library/Motifs/a.cse', '/library/Blackworks/b.cse'
write('corpus/empty_cache', cache())
write('corpus/project_item', cache(project_item(P)))
write('corpus/blackwork_item', cache(blackwork_item(B)))
write('corpus/both_items', cache(blackwork_item(B), project_item(P)))
write('corpus/corrupt/dib_length_0', cache(project_item(P, length=0)))
write('corpus/corrupt/dib_length_29706', cache(project_item(P, length=29706)))
write('corpus/corrupt/width_116', cache(project_item(P, picture=dib(116, 57)[:DIB_BYTES])))
write('corpus/corrupt/height_0', cache(project_item(P, picture=dib(115, 0))))
write('corpus/corrupt/eight_bits', cache(project_item(P, picture=dib(115, 57, bits=8))))
write('corpus/corrupt/huge_count', cache(project_item(P), count=0xFFFFFFFF))
write('corpus/corrupt/foreign_class', cache(project_item(P)).replace(b'CPaletteItem', b'CPaletteIteZ'))
write('corpus/corrupt/key_not_path', cache(project_item(P, key='/library/Motifs/z.cse')))
write('corpus/corrupt/cut_in_dib', cache(project_item(P))[:1000])
write('corpus/corrupt/cut_in_stitches', cache(blackwork_item(B))[:-7])
