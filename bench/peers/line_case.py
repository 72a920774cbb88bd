"""The cases of line_matrix.py and faith_matrix.py: DATA@WIDTHxSCALE[:OPTION...], e.g.
lissajous20_1000000@8x3:round:join=round:dash=4,2:mode=cubic:fill:y=-10,10:x=0,800

DATA names a file of gen_data.py; width 1 and scale 1 when left out. The options, in any order:
  butt, round, square   the line's cap (butt when left out)
  join=miter|round|bevel, miter=L    the join and miter limit the chart strokes with (the context's)
  dash=ON,OFF,...       the line's dash lengths, in points; phase=P its phase
  mode=linear|stepped|cubic|hbezier  the line's mode (cubic: the default intensity)
  fill                  the area under the line filled
  fillat=V              ... down (or up) to the fill line at V (the chart's default when left out)
  y=A,B  x=A,B          the left axis / x axis fixed at A..B
They become the probes' flags (chartprobe, linefaith and mpl_chart.py take the same ones)."""
import re, sys

CAPS = ("butt", "round", "square")
CHOICES = {"join": ("miter", "round", "bevel"), "mode": ("linear", "stepped", "cubic", "hbezier")}


def _numbers(text, count=None):
    try:
        values = [float(v) for v in text.split(",")]
    except ValueError:
        return None
    return values if count is None or len(values) == count else None


def parse_case(text, extra=()):
    """The case as a dict: name (the text as given), data, width, scale, cap, flags (the probes' flags),
    style (the options but the cap, as given) and extra (the options named in `extra`, as given)."""
    m = re.fullmatch(r"([\w.]+?)(?:@([\d.]+)x([\d.]+))?((?::[^:]+)*)", text)
    if not m:
        sys.exit(f"bad case {text!r}: DATA@WIDTHxSCALE[:OPTION...]")
    case = {"name": text, "data": m[1], "width": m[2] or "1", "scale": m[3] or "1", "cap": "butt",
            "flags": [], "style": [], "extra": []}
    for option in filter(None, m[4].split(":")):
        key, equals, value = option.partition("=")
        if option in CAPS:
            case["cap"] = option
            continue
        if option in extra:
            case["extra"].append(option)
        elif option == "fill":
            case["flags"].append("--fill")
        elif key in CHOICES and value in CHOICES[key]:
            case["flags"] += [f"--{key}", value]
        elif key == "fillat" and _numbers(value, 1):
            case["flags"] += ["--fill", "--fill-line", value]
        elif key in ("miter", "phase") and _numbers(value, 1):
            case["flags"] += ["--miter-limit" if key == "miter" else "--dash-phase", value]
        elif key == "dash" and equals and _numbers(value):
            case["flags"] += ["--dash", value]
        elif key in ("x", "y") and _numbers(value, 2):
            low, high = value.split(",")
            case["flags"] += [f"--{key}min", low, f"--{key}max", high]
        else:
            sys.exit(f"bad option {option!r} in {text!r} (see line_case.py)")
        case["style"].append(option)
    case["style"] = ":".join(case["style"])
    return case
