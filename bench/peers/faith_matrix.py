#!/usr/bin/python3
"""Runs linefaith builds over a list of cases and prints a markdown table: per case and build, the pixels
black where the stroke of every point is white and white where it is black, the device columns where that
stroke reaches more than 2 px further than the line (and the most it does), the share of pixels off by more
than 1/8, and the time of the line's draw and of the reference.

Usage: faith_matrix.py   with, in the environment:
  FAITH    name=path ... (linefaith builds; required)
  FCASES   DATA@WIDTHxSCALE[:CAP][:dash][:colours][:bare][:OPTION...] ...  e.g. walkback_100000@8x1:bare
           walkin_100000@3x2:round:bare lissajous20_10000@3x1:dash=4,2:mode=cubic walk_1000@8x1:join=round
           (dash: 6 on, 3 off; colours: the line in 2 colours, both black; DATA names a file of gen_data.py; the
           options, such as dash=ON,OFF, join=, mode=, fill, y=A,B, are in line_case.py)
  DATA     the folder of gen_data.py's files (default /tmp/tinctura-lines/data; written when missing)
  OUT      where the PNGs go, with PNG=1 (default /tmp/tinctura-lines/faith)
  REF_MAX_POINTS, REF_TIMEOUT   passed to linefaith (the reference is skipped past them; default none, 300 s)
  INK=1    adds a column: the line's ink over the reference's (how much each darkens the chart without it)"""
import os, re, subprocess, sys
from line_case import parse_case

HERE = os.path.dirname(os.path.abspath(__file__))
env = os.environ.get
data = env("DATA", "/tmp/tinctura-lines/data")
out = env("OUT", "/tmp/tinctura-lines/faith")
builds = [b.split("=", 1) for b in env("FAITH", "").split()]
cases = env("FCASES", "").split()
if not builds or not cases:
    sys.exit("set FAITH (name=path ...) and FCASES (see the docstring)")


def arguments(text):
    case = parse_case(text, extra=("dash", "colours", "bare"))
    args = [f"{data}/{case['data']}.bin", "--width", case["width"], "--scale", case["scale"], "--cap", case["cap"]] + case["flags"]
    for flag in case["extra"]:
        args += {"dash": ["--dash", "6,3"], "colours": ["--colours", "2"], "bare": ["--bare"]}[flag]
    if env("REF_MAX_POINTS"):
        args += ["--ref-max-points", env("REF_MAX_POINTS")]
    args += ["--ref-timeout", env("REF_TIMEOUT", "300")]
    return case["data"], args


if any(not os.path.exists(arguments(c)[1][0]) for c in cases):
    subprocess.run(["/usr/bin/python3", f"{HERE}/gen_data.py", data], check=True)
os.makedirs(out, exist_ok=True)
ink = env("INK") == "1"
print("| case | build | black where white | white where black | columns short (most px) | off > 1/8 |" + (" ink ratio |" if ink else "")
      + " line ms | reference ms |")
print("|---|---|---:|---:|---:|---:|" + ("---:|" if ink else "") + "---:|---:|")
for case in cases:
    for name, path in builds:
        _, args = arguments(case)
        if env("PNG") == "1":
            args += ["--png", f"{out}/{name}_{case.replace(':', '_')}"]
        p = subprocess.run([path] + args, capture_output=True, text=True)
        v = dict(re.findall(r"(\w+)=(\S+)", p.stdout))
        if "black_where_white" in v:
            cells = [v["black_where_white"], v["white_where_black"], f"{v['short_columns']} ({v['short_max_px']})",
                     f"{float(v['differing_pct']):.3f} %"] + ([v.get("ink_ratio", "-")] if ink else []) + [v["ours_ms"], v["reference_ms"]]
        else:
            why = v.get("reference", f"exit {p.returncode} {p.stderr.strip()[-120:]}")
            cells = ["-"] * (5 if ink else 4) + [v.get("ours_ms", "-"), why]
        print(f"| {case} | {name} | " + " | ".join(cells) + " |", flush=True)
