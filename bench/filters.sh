#!/usr/bin/env bash
# Times the window filters (FilterRun, 24-bit Composite) and the focus tool (through the host) on
# the photograph at 4000 x 3000 against ImageMagick on one thread in the same run, ImageMagick's
# load-only baseline subtracted, and prints every ratio with its target.
# Usage: bench/filters.sh [build dir]. For a loaded machine: IM_RUNS and IM_WARMUP (3 and 1) set
# ImageMagick's repetitions, FILTERS_PICTURE ("WxH", 4000x3000) the picture size of both sides.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILTERS=$BUILD/bin/bench_linflt_filters
FOCUS=$BUILD/bin/bench_fcstool_focus
for bin in "$FILTERS" "$FOCUS"; do [ -x "$bin" ] || { echo "build $bin first" >&2; exit 1; }; done
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$FILTERS" --benchmark_out="$WORK/filters.json" --benchmark_out_format=json
"$FOCUS" --benchmark_out="$WORK/focus.json" --benchmark_out_format=json
convert-im6.q16 /usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg -resize "${FILTERS_PICTURE:-4000x3000}!" \
    "$WORK/big.mpc"

IM="convert-im6.q16 -limit thread 1 $WORK/big.mpc"
hyperfine --warmup "${IM_WARMUP:-1}" --runs "${IM_RUNS:-3}" --style basic --export-json "$WORK/im.json" \
    "$IM null:" \
    "$IM -statistic Minimum 3x3 null:" "$IM -statistic Minimum 7x7 null:" \
    "$IM -statistic Maximum 3x3 null:" "$IM -statistic Maximum 7x7 null:" \
    "$IM -statistic Mean 3x3 null:" "$IM -statistic Mean 7x7 null:" \
    "$IM -statistic Median 3x3 null:" "$IM -statistic Median 7x7 null:" \
    "$IM -spread 3 null:" "$IM -emboss 1 null:" "$IM -sharpen 0x1 null:" "$IM -blur 0x1 null:"

python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
# Wall-clock times, and processor times (what a loaded machine still measures fairly).
def times(name, key):
    return {b["name"].split("/iterations")[0]: b[key]
            for b in json.load(open("%s/%s.json" % (work, name)))["benchmarks"] if b.get("run_type") == "iteration"}
ours = {**times("filters", "real_time"), **times("focus", "real_time")}
ours_cpu = {**times("filters", "cpu_time"), **times("focus", "cpu_time")}
results = json.load(open(work + "/im.json"))["results"]
runs = [r["mean"] * 1000 for r in results]
cpu = [(r["user"] + r["system"]) * 1000 for r in results]
base, im = runs[0], [r - runs[0] for r in runs[1:]]
im_cpu = [c - cpu[0] for c in cpu[1:]]
codes = {"Minimum": 9, "Maximum": 10, "Averaging": 0, "Median": 11, "Scatter": 3, "Emboss": 6, "Sharpening": 12,
         "Heavy sharpening": 13, "Graham": 7, "Mosaic": 5, "Facetted glass": 4}
def mine(name, size, table=ours):
    return table["BM_Filter/code:%d/size:%d" % (codes[name], size)]
rows = [("Minimum 3x3", "Minimum", 3, 0, 0.06), ("Minimum 7x7", "Minimum", 7, 1, 0.03),
        ("Maximum 3x3", "Maximum", 3, 2, 0.06), ("Maximum 7x7", "Maximum", 7, 3, 0.03),
        ("Averaging 3x3", "Averaging", 3, 4, 0.06), ("Averaging 7x7", "Averaging", 7, 5, 0.03),
        ("Median 3x3", "Median", 3, 6, 0.1), ("Median 7x7", "Median", 7, 7, 0.06),
        ("Scatter 3x3", "Scatter", 3, 8, 0.2), ("Emboss", "Emboss", 3, 9, 0.25),
        ("Sharpening", "Sharpening", 3, 10, 0.1), ("Heavy sharpening", "Heavy sharpening", 3, 10, 0.1),
        ("Focus 9", None, 0, 11, 0.3)]
for label, name, size, i, target in rows:
    wall = ours["BM_Focus"] if name is None else mine(name, size)
    proc = ours_cpu["BM_Focus"] if name is None else mine(name, size, ours_cpu)
    print("%-17s ours %8.1f ms  ImageMagick %8.1f ms  ratio %.3f; processor %7.1f / %8.1f ms ratio %.3f"
          " (target <= %.2f)" % (label, wall, im[i], wall / im[i], proc, im_cpu[i], proc / im_cpu[i], target))
for label in ("Graham", "Mosaic", "Facetted glass"):
    print("%-17s ours %8.1f ms, processor %7.1f ms (reported)"
          % (label, mine(label, 3), mine(label, 3, ours_cpu)))
PY
