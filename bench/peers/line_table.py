#!/usr/bin/python3
"""Prints the line draw table of `bench/compare --lines` from the JSON lines interleave.py wrote: per case,
the best draw of each build and of matplotlib over all rounds, this build's best draw over matplotlib's
and the earlier builds' (with the EARLIER build's the same way, when it was drawn), and the first draw of a
process over the BEFORE build's (the medians of the rounds)."""
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
names = sys.argv[2].split(",")
earlier = "earlier" in rows[0]
tools = ["tinctura", "before"] + (["earlier"] if earlier else []) + ["matplotlib"]
print("| line | draw best ms: this / before" + (" / earlier" if earlier else "") + " / matplotlib | this / matplotlib | this / before"
      + (" | earlier / matplotlib | earlier / before" if earlier else "") + " | first draw: this / before |")
print("|---|---:|---:|---:|" + ("---:|---:|" if earlier else "") + "---:|")
for name, row in zip(names, rows):
    best = {tool: min(row[tool]["phase_runs"]["draw_best_ms"]) for tool in tools}
    first = {tool: statistics.median(row[tool]["phase_runs"]["draw_first_ms"]) for tool in ("tinctura", "before")}
    def ratio(a, b):
        return f"{best[a] / best[b]:.2f}"
    cells = [" / ".join(f"{best[t]:.2f}" if t != "matplotlib" else f"{best[t]:.1f}" for t in tools),
             ratio("tinctura", "matplotlib"), ratio("tinctura", "before")]
    if earlier:
        cells += [ratio("earlier", "matplotlib"), ratio("earlier", "before")]
    cells.append(f"{first['tinctura'] / first['before']:.2f}")
    print(f"| {name} | " + " | ".join(cells) + " |")
