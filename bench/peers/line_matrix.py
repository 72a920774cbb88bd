#!/usr/bin/python3
"""Line draws of several chartprobe builds and matplotlib over a list of cases, in interleaved rounds (every
case and tool once a round, in turn, so that machine noise spreads over all), each run its own process capped
by `timeout`. Prints a markdown table: per case the best draw of each tool (best of REPEATS in a process, the
lowest over the rounds), its ratio to matplotlib's, the first draw of a process (median over the rounds), the
peak memory of a process (highest over the rounds) and its ratio to matplotlib's; then, per shape, the time
at more points over the time at fewer (the next count up, and 10 x). A process cut off by the timeout is not
run again; its draws, alike, took more than TIMEOUT / REPEATS each, shown as ">T s" with T that bound. A tool
whose every process of a case failed (its error is printed as it runs) is shown as "failed".

Usage: line_matrix.py   with, in the environment:
  PROBES   name=path ... (chartprobe builds; required)
  CASES    DATA@WIDTHxSCALE[:CAP][:OPTION...] ...   e.g. scribble_100000@1x1 noiseback_100000@3x2 walk_100000@3x2:round
           lissajous20_100000@8x3:round:join=round:dash=4,2:mode=cubic:fill:y=-10,10:x=0,800
           (DATA names a file of gen_data.py; width 1, scale 1 and butt caps when left out; the options, passed
           to chartprobe and mpl_chart.py alike, are in line_case.py)
  DATA     the folder of gen_data.py's files (default /tmp/tinctura-lines/data; written when missing)
  OUT      the folder for the PNGs and the raw runs, runs.jsonl (default /tmp/tinctura-lines/out)
  ROUNDS (default 2), REPEATS (draws a process, default 2), TIMEOUT (seconds a process, default 120),
  MPL=0 leaves matplotlib out.
  CLOCK=cpu takes each draw's CPU time (the drawing thread's) instead of the clock's: on a loaded machine a
           process waits for a core, and its draws take longer by the clock whatever it draws.
  TABLE_ONLY=1 prints the tables of OUT/runs.jsonl again without running anything."""
import json, os, re, shlex, statistics, subprocess, sys, time
from line_case import parse_case

HERE = os.path.dirname(os.path.abspath(__file__))
PY = "/usr/bin/python3"
env = os.environ.get
data = env("DATA", "/tmp/tinctura-lines/data")
out = env("OUT", "/tmp/tinctura-lines/out")
rounds, repeats, timeout = int(env("ROUNDS", "2")), int(env("REPEATS", "2")), float(env("TIMEOUT", "120"))
clock = "_cpu" if env("CLOCK") == "cpu" else ""


cases = [parse_case(c) for c in env("CASES", "").split()]
probes = [p.split("=", 1) for p in env("PROBES", "").split()]
tools = [name for name, _ in probes] + ([] if env("MPL") == "0" else ["matplotlib"])
runs_file = f"{out}/runs.jsonl"


def command(tool, case):
    png = f"{out}/{tool}_{case['name'].replace(':', '_')}.png"
    args = " ".join(shlex.quote(a) for a in [f"{data}/{case['data']}.bin", png, str(repeats), case["scale"], case["width"], case["cap"]]
                    + case["flags"])
    if tool == "matplotlib":
        return f"{PY} {HERE}/mpl_chart.py line {args}"
    return f"{dict(probes)[tool]} line {args}"


