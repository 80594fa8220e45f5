#!/usr/bin/env python3
"""Builds the chart symbol font "VXStitch" from outlines of DejaVu Sans.

symbols.tsv maps each character code of the font to the code point of a DejaVu Sans glyph.
Every glyph is centred in one box and shares one advance, so a symbol sits in the middle of
its chart cell whatever its shape. The output is the same byte for byte on every build.

usage: build_symbol_font.py <symbols.tsv> <DejaVuSans.ttf> <out.ttf> <out-licence.txt>
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "VXStitch"
UNITS_PER_EM = 2048
ADVANCE = 2048
BOX = 1792  # every glyph is scaled to fill a square of this size, centred in the advance
BOX_CENTRE_Y = 768
ASCENT = 1792
DESCENT = -256
# 2004-01-01 in seconds since 1904-01-01, so every build is the same.
FIXED_TIMESTAMP = 3155673600


def read_table(path):
    table = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit(f"{path}:{number}: expected '<code> <source code point>'")
            table.append((int(fields[0], 16), int(fields[1], 16)))
    codes = [code for code, _ in table]
    if len(set(codes)) != len(codes):
        sys.exit(f"{path}: a character code repeats")
    return table


def centred_glyph(glyph_set, glyph_name):
    bounds = BoundsPen(glyph_set)
    glyph_set[glyph_name].draw(bounds)
    if bounds.bounds is None:
        sys.exit(f"glyph {glyph_name} has no outline")
    x_min, y_min, x_max, y_max = bounds.bounds
    scale = BOX / max(x_max - x_min, y_max - y_min)
    dx = ADVANCE / 2 - scale * (x_min + x_max) / 2
    dy = BOX_CENTRE_Y - scale * (y_min + y_max) / 2
    outline = DecomposingRecordingPen(glyph_set)
    glyph_set[glyph_name].draw(outline)
    pen = TTGlyphPen(None)
    outline.replay(TransformPen(pen, (scale, 0, 0, scale, round(dx), round(dy))))
    return pen.glyph()


def notdef_glyph():
    pen = TTGlyphPen(None)
    left, right = (ADVANCE - BOX) // 2, (ADVANCE + BOX) // 2
    bottom, top = BOX_CENTRE_Y - BOX // 2, BOX_CENTRE_Y + BOX // 2
    for x0, y0, x1, y1, clockwise in ((left, bottom, right, top, True),
                                      (left + 96, bottom + 96, right - 96, top - 96, False)):
        points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
        if not clockwise:
            points.reverse()
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def main(table_path, source_path, font_path, licence_path):
    source = TTFont(source_path)
    source_cmap = source.getBestCmap()
    glyph_set = source.getGlyphSet()
    notice = source["name"].getDebugName(0)
    licence = source["name"].getDebugName(13)

    names = [".notdef"]
    glyphs = {".notdef": notdef_glyph()}
    cmap = {}
    for code, source_code in read_table(table_path):
        if source_code not in source_cmap:
            sys.exit(f"U+{source_code:04X} is not in {source_path}")
        name = f"sym{code:02X}"
        names.append(name)
        glyphs[name] = centred_glyph(glyph_set, source_cmap[source_code])
        cmap[code] = name

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (ADVANCE, glyphs[name].xMin if glyphs[name].numberOfContours else 0)
                                    for name in names})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({
        "copyright": notice,
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY}-Regular 1.0",
        "fullName": FAMILY,
        "psName": FAMILY,
        "version": "Version 1.0",
        "licenseDescription": licence,
    })
    builder.setupOS2(fsType=0, sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=-DESCENT, achVendID="KVRN")
    builder.setupPost()
    builder.setupHead(unitsPerEm=UNITS_PER_EM, created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP)
    builder.font["head"].flags &= ~(1 << 3) & 0xFFFF  # no hinting, so no ppem rounding either
    builder.font.recalcTimestamp = False
    builder.save(font_path)
    with open(licence_path, "w", encoding="utf-8") as out:
        out.write(f"{FAMILY} is made from outlines of the DejaVu Sans font.\n\n{notice}\n\n{licence}\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
