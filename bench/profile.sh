#!/usr/bin/env bash
# Where a running game's time goes, call chains included: builds
# build/profile (optimised as Release, with frame pointers and debug
# information, so that perf can walk our frames and name source lines),
# records the game at "Ťažká" the way bench/game_cpu.sh measures it, and
# prints the functions by the time spent in them and below them.
#
#   bench/profile.sh [program] [seconds]
#
# program defaults to the profiling build's krelvina; give
# build/profile/bench/repaint_floor to profile the floor. seconds defaults
# to 20. The recording stays in build/profile/perf.data for `perf report`.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/profile -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRELVINA_TESTS=OFF \
    -DKRELVINA_BENCH=ON -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -g" >/dev/null
cmake --build build/profile >/dev/null
Program=${1:-build/profile/ui/krelvina}
Data=$(realpath build/profile)/perf.data
KRELVINA_PERF_DATA=$Data bench/game_cpu.sh "$Program" :93 "${2:-20}"
perf report -i "$Data" --children --fields overhead_children,overhead,symbol --stdio -g none \
    --percent-limit 1 2>/dev/null | grep '%' | grep -v ' 0x0000' | head -60
