#!/usr/bin/env bash
# Times ResampleWA (method 1) on a 4000 x 3000 picture against Qt's smooth scaling (inside the
# benchmark binary) and against ImageMagick's box filter through hyperfine, all on one thread,
# and prints the ratios. Usage: bench/resample.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
BIN=$BUILD/bin/bench_picture_resample
[ -x "$BIN" ] || { echo "build $BIN first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BIN" --write-ppm="$WORK/big.ppm" --benchmark_filter='BM_ResampleWA|BM_QImageSmooth' \
    --benchmark_out="$WORK/ours.json" --benchmark_out_format=json
convert-im6.q16 "$WORK/big.ppm" "$WORK/big.mpc"

IM="convert-im6.q16 -limit thread 1 $WORK/big.mpc"
hyperfine --warmup 2 --runs 10 --style basic --export-json "$WORK/im.json" \
    "$IM null:" \
    "$IM -filter Box -resize 200x150! null:" \
    "$IM -filter Box -resize 2000x1500! null:"

python3 - "$WORK/ours.json" "$WORK/im.json" <<'PY'
import json, sys
ours = {b["name"]: b["cpu_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("run_type") == "iteration"}
runs = [r["mean"] * 1000 for r in json.load(open(sys.argv[2]))["results"]]
baseline = runs[0]
for size, im in (("200/150", runs[1] - baseline), ("2000/1500", runs[2] - baseline)):
    mine = ours["BM_ResampleWA/%s/process_time" % size]
    qt = ours["BM_QImageSmooth/%s/process_time" % size]
    print("%-9s ResampleWA %7.1f ms  ImageMagick %7.1f ms  ratio %.2f (target <= 0.3)  "
          "Qt %6.1f ms  ratio %.2f (target <= 1.5)" % (size, mine, im, mine / im, qt, mine / qt))
PY
