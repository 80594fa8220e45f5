#!/bin/sh
# Writes the photograph crops whose decoded pixels the decoder tests pin: one crop of a
# wallpaper coded by cjpeg in the decoder's common layouts.
set -e
source=${1:-/usr/share/wallpapers/Autumn/contents/images/1280x1024.jpg}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert "$source" -crop 176x104+600+500 +repage "$tmp/crop.ppm"
cjpeg -quality 92 -sample 2x1 "$tmp/crop.ppm" > photo_2x1_q92.jpg
cjpeg -quality 75 -sample 2x2 -restart 3B "$tmp/crop.ppm" > photo_2x2_restart.jpg
cjpeg -quality 100 -sample 1x1 -optimize "$tmp/crop.ppm" > photo_1x1_q100.jpg
