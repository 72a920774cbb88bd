#!/bin/sh
# Dashed lines over values that swing across the whole height, for the builds given and matplotlib, in turns
# (line_matrix.py); with OTHERS=1, also the crowded, traced, thick, capped, dashed and curved lines of earlier
# comparisons, to show that they keep their pace; with WIDTHS=1, the lines that cross each column many times
# (sweeps, a sawtooth, a Lissajous figure and a circle traced over and over, x stepping back, a thick noisy
# Lissajous figure, x shuffled) at widths of 0.5 to 8 points on screens of 1 to 3 pixels a point.
#
#   PROBES="name=chartprobe ..." [CPU=N] [OTHERS=1] [WIDTHS=1] [DASHES=0] bench/peers/swinging_dashes.sh [OUT_DIR]
#
# CPU pins every process to that core: unpinned, a process on a shared machine may run at one of two speeds
# by the core it lands on, whatever the build. DASHES=0 leaves the dashed lines out. OUT_DIR (default
# /tmp/tinctura-lines) gets data/ (written when a file is missing), the tables dashes.md, others.md and
# widths.md, and the raw runs under out-*/. Probes of an older tree: bench/peers/build_probes.sh. The other
# settings of line_matrix.py (ROUNDS, REPEATS, CLOCK, MPL, TIMEOUT) pass through.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
W=${1:-/tmp/tinctura-lines}
mkdir -p "$W"
export DATA="$W/data"
PIN=
[ -z "${CPU:-}" ] || PIN="taskset -c $CPU"

DASH_CASES="uniform_1000@1x1:dash=6,4 uniform_1000@2x1:dash=4,2 uniform_1000@3x1:dash=6,4 swing_1000@1x1:dash=4,2
swing_1000@3x1:dash=6,4 railtorail_1000@2x1:dash=6,4 railtorail_1000@3x1:dash=4,2 uniform_10000@1x1:dash=6,4
uniform_10000@3x1:dash=4,2 swing_10000@2x1:dash=6,4 railtorail_10000@1x1:dash=4,2 railtorail_10000@3x1:dash=6,4
uniform_1000@2x2:dash=6,4 swing_1000@1x3:dash=4,2 uniform_10000@2x3:dash=6,4 noise_1000@1x1:dash=6,4
noise_10000@1x1:dash=6,4"
OTHERS_CASES="lissajous3x2noisy_1000000@8x3 lissajous3x2noisy_100000@8x2 circle1000_1000000@1x1 circle1000_1000000@1x2
circle1000_1000000@1x3 scribble_1000000@1x1 scribble_100000@1x1 sweeps301_100000@1x1 sweeps701_100000@0.5x3
sawx_100000@1x1 sawx_1000000@1x1 shuffled_2000@2x1 shuffled_20000@2x1 lissajous25_100000@0.5x1
lissajous25_1000000@1x1:dash=0.1,0.1 walk_100000@1x1 noise_100000@1x1 lissajous20_1000000@8x3 walk_100000@3x2
noise_100000@3x2 lissajous20_1000000@10x3:round lissajous20_100000@3x2:dash=4,2:mode=cubic
lissajous20_1000000@1x1:dash=4,2 circle_1000000@1x1:dash=1,1 densewalk_100000@1x1:dash=6,4 curve_100000@2x1:mode=cubic
backstep_100000@8x3 circle_100000@8x3 scribble_10000@3x2:round"
WIDTH_CASES=
for shape in sweeps301_100000 sawx_100000 lissajous25_100000 circle1000_100000 backstep_100000 scribble_100000 lissajous3x2noisy_100000 shuffled_2000; do
    for scale in 1 2 3; do
        for width in 0.5 1 2 3 8; do WIDTH_CASES="$WIDTH_CASES $shape@${width}x$scale"; done
    done
done

if [ "${DASHES:-1}" != 0 ]; then
    OUT="$W/out-dashes" CASES=$DASH_CASES ROUNDS=${ROUNDS:-4} REPEATS=${REPEATS:-8} $PIN "$HERE/line_matrix.py" > "$W/dashes.md"
fi
if [ "${OTHERS:-0}" = 1 ]; then
    OUT="$W/out-others" CASES=$OTHERS_CASES ROUNDS=${ROUNDS:-3} REPEATS=${REPEATS:-4} $PIN "$HERE/line_matrix.py" > "$W/others.md"
fi
if [ "${WIDTHS:-0}" = 1 ]; then
    OUT="$W/out-widths" CASES=$WIDTH_CASES ROUNDS=${ROUNDS:-2} REPEATS=${REPEATS:-3} $PIN "$HERE/line_matrix.py" > "$W/widths.md"
fi
