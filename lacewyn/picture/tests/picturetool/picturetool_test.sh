#!/usr/bin/env bash
# lacewyn-picturetool against ImageMagick: DIB rectangles equal the source crop (AE 0) for grey
# and colour, grey conversion equals the truncated luminance, a median of radius 1 equals
# ImageMagick's 3x3 median inside the edges, and PackBits round-trips a file.
set -euo pipefail
TOOL=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
convert-im6.q16 -size 23x17 gradient:red-blue -attenuate 0.6 +noise Uniform -depth 8 colour.png
ae() { compare-im6.q16 -metric AE "$1" "$2" null: 2>&1 || true; }

# Work-area rows run bottom-up: rectangle row 2 of height 5 is ImageMagick's rows 10..14.
"$TOOL" dib colour.png rect.bmp 3 2 11 5
convert-im6.q16 colour.png -crop 11x5+3+10 +repage crop.png
[ "$(ae rect.bmp crop.png)" = 0 ] || { echo "rectangle differs: $(ae rect.bmp crop.png)"; exit 1; }

"$TOOL" convert colour.png grey.bmp 8
convert-im6.q16 colour.png -fx 'floor((30*floor(r*255+.5)+59*floor(g*255+.5)+11*floor(b*255+.5))/100)/255' \
    -colorspace Gray -depth 8 greyref.png
[ "$(ae grey.bmp greyref.png)" = 0 ] || { echo "grey differs: $(ae grey.bmp greyref.png)"; exit 1; }

"$TOOL" rank grey.bmp median.bmp median 1
convert-im6.q16 grey.bmp -statistic Median 3x3 medianref.png
inner() { convert-im6.q16 "$1" -crop 21x15+1+1 +repage -colorspace Gray -depth 8 "$2"; }
inner median.bmp a.png
inner medianref.png b.png
[ "$(ae a.png b.png)" = 0 ] || { echo "median differs: $(ae a.png b.png)"; exit 1; }

head -c 5000 /dev/urandom > random.bin
printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbb' >> random.bin
"$TOOL" packbits encode random.bin coded.bin
"$TOOL" packbits decode coded.bin back.bin
cmp random.bin back.bin

"$TOOL" widths one two three | grep -q "button 1 at .* hits 1"

# Transform frames, one run per drag mode, the window offscreen and driven by scripted events.
size() { identify-im6.q16 -format '%wx%h' "$1"; }
# An untouched distort frame warps the picture onto its own rectangle: the picture itself.
"$TOOL" frame distort colour.png distort.bmp --apply
[ "$(ae distort.bmp colour.png)" = 0 ] || { echo "untouched distort differs: $(ae distort.bmp colour.png)"; exit 1; }
# A quarter turn clockwise by keys, against ImageMagick's rotation: pixel for pixel the same.
"$TOOL" frame rotate colour.png rotate.bmp key:left+ctrl key:left+ctrl key:left+ctrl key:left+ctrl \
    key:left+ctrl key:left+ctrl key:left+ctrl key:left+ctrl key:left+ctrl
convert-im6.q16 colour.png -rotate 90 rotateref.png
[ "$(size rotate.bmp)" = 17x23 ] || { echo "rotated size $(size rotate.bmp)"; exit 1; }
[ "$(ae rotate.bmp rotateref.png)" = 0 ] || { echo "rotation differs: $(ae rotate.bmp rotateref.png)"; exit 1; }
rmse() { compare-im6.q16 -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
# Pulling the right edge 23 pixels out doubles the width, against ImageMagick's -distort Affine.
"$TOOL" frame scale colour.png scale.bmp drag:23,8,46,8
[ "$(size scale.bmp)" = 46x17 ] || { echo "scaled size $(size scale.bmp)"; exit 1; }
convert-im6.q16 colour.png -virtual-pixel edge -distort Resize 46x17! scaleref.png
awk -v e="$(rmse scale.bmp scaleref.png)" 'BEGIN { exit !(e < 0.01) }' || { echo "scale off: $(rmse scale.bmp scaleref.png)"; exit 1; }
# Skewing the top-right corner 6 pixels out widens the warped box by 6.
"$TOOL" frame skew colour.png skew.bmp drag:23,0,29,0
[ "$(size skew.bmp)" = 29x17 ] || { echo "skewed size $(size skew.bmp)"; exit 1; }
# Perspective: the top-right corner out by 4 pulls the top-left in by 4, mirrored.
"$TOOL" frame perspective colour.png perspective.bmp drag:23,0,27,1
[ "$(size perspective.bmp)" = 31x17 ] || { echo "perspective size $(size perspective.bmp)"; exit 1; }
# The centre drag moves only the centre: applying then turns nothing, and the picture comes back.
"$TOOL" frame centre colour.png centre.bmp drag:11,8,3,3 --snap --turn16 30 > turns.txt
grep -q "turned box" turns.txt
[ "$(size centre.bmp)" = 23x17 ] || { echo "centre run size $(size centre.bmp)"; exit 1; }
echo "picturetool agrees with ImageMagick"
