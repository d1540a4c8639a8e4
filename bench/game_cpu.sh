#!/usr/bin/env bash
# What a running game costs: starts the program under Xvfb, starts a game at
# "Ťažká" from its menu and reads the CPU time of the program and of the X
# server from /proc over a span of seconds.
#
#   bench/game_cpu.sh [program] [display] [seconds]
#
# program defaults to build/release/ui/krelvina, display to :97, seconds to 30.
# Prints the share of one core each process used, in per cent. Given
# build/release/bench/repaint_floor, it measures that window instead, which
# only changes two car-sized areas every tick and shows them through the
# game's image control: what no game can go below.
#
# With KRELVINA_PERF_DATA set, perf records the program's call chains into
# that file over the same span (bench/profile.sh sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
Program=$(realpath "${1:-build/release/ui/krelvina}")
Display=${2:-:97}
Seconds=${3:-30}
WarmUp=5

# On an Xvfb of its own, which tests/e2e/xsession.py starts, and stops when
# this script ends.
if [ -z "${KRELVINA_X_SERVER:-}" ]; then
    exec python3 tests/e2e/xsession.py --display "$Display" --screen 1400x800 -- \
        bench/game_cpu.sh "$Program" "$Display" "$Seconds"
fi
Xserver=$KRELVINA_X_SERVER

Work=$(mktemp -d)
Pids=()
cleanup() {
    for Pid in "${Pids[@]}"; do
        kill "$Pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$Work"
}
trap cleanup EXIT

# Time a process has run on a CPU, every thread's, in nanoseconds: exact,
# where /proc/PID/stat counts in clock ticks of 10 ms, a thirtieth of a point
# of a core over 30 s. Threads that ended are not counted; neither program
# ends one while it runs.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ Sum += $1 } END { printf "%d", Sum }'
}

# What the game's windows are called, where the menu's controls are and which
# data files the game reads, as the scripts that drive it from outside know
# them: the titles, the difficulty box, ŠTART, then the files.
mapfile -t Facts < <(python3 -c '
import sys
sys.path.insert(0, "tests/e2e")
from game_facts import DATA_FILES, DIFFICULTY_BOX, GAME, MENU, START_BUTTON
print(MENU, GAME, *DIFFICULTY_BOX, *START_BUTTON, *DATA_FILES, sep="\n")')
MenuTitle=${Facts[0]}
GameTitle=${Facts[1]}
DifficultyBox=("${Facts[@]:2:2}")
StartButton=("${Facts[@]:4:2}")
DataFiles=("${Facts[@]:6}")

# The game reads its pictures from its working directory.
for File in "${DataFiles[@]}"; do
    cp "data/$File" "$Work"/
done
(cd "$Work" && exec "$Program") >/dev/null 2>&1 &
Game=$!
Pids+=("$Game")

if [ "$(basename "$Program")" != repaint_floor ]; then
    Menu=$(xdotool search --sync --onlyvisible --name "^$MenuTitle\$" | head -n 1)
    sleep 1
    # The difficulty box, then its first entry and two down, then "ŠTART".
    xdotool mousemove --window "$Menu" "${DifficultyBox[@]}" click 1
    sleep 0.5
    xdotool key --delay 60 Up Up Up Down Down
    sleep 0.5
    xdotool mousemove --window "$Menu" "${StartButton[@]}" click 1
fi
xdotool search --sync --onlyvisible --name "^$GameTitle\$" >/dev/null
sleep "$WarmUp"

GameBefore=$(cpu_ns "$Game")
ServerBefore=$(cpu_ns "$Xserver")
if [ -n "${KRELVINA_PERF_DATA:-}" ]; then
    perf record -q -e cpu-clock -F 2000 --call-graph dwarf,16384 -p "$Game" \
        -o "$KRELVINA_PERF_DATA" -- sleep "$Seconds" >/dev/null 2>&1
else
    sleep "$Seconds"
fi
GameAfter=$(cpu_ns "$Game")
ServerAfter=$(cpu_ns "$Xserver")
if [ -n "${KRELVINA_SCREENSHOT:-}" ]; then
    import -window root "$KRELVINA_SCREENSHOT"
fi

share() {
    awk -v Ns="$1" -v Seconds="$Seconds" 'BEGIN { printf "%.3f", 100 * Ns / 1e9 / Seconds }'
}
echo "program: $(share $((GameAfter - GameBefore))) % of one core"
echo "X server: $(share $((ServerAfter - ServerBefore))) % of one core"
