#!/bin/sh
# Draws every line data file of DATA_DIR (written by gen_data.py; all but the bars and the scatter) with two chartprobes at each scale and
# counts the PNGs that are byte for byte the same; for the others, prints the share of pixels whose colour
# differs by more than an eighth between the two.
#
#   bench/peers/same_pixels.sh PROBE_A PROBE_B DATA_DIR OUT_DIR [SCALES]   (default scales: 1 2 3)
set -eu
A=$1 B=$2 DATA=$3 OUT=$4
SCALES=${5:-1 2 3}
mkdir -p "$OUT"
same=0 differ=0
for f in "$DATA"/*.bin; do
    d=$(basename "$f" .bin)
    case $d in bars_* | scatter_*) continue ;; esac
    for s in $SCALES; do
        "$A" line "$f" "$OUT/a_${d}_x$s.png" 1 "$s" 2>/dev/null
        "$B" line "$f" "$OUT/b_${d}_x$s.png" 1 "$s" 2>/dev/null
        if cmp -s "$OUT/a_${d}_x$s.png" "$OUT/b_${d}_x$s.png"; then
            same=$((same + 1))
        else
            differ=$((differ + 1))
            /usr/bin/python3 -c '
import sys, numpy as np, matplotlib.image as mi
a, b = (np.rint(mi.imread(p)[..., :3] * 255).astype(int) for p in sys.argv[1:3])
off = (np.abs(a - b).max(axis=2) > 255 // 8).mean()
print(f"{sys.argv[3]}: {100 * off:.4f} % of pixels off by more than an eighth")' "$OUT/a_${d}_x$s.png" "$OUT/b_${d}_x$s.png" "$d x$s"
        fi
    done
done
echo "byte for byte the same: $same, different: $differ"
