#!/usr/bin/env python3
"""A long game at "Ťažká" on a private X display: the program's resident
memory and the period of its ticks over time.

Usage: soak.py [--minutes M] [--sample S] [--trace-every T] [--trace-seconds W]
               PROGRAM [DATA_FOLDER]

Starts PROGRAM in a temporary game folder (copies of the data files, the
player's data folder in a temporary folder too), picks "Ťažká" in the menu and
starts a game. The square stays at the bottom, below the last lane, and steps
left or right now and then. Every S seconds it reads VmRSS from
/proc/PID/status; every T seconds it traces the main thread's waits for W
seconds with strace (poll and ppoll, with time stamps). Every tick wakes the
event loop once: the wait that the tick's timer ends returns 0 (its time ran
out), so the gaps between such returns are the tick periods, apart from the
menu's traffic light every 300 ms, whose returns fall between ticks.

Prints one line per sample and a table at the end."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from game_facts import DATA_FILES  # noqa: E402
from game_screen import END_TITLE, GAME_TITLE, MENU_TITLE, choose_and_start  # noqa: E402
from xsession import XSession  # noqa: E402

HARD = 2


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"^VmRSS:\s+(\d+) kB", status.read(), re.M).group(1))


def tick_periods(pid, seconds):
    """Gaps in ms between the main thread's waits that ran out, traced for
    the given time."""
    trace = subprocess.run(["timeout", "-s", "INT", str(seconds), "strace", "-ttt", "-T",
                            "-e", "trace=ppoll,poll", "-p", str(pid)],
                           capture_output=True, text=True).stderr
    ends = []
    for line in trace.splitlines():
        # 1700000000.123456 poll([...], 3, 18) = 0 (Timeout) <0.018123>
        match = re.match(r"(\d+\.\d+) p?poll\(.*\) = 0 \(Timeout\) <(\d+\.\d+)>", line)
        if match:
            ends.append(float(match.group(1)) + float(match.group(2)))
    gaps = [1000 * (b - a) for a, b in zip(ends, ends[1:])]
    # The light's own wake-ups split a tick's gap in two; joining a gap with
    # the next when both are short keeps the tick periods whole.
    periods = []
    pending = 0.0
    for gap in gaps:
        pending += gap
        if pending >= 15:
            periods.append(pending)
            pending = 0.0
    return len(ends), periods


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("data", nargs="?", default=os.path.join(here, "..", "data"))
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--sample", type=float, default=10)
    parser.add_argument("--trace-every", type=float, default=300)
    parser.add_argument("--trace-seconds", type=float, default=10)
    options = parser.parse_args()

    root = tempfile.mkdtemp(prefix="krelvina-soak-")
    folder = os.path.join(root, "game")
    os.makedirs(folder)
    os.makedirs(os.path.join(root, "data-home"))
    for name in DATA_FILES:
        shutil.copy(os.path.join(options.data, name), folder)
    x = XSession()
    env = dict(x.env, XDG_DATA_HOME=os.path.join(root, "data-home"), QT_QPA_PLATFORM="xcb",
               ASAN_OPTIONS="detect_leaks=0")
    program = subprocess.Popen([os.path.abspath(options.program)], cwd=folder, env=env,
                               stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(root, "stderr.txt"), "wb"))
    rows = []
    game_overs = 0
    try:
        menu = x.wait_window(program.pid, MENU_TITLE, 60)
        if menu is None:
            raise SystemExit("the menu did not appear")
        choose_and_start(x, menu, HARD)
        game = x.wait_window(program.pid, GAME_TITLE)
        if game is None:
            raise SystemExit("no game window")
        began = time.monotonic()
        end = began + 60 * options.minutes
        next_trace = began + 30
        print("minute  rss_MB  waits  ticks  period_median_ms  p95_ms  max_ms", flush=True)
        step = 0
        while time.monotonic() < end and program.poll() is None:
            # A step left or right now and then; the square stays at the bottom.
            step += 1
            x.keys(game, "Left" if step % 4 in (1, 2) else "Right")
            for window in x.windows(program.pid, END_TITLE):
                game_overs += 1
                x.keys(window, "Return")
                x.keys(game, "n")
            waits, periods = 0, []
            if time.monotonic() >= next_trace:
                next_trace += options.trace_every
                waits, periods = tick_periods(program.pid, options.trace_seconds)
            else:
                time.sleep(options.sample)
            minute = (time.monotonic() - began) / 60
            rss = resident_kb(program.pid) / 1024
            row = (minute, rss, waits, len(periods),
                   statistics.median(periods) if periods else None,
                   sorted(periods)[int(0.95 * (len(periods) - 1))] if periods else None,
                   max(periods) if periods else None)
            rows.append(row)
            print(format_row(row), flush=True)
    finally:
        status = program.poll()
        if status is None:
            program.kill()
            program.wait()
        x.close()
        shutil.rmtree(root, ignore_errors=True)
    if status is not None:
        print(f"the program ended by itself with exit status {status}")
        return 1
    print(f"game overs: {game_overs}")
    return 0


def format_row(row):
    def ms(value):
        return "-" if value is None else f"{value:.1f}"
    minute, rss, waits, ticks, median, p95, longest = row
    return (f"{minute:6.1f}  {rss:6.1f}  {waits:5d}  {ticks:5d}  {ms(median):>16}  "
            f"{ms(p95):>6}  {ms(longest):>6}")


if __name__ == "__main__":
    sys.exit(main())
