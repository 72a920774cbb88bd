#!/bin/sh
# Dashed lines over values that swing across the whole height, for the builds given and matplotlib, in turns
# (line_matrix.py); with OTHERS=1, also the crowded, traced, thick, capped, dashed and curved lines of earlier
# comparisons, to show that they keep their pace.
#
#   PROBES="name=chartprobe ..." [CPU=N] [OTHERS=1] bench/peers/swinging_dashes.sh [OUT_DIR]
#
# CPU pins every process to that core: unpinned, a process on a shared machine may run at one of two speeds
# by the core it lands on, whatever the build. OUT_DIR (default /tmp/tinctura-lines) gets data/ (written when
# a file is missing), the tables dashes.md and others.md, and the raw runs under out-*/. Probes of an older
# tree: bench/peers/build_probes.sh.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
W=${1:-/tmp/tinctura-lines}
mkdir -p "$W"
export DATA="$W/data"
PIN=
[ -z "${CPU:-}" ] || PIN="taskset -c $CPU"

DASHES="uniform_1000@1x1:dash=6,4 uniform_1000@2x1:dash=4,2 uniform_1000@3x1:dash=6,4 swing_1000@1x1:dash=4,2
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

OUT="$W/out-dashes" CASES=$DASHES ROUNDS=${ROUNDS:-4} REPEATS=${REPEATS:-8} $PIN "$HERE/line_matrix.py" > "$W/dashes.md"
if [ "${OTHERS:-0}" = 1 ]; then
    OUT="$W/out-others" CASES=$OTHERS_CASES ROUNDS=${ROUNDS:-3} REPEATS=${REPEATS:-4} $PIN "$HERE/line_matrix.py" > "$W/others.md"
fi
