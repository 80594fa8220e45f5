#!/usr/bin/env python3
"""Reads the logs of a bench run and prints one table: benchmark, ratio, target, met.

Usage: bench_table.py LOG_FOLDER. Each NAME.log holds one benchmark's output and NAME.status its
exit status. A ratio is a number followed by "(target <= T)", "(target within Tx)", "(target T)" or, for a
figure that must reach its target, "(target >= T)";
a benchmark whose program failed is a row of its own. Exits 1 when any row is missed or failed.
"""
import pathlib
import re
import sys

RATIO = re.compile(
    r"(?P<ratio>\d+(?:\.\d+)?)x?\s*\(target\s*(?P<at_least>>=)?(?:<=|within)?\s*(?P<target>\d+(?:\.\d+)?)x?\)")


def rows_of(name, text):
    rows = []
    for line in text.splitlines():
        for match in RATIO.finditer(line):
            what = line[: match.start()].strip().rstrip(":").strip()
            what = re.sub(r"\s+", " ", what)[:90]
            ratio, target = float(match["ratio"]), float(match["target"])
            met = ratio >= target if match["at_least"] else ratio <= target
            bound = ">=" if match["at_least"] else "<="
            rows.append((f"{name}: {what}" if what else name, f"{ratio:.2f}", f"{bound} {target:g}",
                         "yes" if met else "NO"))
    return rows


def main():
    folder = pathlib.Path(sys.argv[1])
    rows = []
    for log in sorted(folder.glob("*.log")):
        name = log.stem
        status_file = log.with_suffix(".status")
        status = int(status_file.read_text().strip() or 1) if status_file.exists() else 1
        found = rows_of(name, log.read_text(errors="replace"))
        rows.extend(found)
        if status != 0 and not any(row[3] == "NO" for row in found):
            rows.append((name, "-", "-", f"FAILED (exit {status})"))
        elif not found:
            rows.append((name, "-", "-", "ran"))
    width = max([len(row[0]) for row in rows] + [9])
    print(f"{'benchmark':<{width}}  {'ratio':>7}  {'target':>8}  met")
    for row in rows:
        print(f"{row[0]:<{width}}  {row[1]:>7}  {row[2]:>8}  {row[3]}")
    return 1 if any(row[3] not in ("yes", "ran") for row in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
