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

Xvfb "$Display" -screen 0 1400x800x24 -nolisten tcp >/dev/null 2>&1 &
Xserver=$!
trap 'kill "$Xserver" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
export DISPLAY=$Display
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

for Case in Game Floor; do
    "$Bench" --benchmark_filter="^$Case/" 2>/dev/null | grep -E "^(Benchmark|$Case)"
done
