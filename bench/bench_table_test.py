#!/usr/bin/env python3
"""Checks the bench form's table: which lines give rows, how a row is judged, and the exit status."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).parent))
import bench_table  # noqa: E402


def run_table(logs):
    """logs: {name: (status, text)}; answers the table program's exit status and output."""
    with tempfile.TemporaryDirectory() as folder:
        for name, (status, text) in logs.items():
            pathlib.Path(folder, f"{name}.log").write_text(text)
            pathlib.Path(folder, f"{name}.status").write_text(f"{status}\n")
        done = subprocess.run([sys.executable, bench_table.__file__, folder], capture_output=True, text=True)
    return done.returncode, done.stdout


class BenchTable(unittest.TestCase):
    def test_rows_are_judged_by_their_bound(self):
        cases = [  # line, row name, ratio, target, met
            ("a / b: 1.10 (target <= 1.2)", "x: a / b", "1.10", "<= 1.2", "yes"),
            ("a / b: 1.30 (target <= 1.2)", "x: a / b", "1.30", "<= 1.2", "NO"),
            ("a / b: 1.5x (target within 2x)", "x: a / b", "1.50", "<= 2", "yes"),
            ("warm, times faster: 31.0 (target >= 30)", "x: warm, times faster", "31.00", ">= 30", "yes"),
            ("warm, times faster: 14.9 (target >= 30)", "x: warm, times faster", "14.90", ">= 30", "NO"),
            ("a / b, real: 0.62 (target <= 1.0), CPU 0.64", "x: a / b, real", "0.62", "<= 1", "yes"),
        ]
        for line, name, ratio, target, met in cases:
            with self.subTest(line=line):
                self.assertEqual(bench_table.rows_of("x", f"noise\n{line}\n"), [(name, ratio, target, met)])

    def test_a_missed_target_or_failed_program_fails_the_form(self):
        cases = [  # logs, exit status, text in the table
            ({"good": (0, "a / b: 0.5 (target <= 1)"), "plain": (0, "BM_x 3 ms\n")}, 0, "plain"),
            ({"good": (0, "a / b: 0.5 (target <= 1)"), "crashed": (134, "Aborted\n")}, 1, "FAILED (exit 134)"),
            ({"slow": (0, "a / b: 1.5 (target <= 1)")}, 1, "NO"),
        ]
        for logs, status, shown in cases:
            with self.subTest(logs=sorted(logs)):
                answer, table = run_table(logs)
                self.assertEqual(answer, status)
                self.assertIn(shown, table)


if __name__ == "__main__":
    unittest.main()
