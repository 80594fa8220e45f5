#!/bin/sh
# Rebuilds the seeds: small PNGs of every depth and colour type the converter reads, and cut-off ones.
set -e
cd "$(dirname "$0")/corpus"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
convert -size 19x13 -seed 11 plasma:fractal -depth 8 "$T/c.ppm"
convert "$T/c.ppm" -monochrome -type Bilevel PNG8:grey1.png
convert "$T/c.ppm" -colorspace Gray -depth 4 grey4.png
convert "$T/c.ppm" -colorspace Gray -depth 16 grey16.png
convert "$T/c.ppm" -colors 4 -type Palette -depth 2 PNG8:palette2.png
convert "$T/c.ppm" -colors 60 -type Palette PNG8:palette8.png
convert "$T/c.ppm" -alpha set -channel A -fx 'i<5?0:1' +channel -colors 20 -type PaletteAlpha PNG8:palette_trns.png
convert "$T/c.ppm" PNG24:rgb.png
convert "$T/c.ppm" -depth 16 PNG48:rgb16.png
convert "$T/c.ppm" -alpha set -channel A -evaluate set 40% +channel PNG32:rgba.png
convert "$T/c.ppm" -alpha set -channel A -evaluate set 40% +channel -depth 16 PNG64:rgba16.png
convert "$T/c.ppm" -colorspace Gray -alpha set -channel A -evaluate set 70% +channel greyalpha.png
convert "$T/c.ppm" -interlace PNG PNG24:interlaced.png
convert -size 9x7 xc:navy -units PixelsPerCentimeter -density 40 density.png
head -c 200 rgb.png > cut_rgb.png
head -c 300 interlaced.png > cut_interlaced.png
