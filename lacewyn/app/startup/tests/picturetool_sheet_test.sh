#!/usr/bin/env bash
# The sheet tool starts offscreen on a chart made from a picture, in both looks, shows the sheet
# and closes it: the chart keeps its size and flosses, and Close writes no settings.
set -euo pipefail
TOOL=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share \
    XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$XDG_CONFIG_HOME"
convert-im6.q16 -size 40x30 xc:red xc:blue -append -resize 40x30\! "$WORK/two.png"

for look in "" --std; do
    out=$(timeout 60 "$TOOL" $look --grab "$WORK/sheet$look.png" --close "$WORK/two.png")
    echo "$look: $out"
    [[ $out =~ ^closed\;\ canvas\ [0-9]+\ x\ [0-9]+\;\ [1-9][0-9]*\ flosses$ ]] || { echo "unexpected: $out"; exit 1; }
    size=$(identify-im6.q16 -format '%w %h' "$WORK/sheet$look.png")
    [ "${size% *}" -ge 300 ] && [ "${size#* }" -ge 300 ] || { echo "the sheet shows at $size"; exit 1; }
done
if grep -rqs HORZSIZE "$XDG_CONFIG_HOME"; then echo "Close wrote the settings"; exit 1; fi
"$TOOL" --std 2>/dev/null && { echo "no picture was accepted"; exit 1; }
"$TOOL" "$WORK/missing.png" 2>/dev/null && { echo "a missing picture was accepted"; exit 1; }
exit 0
