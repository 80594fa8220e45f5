#!/usr/bin/env python3
"""Writes tools_cache.DDT: the registration cache the test plug-in kvapi_test_tools.so gives,
laid out field by field from the file format alone. The library path reads "@LIBRARY@" and
every time is 0; tests patch both."""
import struct

KIND0 = [(-1, 11, 1, 0), (-2, 8, 1, 0), (-3, 10, 1, 0), (-4, 11, 1, 0), (-5, 11, 1, 0), (-6, 10, 1, 0x18),
         (-7, 2, 1, 0), (-9, 0, 1, 0), (-10, 13, 1, 0), (-13, 1, 1, 0), (-14, 1, 1, 0), (-15, 10, 1, 0),
         (-21, 14, 1, 0), (-25, 11, 1, 0), (-26, 11, 1, 0), (-27, 11, 1, 0), (-28, 0, 1, 0)]
SIZE = {0: 4, 1: 4, 2: 4, 7: 4, 8: 8, 10: 8, 11: 8, 12: 8, 13: 8, 14: 8}


def name(text, width):
    return text.encode().ljust(width, b"\0")


def param(pid, ptype, count, flags, offset, value=0):
    return struct.pack("<iiiiiHH", pid, value, ptype, count, flags, offset, 0)


def appended(entries, offset):
    out = b""
    for pid, ptype, count, flags in entries:
        if SIZE[ptype] == 8:
            offset = (offset + 7) & ~7
        out += param(pid, ptype, count, flags, offset)
        offset += SIZE[ptype] * count
    return out, offset


def tool(group, idname, menu, icon, flags, toolflags, base, iconid, private, types, frag, meth, caps, params,
         dialogs=b"", ndialogs=0):
    body, nparams = params
    return (struct.pack("<I", 1) + name(group, 80) + name(idname, 20) + name(menu, 50) + name("@LIBRARY@", 260) +
            name(icon, 32) + struct.pack("<I", flags) +
            struct.pack("<HiiiHH", toolflags, base, iconid, 200, private, types) +
            struct.pack("<7I", *frag) + struct.pack("<7I", *meth) + struct.pack("<7I", *caps) +
            struct.pack("<I", nparams) + body + struct.pack("<I", ndialogs) + dialogs)


blur_params, blur_size = appended(KIND0, 16)
sharpen_params, sharpen_size = appended(KIND0, 0)
levels_params = (param(-12, 0, 1, 0, 0) + param(1, 2, 1, 4, 4, value=5) + param(-4, 11, 2, 0, 8) +
                 param(-32, 12, 1, 0, 24) + param(-10, 13, 1, 0, 32))

data = struct.pack("<HQ", 769, 0)
data += struct.pack("<I", 1) + name("@LIBRARY@", 260) + struct.pack("<Q", 0)
data += struct.pack("<I", 2)
data += name("&Filters", 80) + struct.pack("<4I", 2, 0, 2, 2)
data += name("Adjust", 80) + struct.pack("<4I", 1, 1, 0, 1)
data += struct.pack("<I", 16)
data += tool("&Filters", "TestBlur", "&Blur softly", "BLURICON", 9, 0x21, 100, 150, blur_size, 127,
             range(1, 8), range(11, 18), [0, 0, 0, 0, 0x400, 0, 0x800], (blur_params, 17),
             struct.pack("<iiiiHH", 7, 8, 1, 203, 300, 0), 1)
data += tool("Filters", "TestSharpen", "Sharpen", "", 9, 0, 110, 0, sharpen_size, 24,
             [21, 22, 23, 24, 25, 0, 0], [0] * 7, [1, 1, 1, 1, 1, 0, 0], (sharpen_params, 17))
data += tool("Adjust", "TestLevels", "TestLevels", "", 5, 0, 120, 0, 40, 16,
             [0] * 7, [0] * 7, [4, 4, 4, 4, 4, 0, 0], (levels_params, 5))
data += struct.pack("<I", 0) * 13
open("tools_cache.DDT", "wb").write(data)
