#!/usr/bin/env python3
"""How long starting takes: the game next to the least a Qt Widgets program
built with the same Qt takes (bench/ExitFloor.cpp), on a private Xvfb
display with no window manager, floor and game taking turns.

Each figure is milliseconds from just before the program is started to the
X server mapping its window titled "Krelvina" (the game's menu, the floor's
one window), as an X client watching the screen's top-level windows learns
it. The program is then closed as a window manager's close box does it.

Usage: bench/start_time.py [--runs N] [--before PROGRAM] linux|windows
  linux    build/release/ui/krelvina and build/release/bench/exit_floor
  windows  build/windows/krelvina.exe and build/windows-build/bench/exit_floor.exe
           under wine, in a fresh wine prefix, as bench/exit_time.py runs them
  --before another build of the game (Linux only), timed in the same turns, so
           that a change is measured against the build before it under the
           same load
"""

import argparse
import os
import select
import statistics
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from exit_time import PATIENCE, Bench  # noqa: E402
from game_facts import MENU  # noqa: E402
from xsession import XConnection  # noqa: E402

# X protocol numbers.
CHANGE_WINDOW_ATTRIBUTES, GET_PROPERTY = 2, 20
EVENT_MASK, SUBSTRUCTURE_NOTIFY = 0x800, 0x80000
MAP_NOTIFY = 19
WM_NAME = 39
# The first rounds pay for caches the later ones find warm; they are not kept.
WARM_UP_ROUNDS = 1


class MapWatch:
    """A connection of its own that hears of every top-level window mapped."""

    def __init__(self, display):
        self.connection = XConnection(display)
        self.connection.send(struct.pack("<BxHIII", CHANGE_WINDOW_ATTRIBUTES, 4,
                                         self.connection.root, EVENT_MASK, SUBSTRUCTURE_NOTIFY))
        self.mapped = []  # windows mapped while a reply was awaited, in order

    def close(self):
        self.connection.close()

    def _next(self, deadline):
        """The next 32 bytes from the server, or None at the deadline."""
        ready, _, _ = select.select([self.connection.socket], [], [],
                                    max(0.0, deadline - time.monotonic()))
        return self.connection.receive(32) if ready else None

    def title(self, window):
        """The window's WM_NAME, or None if it is gone."""
        self.connection.send(struct.pack("<BxHIIIII", GET_PROPERTY, 6, window, WM_NAME, 0, 0, 64))
        while True:
            packet = self._next(time.monotonic() + PATIENCE)
            if packet is None:
                raise RuntimeError("the X server did not answer")
            if packet[0] == 0:
                return None
            if packet[0] == 1:
                extra = struct.unpack_from("<I", packet, 4)[0] * 4
                value_length = struct.unpack_from("<I", packet, 16)[0]
                return self.connection.receive(extra)[:value_length].decode("latin-1")
            if packet[0] & 0x7F == MAP_NOTIFY:
                self.mapped.append((time.monotonic(), struct.unpack_from("<I", packet, 8)[0]))

    def wait_mapped(self, title):
        """The moment and the window of the next window mapped with the title."""
        deadline = time.monotonic() + PATIENCE
        while True:
            if self.mapped:
                moment, window = self.mapped.pop(0)
            else:
                packet = self._next(deadline)
                if packet is None:
                    raise RuntimeError(f"no window {title!r} was mapped")
                if packet[0] & 0x7F != MAP_NOTIFY:
                    continue
                moment, window = time.monotonic(), struct.unpack_from("<I", packet, 8)[0]
            if self.title(window) == title:
                return moment, window


def time_start(bench, watch, command):
    """Milliseconds from the start to the menu mapped; the program is then
    closed and waited for."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=bench.folder, env=bench.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        moment, window = watch.wait_mapped(MENU)
        # Let it paint and settle before it is asked to close.
        time.sleep(0.5)
        bench.x.close_window(window)
        process.wait(timeout=PATIENCE)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return (moment - start) * 1000


def show(label, figures):
    cells = " ".join(f"{figure:4.0f}" for figure in figures)
    print(f"  {label:6} {cells}   median {statistics.median(figures):.0f}, "
          f"min {min(figures):.0f}, max {max(figures):.0f}")


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--before")
    parser.add_argument("platform", choices=("linux", "windows"))
    arguments = parser.parse_args()
    if arguments.before and arguments.platform != "linux":
        parser.error("--before is for the Linux build")
    bench = Bench(arguments.platform, None)
    watch = MapWatch(bench.x.display)
    try:
        print(f"{arguments.platform}: milliseconds from the start to the menu mapped, "
              f"load {os.getloadavg()[0]:.2f}", flush=True)
        commands = {"floor": bench.floor, "game": bench.game}
        if arguments.before:
            commands["before"] = [os.path.abspath(arguments.before)]
        figures = {label: [] for label in commands}
        for round_number in range(WARM_UP_ROUNDS + arguments.runs):
            for label, command in commands.items():
                figure = time_start(bench, watch, command)
                if round_number >= WARM_UP_ROUNDS:
                    figures[label].append(figure)
        for label, runs in figures.items():
            show(label, runs)
        for label in [label for label in figures if label != "floor"]:
            ratio = statistics.median(figures[label]) / statistics.median(figures["floor"])
            print(f"  {label} / floor, medians: {ratio:.2f}")
        print(f"load {os.getloadavg()[0]:.2f}")
    finally:
        watch.close()
        bench.finish()


if __name__ == "__main__":
    main()