def run_all():
    if not probes or not cases:
        sys.exit("set PROBES (name=path ...) and CASES (see the docstring)")
    os.makedirs(out, exist_ok=True)
    missing = {c["data"] for c in cases if not os.path.exists(f"{data}/{c['data']}.bin")}
    if missing:
        subprocess.run([PY, f"{HERE}/gen_data.py", data], check=True)
    open(runs_file, "w").close()
    stalled = set()
    print(f"# {len(cases)} cases x {len(tools)} tools, {rounds} rounds, {repeats} draws a process, timeout {timeout:g} s; "
          f"load average {open('/proc/loadavg').read().split()[:3]}", file=sys.stderr)
    for r in range(rounds):
        for case in cases:
            for tool in tools:
                if (tool, case["name"]) in stalled:
                    continue
                cmd = command(tool, case)
                start = time.perf_counter()
                p = subprocess.Popen(["timeout", "-k", "5", f"{timeout:g}", "/bin/sh", "-c", cmd],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                err = p.stderr.read().decode(errors="replace")
                _, status, usage = os.wait4(p.pid, 0)
                code = os.waitstatus_to_exitcode(status)
                run = {"round": r, "case": case["name"], "tool": tool, "wall": time.perf_counter() - start,
                       "rss_mb": usage.ru_maxrss / 1024, "code": code, "limit": timeout / repeats}
                run.update({f"{k}_ms": float(v) for k, v in re.findall(rf"(draw_first|draw_best){clock}_ms=([0-9.]+)", err)})
                if code == 124 or code == -9 or code == 137:
                    run["timeout"] = True
                    stalled.add((tool, case["name"]))
                elif code != 0:
                    print(f"# {tool} {case['name']}: exit {code}: {err.strip()[-300:]}", file=sys.stderr)
                with open(runs_file, "a") as f:
                    f.write(json.dumps(run) + "\n")
                print(f"# round {r + 1} {case['name']} {tool}: " +
                      (f">{timeout / repeats:g} s a draw" if run.get("timeout") else f"best {run.get('draw_best_ms', float('nan')):.1f} ms"),
                      file=sys.stderr)
    print(f"# done; load average {open('/proc/loadavg').read().split()[:3]}", file=sys.stderr)


def summary():
    runs = [json.loads(l) for l in open(runs_file)]
    names = list(dict.fromkeys(r["case"] for r in runs))
    used = list(dict.fromkeys(r["tool"] for r in runs))
    # From here on `timeout` is the bound on a draw of a process that was cut off.
    global timeout
    timeout = max([r.get("limit", timeout / repeats) for r in runs], default=timeout / repeats)
    s = {}
    for name in names:
        for tool in used:
            mine = [r for r in runs if r["case"] == name and r["tool"] == tool]
            done = [r for r in mine if "draw_best_ms" in r]
            s[name, tool] = {
                "timeout": any(r.get("timeout") for r in mine) and not done,
                "failed": any(r["code"] != 0 and not r.get("timeout") for r in mine) and not done,
                "best": min((r["draw_best_ms"] for r in done), default=None),
                "first": statistics.median([r["draw_first_ms"] for r in done]) if done else None,
                "rss": max((r["rss_mb"] for r in done), default=None)}
    return names, used, s


def cell(v, fmt="{:.1f}"):
    return fmt.format(v["best"]) if v["best"] is not None else (f">{timeout:g} s" if v["timeout"] else "failed" if v["failed"] else "-")


def ratio(a, b, key):
    if a[key] is not None and b[key] is not None:
        return f"{a[key] / b[key]:.2f}"
    if a["timeout"] and b[key] is not None and key == "best":
        return f">{timeout * 1000 / b[key]:.0f}"
    return "-"


def tables():
    names, used, s = summary()
    own = [t for t in used if t != "matplotlib"]
    mpl = "matplotlib" in used
    head = ["case", "best ms: " + " / ".join(used)]
    if mpl:
        head += [f"{t} / mpl" for t in own]
    head += ["first ms: " + " / ".join(used), "peak MB: " + " / ".join(used)]
    if mpl:
        head += [f"MB {t} / mpl" for t in own]
    print("| " + " | ".join(head) + " |")
    print("|---|" + "---:|" * (len(head) - 1))
    for name in names:
        row = [name, " / ".join(cell(s[name, t]) for t in used)]
        if mpl:
            row += [ratio(s[name, t], s[name, "matplotlib"], "best") for t in own]
        row += [" / ".join(f"{s[name, t]['first']:.1f}" if s[name, t]["first"] is not None else "-" for t in used),
                " / ".join(f"{s[name, t]['rss']:.0f}" if s[name, t]["rss"] is not None else "-" for t in used)]
        if mpl:
            row += [ratio(s[name, t], s[name, "matplotlib"], "rss") for t in own]
        print("| " + " | ".join(row) + " |")

    # Time at 10 x the points: cases alike but for the count in their file's name (SHAPE_N).
    groups = {}
    for name in names:
        c = parse_case(name)
        m = re.fullmatch(r"(.*?)_(\d+)", c["data"])
        if m:
            groups.setdefault((m[1], c["width"], c["scale"], c["cap"], c["style"]), []).append((int(m[2]), name))
    lines = []
    for (shape, width, scale, cap, style), members in groups.items():
        members.sort()
        counts = dict(members)
        # Each count beside the next one up, and beside 10 x it where that is not the next.
        pairs = set(zip(members, members[1:])) | {((n, a), (10 * n, counts[10 * n])) for n, a in members if 10 * n in counts}
        for (n, a), (m, b) in sorted(pairs):
            cells = []
            for t in used:
                lo, hi = s[a, t], s[b, t]
                cells.append(f"{hi['best'] / lo['best']:.1f}" if lo["best"] and hi["best"] is not None
                             else (f">{timeout * 1000 / lo['best']:.0f}" if lo["best"] and hi["timeout"] else "-"))
            lines.append(f"| {shape} @{width}x{scale}{'' if cap == 'butt' else ' ' + cap}{' ' + style if style else ''} | {n:.0e} → {m:.0e} ({m / n:g} x) | "
                         + " | ".join(cells) + " |")
    if lines:
        print("\nTime at more points over the time at fewer (best draw over best draw):\n")
        print("| shape | points | " + " | ".join(used) + " |")
        print("|---|---|" + "---:|" * len(used))
        print("\n".join(lines))


if __name__ == "__main__":
    if env("TABLE_ONLY") != "1":
        run_all()
    tables()
