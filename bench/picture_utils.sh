#!/usr/bin/env bash
# The picture utilities against ImageMagick on one thread, on one deterministic 2000 x 1500
# picture, ImageMagick's load-only baseline (null:) subtracted: doubling vs -resize 200%, the
# median of radius 1 vs -statistic Median 3x3 on a grey MPC, 24-bit to grey vs -colorspace Gray.
# Usage: bench/picture_utils.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
for bin in doubling rank convert; do
    [ -x "$BUILD/bin/bench_picture_$bin" ] || { echo "build bench_picture_$bin first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bin/bench_picture_doubling" --write-ppm="$WORK/photo.ppm" --benchmark_out="$WORK/doubling.json" \
    --benchmark_out_format=json
"$BUILD/bin/bench_picture_rank" --benchmark_out="$WORK/rank.json" --benchmark_out_format=json
"$BUILD/bin/bench_picture_convert" --benchmark_out="$WORK/convert.json" --benchmark_out_format=json
convert-im6.q16 "$WORK/photo.ppm" "$WORK/photo.mpc"
convert-im6.q16 "$WORK/photo.ppm" -colorspace Gray "$WORK/grey.mpc"

IM="convert-im6.q16 -limit thread 1"
hyperfine --warmup 1 --runs 5 --style basic --export-json "$WORK/im.json" \
    "$IM $WORK/photo.mpc null:" \
    "$IM $WORK/photo.mpc -resize 200% null:" \
    "$IM $WORK/grey.mpc null:" \
    "$IM $WORK/grey.mpc -statistic Median 3x3 null:" \
    "$IM $WORK/photo.mpc -colorspace Gray null:"

python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
def ours(name, key, field):
    return [b[field] for b in json.load(open("%s/%s.json" % (work, name)))["benchmarks"]
            if b["name"].startswith(key)][0]
results = json.load(open(work + "/im.json"))["results"]
im = [r["mean"] * 1000 for r in results]
# Processor time (user + system) is steadier than wall time on a shared machine.
im_cpu = [(r["user"] + r["system"]) * 1000 for r in results]
rows = (("doubling", "doubling", "BM_Doubling", 1, 0, 0.25),
        ("rank median", "rank", "BM_RankMedian", 3, 2, 0.05),
        ("convert 24->8", "convert", "BM_ConvertToGrey", 4, 0, 0.10))
for label, name, key, run, base, target in rows:
    mine, theirs = ours(name, key, "real_time"), im[run] - im[base]
    mine_cpu, theirs_cpu = ours(name, key, "cpu_time"), im_cpu[run] - im_cpu[base]
    print("%-14s ours %8.1f ms  ImageMagick %8.1f ms  ratio %.3f (target <= %.2f); processor time %.3f"
          % (label, mine, theirs, mine / theirs, target, mine_cpu / theirs_cpu))
PY
