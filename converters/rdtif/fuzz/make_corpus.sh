#!/bin/sh
# Regenerates the seed corpus: small ImageMagick pictures rewritten by tiffcp in every layout
# and compression the reader takes, plus a multi-image file and a truncated one.
set -e
out=$(dirname "$0")/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
convert -size 19x13 gradient:red-blue -swirl 90 -depth 8 -compress none "$tmp/rgb.tif"
convert -size 19x13 gradient:black-white -colorspace Gray -depth 16 -compress none "$tmp/grey16.tif"
convert -seed 3 -size 19x13 plasma:fractal -colors 40 -type Palette -depth 8 -compress none "$tmp/palette.tif"
convert -size 19x13 gradient:red-blue \( -size 19x13 gradient:white-black \) -alpha off \
    -compose CopyOpacity -composite -depth 8 -compress none "$tmp/rgba.tif"
convert -size 37x13 pattern:checkerboard -monochrome -depth 1 \
    -define quantum:polarity=min-is-white -compress none "$tmp/bilevel.tif"
convert -size 19x13 gradient:cyan-yellow -colorspace CMYK -depth 8 -compress none "$tmp/cmyk.tif"
for picture in rgb grey16 palette rgba bilevel cmyk; do
    for variant in "none:-c none" "lzw:-c lzw" "packbits:-c packbits" "strips:-r 3" "big:-B -c lzw" \
        "tiles:-t -w 16 -l 16" "separate:-p separate -c lzw" "predictor:-c lzw:2"; do
        tiffcp ${variant#*:} "$tmp/$picture.tif" "$out/$picture-${variant%%:*}.tif" 2>/dev/null ||
            rm -f "$out/$picture-${variant%%:*}.tif"
    done
done
tiffcp -c g3:1d "$tmp/bilevel.tif" "$out/bilevel-g3.tif"
tiffcp -c g3:1d:fill -f lsb2msb "$tmp/bilevel.tif" "$out/bilevel-g3-fill-lsb.tif"
tiffcp "$tmp/rgb.tif" "$tmp/grey16.tif" "$tmp/bilevel.tif" "$out/three-images.tif"
head -c 300 "$out/rgb-lzw.tif" >"$out/truncated.tif"
