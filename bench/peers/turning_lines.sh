#!/bin/sh
# Lines that turn back, thick and capped lines: their draws beside matplotlib (line_matrix.py) and their
# pixels beside the stroke of every point (faith_matrix.py), for the builds given, in one run (about an hour
# on 8 quiet cores while a build stalls on the turning lines; far less when none does).
#
#   PROBES="name=chartprobe ..." FAITH="name=linefaith ..." bench/peers/turning_lines.sh [OUT_DIR]
#
# OUT_DIR (default /tmp/tinctura-lines) gets data/, the tables draws.md, widths.md, scribble.md and faith.md, and
# the raw runs under out-*/. Probes of an older tree: bench/peers/build_probes.sh.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
W=${1:-/tmp/tinctura-lines}
mkdir -p "$W"
export DATA="$W/data"
/usr/bin/python3 "$HERE/gen_data.py" "$DATA"

# Each shape from 10^3 to 10^6 points at the width and scale it stalled at; one point out of order beside
# the same line in order; lines that turn back only at their end beside their stroke (round caps).
DRAWS="scribble_1000@1x1 scribble_10000@1x1 scribble_100000@1x1 scribble_1000000@1x1
backstep_1000@1x1 backstep_10000@1x1 backstep_100000@1x1 backstep_200000@1x1 backstep_1000000@1x1
circle_1000@1x1 circle_10000@1x1 circle_100000@1x1 circle_1000000@1x1
xywalk_1000@3x2 xywalk_10000@3x2 xywalk_100000@3x2 xywalk_1000000@3x2
jitter_1000@1x1 jitter_10000@1x1 jitter_100000@1x1 jitter_1000000@1x1
noisein_1000@3x2 noiseback_1000@3x2 noisein_10000@3x2 noiseback_10000@3x2 noisein_100000@3x2 noiseback_100000@3x2
noisein_1000000@3x2 noiseback_1000000@3x2 noisein_1000000@3x3 noiseback_1000000@3x3
walkin_100000@1x1 walkback_100000@1x1 sine_500000@1x1 sineback_500000@1x1 sineback_500000@1x1:round
walkend_10000000@1x1 walkend_10000000@1x1:round"
# Widths 0.5 to 10 at scales 1 to 3, and round and square caps, at 10^4 and 10^5 points.
WIDTHS=
for shape in scribble noiseback xywalk circle jitter backstep; do
    small=10000 large=100000
    [ $shape != scribble ] || small=1000 large=10000
    WIDTHS="$WIDTHS ${shape}_$large@0.5x1 ${shape}_$small@10x1 ${shape}_$large@10x1 ${shape}_$small@8x3 ${shape}_$large@8x3 ${shape}_$large@3x2:round"
done
WIDTHS="$WIDTHS walkin_100000@8x1 walkback_100000@8x1 walkin_100000@3x2:round walkback_100000@3x2:square"

OUT="$W/out-draws" CASES=$DRAWS TIMEOUT=${TIMEOUT:-120} "$HERE/line_matrix.py" > "$W/draws.md"
OUT="$W/out-widths" CASES=$WIDTHS TIMEOUT=${TIMEOUT:-60} "$HERE/line_matrix.py" > "$W/widths.md"
# The scribble of 10^6 once more, one draw a process and a longer cap, for a figure where the others stall.
OUT="$W/out-scribble" CASES=scribble_1000000@1x1 ROUNDS=1 REPEATS=1 TIMEOUT=300 "$HERE/line_matrix.py" > "$W/scribble.md"

if [ -n "${FAITH:-}" ]; then
    FCASES="walkback_100000@8x1:bare walkin_100000@8x1:bare walkback_100000@8x1
    walk_100000@3x2:round:bare walkin_100000@3x2:round:bare walk_100000@3x2:square:bare walk_100000@3x2:dash:bare
    walk_100000@3x2:colours:bare walkback_100000@0.5x1:bare walkback_100000@1x1:bare walkback_100000@3x2:bare
    walkback_100000@10x3:bare walkback_100000@3x2:round:bare walkback_100000@10x1:round:bare
    walkback_100000@3x3:square:bare walkback_100000@3x2:dash:bare walkback_100000@3x2:colours:bare
    walkback_100000@8x1:dash:bare walkback_100000@8x1:colours:bare walkin_100000@0.5x1:bare walkin_100000@10x3:bare
    walkin_100000@10x1:round:bare noiseback_10000@3x1:bare noiseback_100000@3x2:bare sineback_500000@8x2:bare
    walkend_100000@8x1:bare walkend_100000@3x2:round:bare scribble_10000@3x2:bare scribble_10000@1x1:bare
    scribble_10000@10x3:bare xywalk_10000@3x2:bare xywalk_10000@0.5x1:bare circle_10000@8x1:bare
    circle_10000@3x2:round:bare circle_100000@3x2:bare circle_100000@1x1 jitter_10000@3x2:bare
    jitter_100000@3x2:bare backstep_10000@10x1:bare" OUT="$W/faith" "$HERE/faith_matrix.py" > "$W/faith.md"
fi
echo "tables in $W: draws.md widths.md scribble.md${FAITH:+ faith.md}"
