#!/usr/bin/env bash
# Builds the web build's benchmarks into build/web-bench with the same Qt and
# emscripten as scripts/web: the floor page (bench/floor.html and
# repaint_floor) for bench/web_cpu.mjs, and tick_bench, which Node.js runs:
#
#   bench/web_build.sh
#   node --no-experimental-fetch build/web-bench/bench/tick_bench.js --benchmark_repetitions=3
#
# Google Benchmark is built for the browser from Debian's source of it,
# unpacked once into build/web-bench-source.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/qt_source.sh
krelvina_install_packages emscripten dpkg-dev qt6-base-dev-tools git python3

QtPrefix=$(scripts/web_qt.sh | tail -n 1)
export EMSDK=$QtPrefix/emsdk EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs \
    EMSDK_PYTHON=/usr/bin/python3

Sources=build/web-bench-source
Benchmark=$(find "$Sources" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' 2>/dev/null || true)
if [ -z "$Benchmark" ]; then
    rm -rf "$Sources"
    mkdir -p "$Sources"
    Benchmark=$(krelvina_debian_source benchmark "$Sources")
fi

# The web build draws the game's icon with a program built for this machine.
cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-host --target make_icon
"$QtPrefix/bin/qt-cmake" -S . -B build/web-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKRELVINA_HOST_MAKE_ICON="$PWD/build/web-host/data/make_icon" -DKRELVINA_TESTS=OFF \
    -DKRELVINA_BENCH=ON -DKRELVINA_BENCHMARK_SOURCE="$PWD/$Benchmark" >/dev/null
cmake --build build/web-bench --target repaint_floor tick_bench
