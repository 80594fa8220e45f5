#!/usr/bin/env bash
# Times the window filters (FilterRun, 24-bit Composite) and the focus tool (through the host) on
# the photograph at 4000 x 3000 against ImageMagick on one thread in the same run, ImageMagick's
# load-only baseline subtracted, and prints every ratio with its target.
# Usage: bench/filters.sh [build dir]; IM_RUNS and IM_WARMUP (3 and 1) set ImageMagick's repetitions
# for a loaded machine.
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
convert-im6.q16 /usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg -resize '4000x3000!' \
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
def times(name):
    return {b["name"].split("/iterations")[0]: b["real_time"]
            for b in json.load(open("%s/%s.json" % (work, name)))["benchmarks"] if b.get("run_type") == "iteration"}
ours = {**times("filters"), **times("focus")}
runs = [r["mean"] * 1000 for r in json.load(open(work + "/im.json"))["results"]]
base, im = runs[0], [r - runs[0] for r in runs[1:]]
codes = {"Minimum": 9, "Maximum": 10, "Averaging": 0, "Median": 11, "Scatter": 3, "Emboss": 6, "Sharpening": 12,
         "Heavy sharpening": 13, "Graham": 7, "Mosaic": 5, "Facetted glass": 4}
def mine(name, size):
    return ours["BM_Filter/code:%d/size:%d" % (codes[name], size)]
rows = [("Minimum 3x3", mine("Minimum", 3), im[0], 0.06), ("Minimum 7x7", mine("Minimum", 7), im[1], 0.03),
        ("Maximum 3x3", mine("Maximum", 3), im[2], 0.06), ("Maximum 7x7", mine("Maximum", 7), im[3], 0.03),
        ("Averaging 3x3", mine("Averaging", 3), im[4], 0.06), ("Averaging 7x7", mine("Averaging", 7), im[5], 0.03),
        ("Median 3x3", mine("Median", 3), im[6], 0.1), ("Median 7x7", mine("Median", 7), im[7], 0.06),
        ("Scatter 3x3", mine("Scatter", 3), im[8], 0.2), ("Emboss", mine("Emboss", 3), im[9], 0.25),
        ("Sharpening", mine("Sharpening", 3), im[10], 0.1),
        ("Heavy sharpening", mine("Heavy sharpening", 3), im[10], 0.1),
        ("Focus 9", ours["BM_Focus/real_time"], im[11], 0.3)]
for label, ours_ms, im_ms, target in rows:
    print("%-17s ours %8.1f ms  ImageMagick %8.1f ms  ratio %.3f (target <= %.2f)"
          % (label, ours_ms, im_ms, ours_ms / im_ms, target))
for label in ("Graham", "Mosaic", "Facetted glass"):
    print("%-17s ours %8.1f ms (reported)" % (label, mine(label, 3)))
PY
