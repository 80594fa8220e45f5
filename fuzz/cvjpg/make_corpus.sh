#!/bin/sh
# Rebuilds the seeds: small JPEGs in every coding the converter reads, and cut-off ones.
set -e
cd "$(dirname "$0")/corpus"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
convert -size 19x13 -seed 11 plasma:fractal -depth 8 "$T/c.ppm"
convert "$T/c.ppm" -colorspace Gray "$T/g.pgm"
cjpeg -quality 80 "$T/c.ppm" > baseline_420.jpg
cjpeg -sample 1x1 -restart 1 "$T/c.ppm" > restart_444.jpg
cjpeg -progressive -optimize "$T/c.ppm" > progressive.jpg
cjpeg -arithmetic "$T/c.ppm" > arithmetic.jpg
cjpeg -grayscale "$T/g.pgm" > grey.jpg
cjpeg -rgb "$T/c.ppm" > rgb.jpg
convert "$T/c.ppm" -colorspace CMYK cmyk.jpg
convert -size 9x7 xc:navy -units PixelsPerInch -density 300 density.jpg
head -c 300 baseline_420.jpg > cut_baseline.jpg
head -c 400 progressive.jpg > cut_progressive.jpg
