#!/usr/bin/env bash
# Times the rotate command's transform (30 degrees) and colour reduction (64 and 256 colours) on
# one deterministic 4000 x 3000 picture against ImageMagick on one thread, subtracting
# ImageMagick's load-only baseline, and compares the reductions' RMSE against the original.
# Usage: bench/picture_adjust.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROTATE=$BUILD/bin/bench_picture_rotate
REDUCE=$BUILD/bin/bench_picture_reduce
for bin in "$ROTATE" "$REDUCE"; do [ -x "$bin" ] || { echo "build $bin first" >&2; exit 1; }; done
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$ROTATE" --write-ppm="$WORK/big.ppm" --benchmark_out="$WORK/rotate.json" --benchmark_out_format=json
"$REDUCE" --write-reduced="64,$WORK/ours64.ppm" --write-reduced="256,$WORK/ours256.ppm" \
    --benchmark_out="$WORK/reduce.json" --benchmark_out_format=json
convert-im6.q16 "$WORK/big.ppm" "$WORK/big.mpc"

IM="convert-im6.q16 -limit thread 1 $WORK/big.mpc"
hyperfine --warmup 1 --runs 5 --style basic --export-json "$WORK/im.json" \
    "$IM null:" \
    "$IM -background black -rotate 30 null:" \
    "$IM +dither -colors 64 null:" \
    "$IM +dither -colors 256 null:"
$IM +dither -colors 64 "$WORK/im64.ppm"
$IM +dither -colors 256 "$WORK/im256.ppm"
rmse() { compare -metric RMSE "$1" "$WORK/big.ppm" null: 2>&1 | sed 's/ .*//' || true; }

python3 - "$WORK" "$(rmse "$WORK/ours64.ppm")" "$(rmse "$WORK/im64.ppm")" \
    "$(rmse "$WORK/ours256.ppm")" "$(rmse "$WORK/im256.ppm")" <<'PY'
import json, sys
work = sys.argv[1]
def times(name):
    return {b["name"]: b["real_time"] for b in json.load(open("%s/%s.json" % (work, name)))["benchmarks"]
            if b.get("run_type") == "iteration"}
ours = {**times("rotate"), **times("reduce")}
runs = [r["mean"] * 1000 for r in json.load(open(work + "/im.json"))["results"]]
base = runs[0]
rows = (("rotate 30", "BM_Rotate30/real_time", runs[1] - base, 0.15),
        ("reduce 64", "BM_Reduce/64/real_time", runs[2] - base, 0.25),
        ("reduce 256", "BM_Reduce/256/real_time", runs[3] - base, 0.25))
for label, key, im, target in rows:
    print("%-10s ours %8.1f ms  ImageMagick %8.1f ms  ratio %.3f (target <= %.2f)"
          % (label, ours[key], im, ours[key] / im, target))
for n, mine, theirs in (("64", sys.argv[2], sys.argv[3]), ("256", sys.argv[4], sys.argv[5])):
    m, t = float(mine), float(theirs)
    print("RMSE %-3s ours %.1f  ImageMagick %.1f  ratio %.2f (target <= 1.25)" % (n, m, t, m / t if t else 0))
PY
