#!/usr/bin/env bash
# lacewyn-picturetool against ImageMagick: DIB rectangles equal the source crop (AE 0) for grey
# and colour, grey conversion equals the truncated luminance, a median of radius 1 equals
# ImageMagick's 3x3 median inside the edges, and PackBits round-trips a file.
set -euo pipefail
TOOL=$1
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
echo "picturetool agrees with ImageMagick"
