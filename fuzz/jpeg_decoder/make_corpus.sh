#!/bin/sh
# Rebuilds the hand-made seeds: small streams from our encoder and from cjpeg in several
# codings. The fuzzed_* files are inputs a libFuzzer run found, kept for their coverage.
# Usage: make_corpus.sh path/to/lacewyn-jpegtool
set -e
X=$1
cd "$(dirname "$0")/corpus"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
python3 -c '
import sys,math
def ppm(name,w,h,c):
    data=bytes(int(127.5+127*math.sin(x/5+k)*math.cos(y/4-k)) for y in range(h) for x in range(w) for k in range(c))
    open(name,"wb").write((b"P6" if c==3 else b"P5")+b" %d %d 255\n"%(w,h)+data)
ppm(sys.argv[1]+"/c.ppm",33,17,3); ppm(sys.argv[1]+"/g.pgm",19,11,1); ppm(sys.argv[1]+"/s.ppm",8,8,3)
# Grain makes long codes and stuffed FF bytes, and a stream past the input buffer size.
data=bytes((int(127.5+90*math.sin(x/9+k)*math.cos(y/7))+(x*31+y*17+k*7)*2654435761%101-50)%256 for y in range(40) for x in range(64) for k in range(3))
open(sys.argv[1]+"/n.ppm","wb").write(b"P6 64 40 255\n"+data)' "$T"
"$X" encode -q 75 "$T/c.ppm" pelcodo_colour_33x17.jpg
"$X" encode -q 30 "$T/g.pgm" pelcodo_grey_19x11.jpg
"$X" encode -q 100 "$T/s.ppm" pelcodo_colour_8x8_q100.jpg
cjpeg -quality 60 "$T/c.ppm" > cjpeg_420.jpg
cjpeg -sample 1x1 -restart 1B "$T/c.ppm" > cjpeg_444_restart.jpg
cjpeg -optimize -grayscale "$T/g.pgm" > cjpeg_grey_optimized.jpg
cjpeg -rgb "$T/s.ppm" > cjpeg_rgb_adobe.jpg
cjpeg -progressive "$T/s.ppm" > cjpeg_progressive.jpg
cjpeg -quality 95 -sample 2x1 -restart 3 "$T/n.ppm" > cjpeg_grainy_2x1_restart.jpg
