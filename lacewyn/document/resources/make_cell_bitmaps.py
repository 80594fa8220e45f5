#!/usr/bin/env python3
"""Draws the 16 x 16 8-bit cell bitmaps: stitch shapes by kind (grey 8-255, 0 transparent) and
the canvas textures (grey, 0-1 the holes). Run it to regenerate cellbitmaps/<id>.bmp."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cellbitmaps")
N = 16


def bmp(pixels):
    """pixels[row][col] with row 0 at the top as displayed; stored bottom-up."""
    header = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 8, 0, N * N, 0, 0, 256, 256)
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    rows = b"".join(bytes(pixels[N - 1 - r]) for r in range(N))
    body = header + palette + rows
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + 40 + 1024) + body


def shade(distance):
    return max(8, 255 - 70 * distance)


def quarter_of(r, c):
    return (0 if c < 8 else 1) if r < 8 else (2 if c < 8 else 3)


def arm(r, c, q):
    """The quarter's arm of the full cross, inside the quarter: a shade or 0."""
    if quarter_of(r, c) != q:
        return 0
    d = abs(r - c) if q in (0, 3) else abs(r + c - (N - 1))
    return shade(d) if d <= 1 else 0


def draw(points):
    pixels = [[0] * N for _ in range(N)]
    for r in range(N):
        for c in range(N):
            pixels[r][c] = points(r, c)
    return pixels


def cross_of(quarters):
    return draw(lambda r, c: max([arm(r, c, q) for q in quarters] + [0]))


def line(r0, c0, r1, c1, r, c):
    """Shade of (r, c) near the segment from (r0, c0) to (r1, c1), 0 when off it."""
    dr, dc = r1 - r0, c1 - c0
    length2 = dr * dr + dc * dc
    t = max(0.0, min(1.0, ((r - r0) * dr + (c - c0) * dc) / length2))
    pr, pc = r0 + t * dr, c0 + t * dc
    d = ((r - pr) ** 2 + (c - pc) ** 2) ** 0.5
    return shade(round(d)) if d <= 1.0 else 0


def lines(segments):
    return draw(lambda r, c: max(line(*s, r, c) for s in segments))


KIND_QUARTERS = {1: (0, 3), 2: (1, 2), 3: (0, 1), 4: (1, 3), 5: (2, 3), 6: (0, 2), 7: (0,), 8: (1,), 9: (2,),
                 10: (3,), 11: (0, 1, 3), 12: (1, 2, 3), 13: (0, 2, 3), 14: (0, 1, 2)}
KIND_BITMAPS = {1: 253, 2: 258, 3: 262, 4: 264, 5: 265, 6: 267, 7: 290, 8: 291, 9: 292, 10: 293, 11: 207,
                12: 202, 13: 205, 14: 200}
# Half and V stitches, as segments (row, col) to (row, col) kept inside their quarters.
SEGMENTS = {
    311: [(6, 1, 1, 14)],                      # 15 half stitch top
    310: [(14, 1, 9, 14)],                     # 16 half stitch bottom
    309: [(6, 1, 1, 14), (14, 1, 9, 14)],      # 17 two halves across
    341: [(14, 1, 1, 6)],                      # 18 half stitch left
    340: [(14, 9, 1, 14)],                     # 19 half stitch right
    312: [(14, 1, 1, 6), (14, 9, 1, 14)],      # 20 two halves down
    349: [(1, 1, 14, 7), (14, 8, 1, 14)],      # 21 V stitch
    347: [(1, 1, 7, 14), (14, 1, 8, 14)],      # 22 V stitch left
    348: [(14, 1, 1, 7), (1, 8, 14, 14)],      # 23 V stitch flipped
    346: [(7, 1, 1, 14), (8, 1, 14, 14)],      # 24 V stitch right
}


def texture(period, hole):
    """A woven canvas: light threads, darker between them, holes (0) every period pixels."""
    def value(r, c):
        if hole and r % period < hole and c % period < hole:
            return 0
        edge = min(r % period, c % period)
        return 200 + 40 * min(edge, 1) if period > 1 else 230
    return draw(value)


def main():
    os.makedirs(HERE, exist_ok=True)
    images = {249: cross_of((0, 1, 2, 3)), 212: cross_of((0, 1, 2, 3))}
    for kind, bitmap in KIND_BITMAPS.items():
        images[bitmap] = cross_of(KIND_QUARTERS[kind])
    for bitmap, segments in SEGMENTS.items():
        images[bitmap] = lines(segments)
    images[246] = draw(lambda r, c: 230)       # plain
    images[272] = texture(4, 1)                # kind 1
    images[270] = texture(8, 2)                # kind 2
    images[271] = texture(16, 2)               # kind 3
    images[269] = texture(8, 1)                # kind 4
    images[414] = texture(2, 1)                # kind 5
    for bitmap, pixels in images.items():
        with open(os.path.join(HERE, f"{bitmap}.bmp"), "wb") as f:
            f.write(bmp(pixels))


if __name__ == "__main__":
    main()
