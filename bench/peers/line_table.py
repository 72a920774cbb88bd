#!/usr/bin/python3
"""Prints the line draw table of `bench/compare --lines` from the JSON lines interleave.py wrote: per case,
the best draw of each build and of matplotlib over all rounds, and this build's draw over the earlier
build's and matplotlib's, as the ratio of the bests and the median of the rounds' own ratios."""
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
names = sys.argv[2].split(",")
print("| line | draw best ms: this / before / matplotlib | this / before: best (median of rounds) | this / matplotlib: best (median of rounds) |")
print("|---|---:|---:|---:|")
for name, row in zip(names, rows):
    runs = {tool: row[tool]["phase_runs"]["draw_best_ms"] for tool in ("tinctura", "before", "matplotlib")}
    best = {tool: min(v) for tool, v in runs.items()}
    def ratio(other):
        rounds = statistics.median(a / b for a, b in zip(runs["tinctura"], runs[other]))
        return f"{best['tinctura'] / best[other]:.2f} ({rounds:.2f})"
    print(f"| {name} | {best['tinctura']:.2f} / {best['before']:.2f} / {best['matplotlib']:.1f} | {ratio('before')} | {ratio('matplotlib')} |")
