#!/usr/bin/env bash
# Runs whole_tick_bench on an Xvfb of its own, as bench/game_cpu.sh runs the
# game: the game's case and the floor's, each in a process of its own.
#
#   bench/whole_tick.sh [benchmark] [display]
#
# benchmark defaults to build/release/bench/whole_tick_bench, display to :96.
set -euo pipefail
cd "$(dirname "$0")/.."
Bench=$(realpath "${1:-build/release/bench/whole_tick_bench}")
Display=${2:-:96}

# On an Xvfb of its own, which tests/e2e/xsession.py starts and stops.
if [ -z "${KRELVINA_X_SERVER:-}" ]; then
    exec python3 tests/e2e/xsession.py --display "$Display" --screen 1400x800 -- \
        bench/whole_tick.sh "$Bench" "$Display"
fi

for Case in Game Floor; do
    "$Bench" --benchmark_filter="^$Case/" 2>/dev/null | grep -E "^(Benchmark|$Case)"
done
