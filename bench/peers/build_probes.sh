#!/bin/sh
# Builds this tree's chartprobe and linefaith against another tree's build of the chart library, so that
# builds of different commits are driven by the same command line (an older tree's own probe may lack
# arguments). The compile flags and libraries are the ones that build gives its own chartprobe.
#
#   bench/peers/build_probes.sh BUILD_DIR OUT_DIR
#
# BUILD_DIR   a configured build of any commit (-DTINCTURA_BENCH=ON); its chartprobe target is built first
# OUT_DIR     where chartprobe and linefaith are written
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs at once, 3 when it is not set: the machine is shared.
set -eu
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-3}"
HERE=$(cd "$(dirname "$0")" && pwd)
B=$(cd "$1" && pwd)
mkdir -p "$2"
O=$(cd "$2" && pwd)
cmake --build "$B" --target chartprobe >/dev/null

# The value of KEY in the ninja rule of the build statement that starts with TARGET.
rule() {
    awk -v target="build $1" -v key="$2" '
        index($0, target) == 1 { inside = 1; next }
        inside && /^build / { exit }
        inside && $1 == key { sub(/^ *[A-Z_]+ = /, ""); print; exit }' "$B/build.ninja"
}
FLAGS=$(rule bench/CMakeFiles/chartprobe.dir/peers/chartprobe.cpp.o: FLAGS)
INCLUDES=$(rule bench/CMakeFiles/chartprobe.dir/peers/chartprobe.cpp.o: INCLUDES)
LIBS=
for lib in $(rule bench/chartprobe: LINK_LIBRARIES); do
    case $lib in /* | -*) LIBS="$LIBS $lib" ;; *) LIBS="$LIBS $B/$lib" ;; esac
done
for probe in chartprobe linefaith; do
    # shellcheck disable=SC2086 # the flags are lists
    c++ $FLAGS $INCLUDES "$HERE/$probe.cpp" -o "$O/$probe" $LIBS
done
echo "built $O/chartprobe and $O/linefaith against $B"
