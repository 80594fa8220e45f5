#!/usr/bin/env python3
"""Writes the colour-profile seeds: small ICC v2 profiles built here (an RGB matrix/TRC display
profile, a grey TRC profile), and damaged forms of them."""
import os
import struct
import sys


def s15(value):
    return struct.pack(">i", int(round(value * 65536)))


def xyz_tag(x, y, z):
    return b"XYZ " + b"\0" * 4 + s15(x) + s15(y) + s15(z)


def curve_tag(gamma):
    return b"curv" + b"\0" * 4 + struct.pack(">I", 1) + struct.pack(">H", int(gamma * 256)) + b"\0\0"


def profile(colour_space, tags):
    table = b""
    body = b""
    offset = 128 + 4 + 12 * len(tags)
    for signature, data in tags:
        while len(data) % 4:
            data += b"\0"
        table += signature + struct.pack(">II", offset + len(body), len(data))
        body += data
    size = offset + len(body)
    header = struct.pack(">I", size) + b"lcms" + struct.pack(">I", 0x02100000) + b"mntr"
    header += colour_space + b"XYZ " + b"\0" * 12 + b"acsp" + b"\0" * 28
    header += s15(0.9642) + s15(1.0) + s15(0.8249) + b"\0" * 48
    assert len(header) == 128
    return header + struct.pack(">I", len(tags)) + table + body


def rgb_profile():
    return profile(b"RGB ", [
        (b"wtpt", xyz_tag(0.9642, 1.0, 0.8249)),
        (b"rXYZ", xyz_tag(0.4361, 0.2225, 0.0139)),
        (b"gXYZ", xyz_tag(0.3851, 0.7169, 0.0971)),
        (b"bXYZ", xyz_tag(0.1431, 0.0606, 0.7141)),
        (b"rTRC", curve_tag(2.2)),
        (b"gTRC", curve_tag(2.2)),
        (b"bTRC", curve_tag(2.2)),
    ])


def grey_profile():
    return profile(b"GRAY", [(b"wtpt", xyz_tag(0.9642, 1.0, 0.8249)), (b"kTRC", curve_tag(1.8))])


def main(folder):
    rgb = rgb_profile()
    seeds = {
        "rgb-matrix.icc": rgb,
        "grey.icc": grey_profile(),
        "truncated.icc": rgb[:150],
        "tag-past-end.icc": rgb[:132] + struct.pack(">4sII", b"wtpt", 0x7FFFFF00, 20) + rgb[144:],
        "size-lies.icc": struct.pack(">I", 0xFFFFFFF0) + rgb[4:],
        "no-tags.icc": profile(b"RGB ", []),
    }
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus"))
