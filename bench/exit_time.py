#!/usr/bin/env python3
"""How long leaving takes: the game next to the least a Qt Widgets program
built with the same Qt takes (bench/ExitFloor.cpp), on a private Xvfb
display, both ways of leaving, five runs each, floor and game taking turns.

  close   the program's one window (the floor's) or the menu (the game's) is
          closed as a window manager's close box does it
  quit    "Ukončiť program" is clicked on an error report: the game's of a
          missing draha.bmp after ŠTART, the floor's like it at start-up

Each figure is seconds from the close or the click to: every window of the
program gone from the screen / the program ended.

Usage: bench/exit_time.py [--runs N] [--window-manager NAME] linux|windows
  linux    build/release/ui/krelvina and build/release/bench/exit_floor
           (configured as docs/performance.md says)
  windows  build/windows/krelvina.exe and build/windows-build/bench/exit_floor.exe
           under wine, both made by scripts/windows, in a fresh wine prefix
With --window-manager (openbox) the display has one; without, as the tests
under wine run, wine waits up to 2 s for one to confirm each window it hides.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "wine"))

from game_facts import ERROR_REPORT, MENU, START_BUTTON  # noqa: E402
from wine_prefix import NO_RANDOM_ADDRESSES, WinePrefix  # noqa: E402
from xsession import XSession  # noqa: E402

# The data files the menu reads; without draha.bmp, ŠTART brings the report.
MENU_FILES = ("semafor.bmp", "pravidla.txt")
# "Ukončiť program" is the right-hand button of the report in both button
# orders Qt uses here; this point lies on it in the boxes of both.
QUIT_FROM_RIGHT, QUIT_FROM_BOTTOM = 30, 22
# How long a program may take to leave before the run counts as failed.
PATIENCE = 60


class Program:
    """One program started on the display, watched until it ends."""

    def __init__(self, x, command, folder, env):
        self.x = x
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ended = None
        self.watcher = threading.Thread(target=self._watch, daemon=True)
        self.watcher.start()

    def _watch(self):
        self.process.wait()
        self.ended = time.monotonic()

    def window(self, title):
        found = self.x.wait_window(self.process.pid, f"^{title}$", PATIENCE)
        if not found:
            raise RuntimeError(f"no window {title!r} appeared")
        return found

    def time_leaving(self, action):
        """Runs the action and returns the seconds from it until no window
        of the program shows and until the program has ended."""
        start = time.monotonic()
        action()
        gone = None
        while time.monotonic() - start < PATIENCE:
            now = time.monotonic()
            if gone is None and not self.x.windows(self.process.pid):
                gone = now
            if gone is not None and self.ended is not None:
                # A program's windows go with it: a look that came after
                # the end counts from the end.
                return min(gone, self.ended) - start, self.ended - start
            time.sleep(0.01)
        self.process.kill()
        raise RuntimeError("the program did not end")


def click_quit(x, report):
    """Puts the pointer on the report's "Ukončiť program" and returns the
    click itself, so that only the click is timed."""
    width, height = x.geometry(report)[2:]
    x.run("xdotool", "mousemove", "--window", str(report), str(width - QUIT_FROM_RIGHT),
          str(height - QUIT_FROM_BOTTOM))
    time.sleep(0.2)
    return lambda: x.run("xdotool", "click", "1")


class Bench:
    def __init__(self, platform, window_manager):
        self.platform = platform
        self.work = tempfile.mkdtemp(prefix="krelvina-exit-")
        self.x = XSession(window_manager=window_manager)
        self.env = dict(self.x.env, QT_QPA_PLATFORM="xcb")
        self.prefix = None
        self.folder = os.path.join(self.work, "hra")
        try:
            if platform == "linux":
                build = os.path.join(ROOT, "build", "release")
                self.game = [os.path.join(build, "ui", "krelvina")]
                self.floor = [os.path.join(build, "bench", "exit_floor")]
                os.makedirs(self.folder)
            else:
                self.prepare_wine()
            for name in MENU_FILES:
                shutil.copy(os.path.join(ROOT, "data", name), self.folder)
            for command in (self.game, self.floor):
                if not os.path.isfile(command[-1]):
                    raise SystemExit(f"{command[-1]} is missing: build it first (see the usage)")
        except BaseException:
            self.finish()
            raise

    def prepare_wine(self):
        # The installed folder, the floor beside the game so that it loads the
        # same Qt; the prefix booted on this display, its server kept running
        # so that no run pays for starting it.
        shutil.copytree(os.path.join(ROOT, "build", "windows"), self.folder,
                        ignore=shutil.ignore_patterns("package", "*.bmp", "*.dat"))
        floor = os.path.join(ROOT, "build", "windows-build", "bench", "exit_floor.exe")
        if os.path.isfile(floor):
            shutil.copy(floor, self.folder)
        folder = os.path.join(self.work, "wine")
        self.prefix = WinePrefix(folder, dict(self.x.env, LC_ALL="C.UTF-8"), NO_RANDOM_ADDRESSES)
        self.game = self.prefix.command(["wine", os.path.join(self.folder, "krelvina.exe")])
        self.floor = self.prefix.command(["wine", os.path.join(self.folder, "exit_floor.exe")])
        self.env = self.prefix.env
        self.env.pop("QT_QPA_PLATFORM", None)
        os.makedirs(folder)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        self.prefix.boot()

    def finish(self):
        if self.prefix:
            self.prefix.end_server()
        self.x.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, command):
        return Program(self.x, command, self.folder, self.env)

    def floor_close(self):
        program = self.start(self.floor)
        window = program.window(MENU)
        time.sleep(1)
        return program.time_leaving(lambda: self.x.close_window(window))

    def game_close(self):
        program = self.start(self.game)
        menu = program.window(MENU)
        time.sleep(1)
        return program.time_leaving(lambda: self.x.close_window(menu))

    def floor_quit(self):
        program = self.start(self.floor + ["--box"])
        program.window(MENU)
        report = program.window(ERROR_REPORT)
        time.sleep(0.5)
        return program.time_leaving(click_quit(self.x, report))

    def game_quit(self):
        program = self.start(self.game)
        menu = program.window(MENU)
        time.sleep(1)
        self.x.click(menu, *START_BUTTON)
        report = program.window(ERROR_REPORT)
        time.sleep(0.5)
        return program.time_leaving(click_quit(self.x, report))


def show(label, runs):
    gone, ended = zip(*runs)
    cells = " ".join(f"{g:5.2f}/{e:5.2f}" for g, e in runs)
    print(f"  {label:5} {cells}   median {statistics.median(gone):.2f}/"
          f"{statistics.median(ended):.2f}")


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--window-manager")
    parser.add_argument("platform", choices=("linux", "windows"))
    arguments = parser.parse_args()
    bench = Bench(arguments.platform, arguments.window_manager)
    try:
        print(f"{arguments.platform}, window manager {arguments.window_manager or 'none'}: "
              f"seconds to windows gone/program ended, load {os.getloadavg()[0]:.2f}",
              flush=True)
        for way, floor, game in (("close", bench.floor_close, bench.game_close),
                                 ("quit", bench.floor_quit, bench.game_quit)):
            figures = {"floor": [], "game": []}
            for _ in range(arguments.runs):
                figures["floor"].append(floor())
                figures["game"].append(game())
            print(way)
            for label, runs in figures.items():
                show(label, runs)
            sys.stdout.flush()
        print(f"load {os.getloadavg()[0]:.2f}")
    finally:
        bench.finish()


if __name__ == "__main__":
    main()
