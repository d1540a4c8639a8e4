#!/usr/bin/env python3
"""A monkey: random key presses, clicks and window closes sent to the real
program on a private X display, for a given time, with saves and loads of the
one saved game mixed in. Meanwhile it watches for

- the program ending when the monkey did not end it (a crash),
- a window that stops answering: some picture on the screen (the menu's
  traffic light, every 300 ms, or the game's cars, every 20 ms) must change
  within HANG_SECONDS,
- any sanitizer report on the program's error output,
- a saved game that is, at any moment, anything but absent, the bytes it held
  before or a whole valid saved game,
- memory that keeps growing.

Usage: monkey.py [--seed N] [--seconds S] [--keep] [--memory-log CSV] PROGRAM [DATA_FOLDER]

PROGRAM is the built krelvina; DATA_FOLDER holds draha.bmp, semafor.bmp and
pravidla.txt (by default the data folder of this source tree). The program
runs in a temporary game folder holding copies of those files, with
XDG_DATA_HOME in a temporary folder too.

The monkey never clicks the error report's "Ukončiť program": it answers the
report with Enter, Esc or the close box, which all go on whatever keys came
before. Its random clicks stay out of every message box. Should a click still
land on that button (a report that appeared between looking and clicking),
the program ends with status 1 right after a click while a report is on the
screen; that is counted as an ending the monkey caused and the program is
started again. Status 1 after keys or a close is a finding. The monkey also closes the
menu now and then, which ends the program with status 0 (and lets
LeakSanitizer look at it); it is then started again too.

The program gets the sanitizer options of the monkey's own environment,
which CTest sets (tests/CMakeLists.txt); run by hand, give it the same.

Exit status 0 when nothing was found, 1 with a description of each finding."""

import argparse
import collections
import hashlib
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

from game_facts import (CAR_LENGTH, DATA_FILES, DIFFICULTY_BOX, ERROR_REPORT, GAME, GAME_IMAGE,
                        IMAGE_WIDTH, LANES_BY_DIFFICULTY, LIGHT, MENU, RESUME_BUTTON, RULES,
                        RULES_BUTTON, SAVE_FILE, START_BUTTON, check_saved_game,
                        encode_saved_game)
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, XConnection, XSession

DEFAULT_SEED = 20261217
# A window must show a change within this time: a window that stops
# answering stays still for good, however long the monkey waits. The traffic
# light changes every 300 ms and the cars every 20 ms, but the program is
# the sanitizer build with the full unwinder, where every allocation walks
# the stack: a message box, made as the handler that shows it runs, can hold
# the event loop for half a second or more on two busy cores, and the light
# then stays still for over a second (docs/performance.md). A look that
# itself came late (the machine stalled the monkey, not the program) does
# not count.
HANG_SECONDS = 3.0
PROBE_PERIOD = 0.1

# Memory: the sanitizer build keeps up to 256 MB of freed memory in its
# quarantine before reusing it, so its resident size grows for a while by
# design. The bound is what the program held 15 s after it started, plus that
# quarantine, plus 128 MB for Qt's caches of fonts and pictures. That catches
# a runaway: a leaked frame (1.2 MB) a tick passes it within 10 s, 4 KB a tick
# (12 MB a minute) within half an hour. Smaller leaks are LeakSanitizer's:
# the monkey ends the program by closing the menu now and then, and at the
# end of the run, and every such end is checked.
MEMORY_SETTLE_SECONDS = 15
MEMORY_ALLOWANCE_KB = (256 + 128) * 1024
# Growth must last: this many samples in a row above the bound, one a second.
MEMORY_SUSTAINED_SAMPLES = 10

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")

OTHER_KEYS = ["a", "x", "q", "space", "Tab", "Escape", "Return", "BackSpace", "Delete",
              "Home", "End", "Page_Up", "Page_Down", "F1", "F5", "1", "2", "shift+s",
              "ctrl+s", "ctrl+n", "alt+n", "Insert", "KP_Enter", "Menu"]
ARROWS = ["Up"] * 4 + ["Down"] * 2 + ["Left"] * 2 + ["Right"] * 2


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class Findings:
    def __init__(self):
        self.lock = threading.Lock()
        self.items = []

    def add(self, what):
        with self.lock:
            if what not in self.items:
                self.items.append(what)
                print(f"FOUND: {what}", flush=True)

    def __bool__(self):
        with self.lock:
            return bool(self.items)


class SaveWatcher(threading.Thread):
    """Reads the saved game every few milliseconds. Its bytes may only be
    absent, what they were, or a whole valid saved game; bytes the monkey
    itself wrote are announced before they appear."""

    def __init__(self, path, findings):
        super().__init__(daemon=True)
        self.path = path
        self.findings = findings
        self.previous = None
        self.announced = set()
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.reads = 0
        self.saves = 0

    def announce(self, data):
        with self.lock:
            self.announced.add(data)

    def run(self):
        try:
            while not self.stopping.is_set():
                self.look()
                time.sleep(0.004)
        except Exception as error:  # a watcher that died would find nothing
            self.findings.add(f"the monkey's saved-game watcher failed: {error!r}")
            raise

    def look(self):
        try:
            with open(self.path, "rb") as saved:
                data = saved.read()
        except FileNotFoundError:
            data = None
        except OSError as error:
            self.findings.add(f"the saved game could not be read: {error}")
            return
        self.reads += 1
        with self.lock:
            # Absent, or what it held before (absent or not).
            if data is None or data == self.previous:
                return
            if data in self.announced:
                self.previous = data
                return
            why = check_saved_game(data)
            if why:
                self.findings.add(f"the saved game held bytes that are no saved game ({why}): "
                                  f"{data[:64].hex()}{'…' if len(data) > 64 else ''}")
            self.previous = data
            self.saves += 1


class ScreenProbe:
    """Reads rectangles of the screen over an X connection of its own
    (GetImage on the root window), to see whether the program's pictures
    still change."""

    def __init__(self, display):
        self.connection = XConnection(display)

    def close(self):
        self.connection.close()

    def digest(self, left, top, width, height):
        left, top = max(0, left), max(0, top)
        width = min(width, SCREEN_WIDTH - left)
        height = min(height, SCREEN_HEIGHT - top)
        if width <= 0 or height <= 0:
            return None
        self.connection.send(struct.pack("<BBHIhhHHI", 73, 2, 5, self.connection.root, left, top,
                                         width, height, 0xFFFFFFFF))
        length, = struct.unpack_from("<I", self.connection.reply("to read the screen"), 4)
        return hashlib.blake2b(self.connection.receive(4 * length), digest_size=16).digest()


class Program:
    """One run of the program: its process, its error output and its memory."""

    def __init__(self, command, folder, env, log_path, findings):
        self.log_path = log_path
        self.findings = findings
        self.log = open(log_path, "ab")
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.pid = self.process.pid
        self.started = time.monotonic()
        self.reader = threading.Thread(target=self.read_errors, daemon=True)
        self.reader.start()
        self.rss = []  # (seconds since start, kB)

    def read_errors(self):
        for line in self.process.stderr:
            self.log.write(line)
            self.log.flush()
            text = line.decode("utf-8", "replace")
            for mark in SANITIZER_MARKS:
                if mark in text:
                    self.findings.add(f"sanitizer report from pid {self.pid}: {text.strip()} "
                                      f"(whole output in {self.log_path})")

    def alive(self):
        return self.process.poll() is None

    def sample_memory(self):
        try:
            with open(f"/proc/{self.pid}/status") as status:
                match = re.search(r"^VmRSS:\s+(\d+) kB", status.read(), re.M)
        except OSError:
            return None
        if not match:
            return None
        kb = int(match.group(1))
        self.rss.append((time.monotonic() - self.started, kb))
        return kb

    def finish(self, timeout=30):
        if self.alive():
            self.process.kill()
        self.process.wait(timeout=timeout)
        self.reader.join(timeout=10)
        self.log.close()


class Monkey:
    def __init__(self, program, data_folder, seed, seconds, keep):
        self.program_path = program
        self.random = random.Random(seed)
        self.seconds = seconds
        self.keep = keep
        self.findings = Findings()
        self.root = tempfile.mkdtemp(prefix="krelvina-monkey-")
        self.folder = os.path.join(self.root, "game")
        self.data_home = os.path.join(self.root, "data-home")
        os.makedirs(self.folder)
        os.makedirs(self.data_home)
        for name in DATA_FILES:
            shutil.copy(os.path.join(data_folder, name), self.folder)
        self.save_path = os.path.join(self.folder, SAVE_FILE)
        self.x = XSession()
        self.probe = ScreenProbe(self.x.display)
        self.watcher = SaveWatcher(self.save_path, self.findings)
        self.program = None
        self.runs = 0
        self.geometries = {}
        self.titles = {}
        self.counts = {}
        self.report_seen = 0.0
        self.menu_closed = 0.0
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.longest_quiet = 0.0
        self.shown = []
        self.windowless_since = None
        # The last actions, to tell how an ending came about.
        self.history = collections.deque(maxlen=25)
        self.memory_peak = 0
        self.memory_log = []  # (monkey seconds, run, kB)
        self.began = time.monotonic()

    # Counting what was done, for the summary.

    def count(self, what, n=1):
        self.counts[what] = self.counts.get(what, 0) + n

    def did(self, what, window=None):
        title = self.titles.get(window, window)
        self.history.append(f"{time.monotonic() - self.began:8.2f} s  {what}"
                            + (f" to {title!r}" if title else ""))

    def clicked_last(self):
        """Whether one of the last two actions was a click."""
        return any(" click " in what for what in list(self.history)[-2:])

    def recent(self):
        return "\n".join(["the monkey's last actions:", *self.history])

    # The program.

    def environment(self):
        # The sanitizer options come from the monkey's own environment, as
        # CTest sets it (tests/CMakeLists.txt), where test_limits checks them.
        env = dict(self.x.env, XDG_DATA_HOME=self.data_home, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        return env

    def start(self):
        self.runs += 1
        self.geometries.clear()
        self.titles.clear()
        log_path = os.path.join(self.root, f"stderr-{self.runs}.txt")
        program = Program([self.program_path], self.folder, self.environment(), log_path,
                          self.findings)
        menu = self.x.wait_window(program.pid, f"^{MENU}$", 60)
        if menu is None:
            program.finish()
            self.findings.add(f"run {self.runs}: the menu did not appear within 60 s "
                              f"(exit status {program.process.returncode})")
            return False
        self.windowless_since = None
        with self.lock:
            self.program = program
            self.quiet_since = time.monotonic()
        return True

    def ended(self):
        """Looks at a program that has ended: the monkey's doing, or a finding."""
        program = self.program
        with self.lock:
            self.program = None
        program.finish()
        status = program.process.returncode
        now = time.monotonic()
        if status == 0 and now - self.menu_closed < 15:
            self.count("program ended by closing the menu")
        elif status == 1 and now - self.report_seen < 5 and self.clicked_last():
            self.count("program ended by a click on the error report's other button")
        elif status == 1 and now - self.report_seen < 5:
            self.findings.add(f"run {self.runs}: the program ended with exit status 1 while the "
                              f"error report was up, and no click of the monkey's could have "
                              f"chosen Ukončiť program; {self.recent()}")
        else:
            self.findings.add(f"run {self.runs}: the program ended by itself with exit status "
                              f"{status} (output in {program.log_path}); {self.recent()}")

    # The windows.

    def visible(self, program=None):
        """The program's visible windows as {id: title}."""
        pid = (program or self.program).pid
        found = {}
        # Top-level windows only: the controls have X windows of their own.
        try:
            listed = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--maxdepth",
                                     "1", "--pid", str(pid), "--name", ""],
                                    env=self.x.env, capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            return found
        for window in map(int, listed.stdout.split()):
            if window not in self.titles:
                try:
                    self.titles[window] = self.x.title(window)
                except subprocess.CalledProcessError:
                    continue
            found[window] = self.titles[window]
        return found

    def geometry(self, window, title):
        # Without a window manager the three windows stay where they were
        # put (the monkey forgets the place of one it moves); message boxes
        # are looked up each time.
        if window in self.geometries and title in (MENU, GAME, RULES):
            return self.geometries[window]
        try:
            place = self.x.geometry(window)
        except subprocess.CalledProcessError:
            return None
        self.geometries[window] = place
        return place

    def clear_light(self, windows):
        """Moves any window in front of the traffic light below the menu, so
        that the light stays in sight; a player would drag it away too."""
        menu = [w for w, t in windows.items() if t == MENU]
        place = menu and self.geometry(menu[0], MENU)
        if not place:
            return
        light = (place[0] + LIGHT[0], place[1] + LIGHT[1], LIGHT[2], LIGHT[3])
        for window, title in windows.items():
            if title in (MENU, GAME):
                continue
            other = self.geometry(window, title)
            if other and overlap(light, other):
                self.xdotool("windowmove", "--sync", window, place[0] + 20,
                             place[1] + place[3] + 20)
                self.geometries.pop(window, None)
                self.count("windows moved off the traffic light")

    def watched(self, program):
        """Screen rectangles that must keep changing: the traffic light,
        and the road while a game is shown. None while another window stands
        in front of the light, until the monkey has moved it away."""
        windows = self.visible(program)
        self.shown = sorted(windows.values())
        places = {w: self.geometry(w, t) for w, t in windows.items()}
        rectangles = []
        for window, title in windows.items():
            place = places[window]
            if title not in (MENU, GAME) or not place:
                continue
            left, top, width, height = LIGHT if title == MENU else GAME_IMAGE
            rectangles.append((place[0] + left, place[1] + top, width, height))
            if title == MENU and any(
                    overlap(rectangles[-1], other) for w, other in places.items()
                    if other and windows[w] not in (MENU, GAME)):
                return None
        return rectangles

    # The checks that run beside the monkey.

    def watch(self):
        """Liveness and memory, every PROBE_PERIOD seconds."""
        try:
            self.watch_program()
        except Exception as error:  # a watcher that died would find nothing
            self.findings.add(f"the monkey's watcher failed: {error!r}")
            raise

    def watch_program(self):
        last = {}
        previous_look = time.monotonic()
        rectangles, rectangles_at = [], 0.0
        memory_at = 0.0
        above = 0
        while not self.stopping.is_set():
            time.sleep(PROBE_PERIOD)
            now = time.monotonic()
            late = now - previous_look > 3 * PROBE_PERIOD + 0.2
            previous_look = now
            with self.lock:
                program = self.program
            if program is None or not program.alive():
                last = {}
                continue
            if now - memory_at >= 1.0:
                memory_at = now
                above = self.look_at_memory(program, above)
            try:
                if now - rectangles_at > 0.5:
                    rectangles, rectangles_at = self.watched(program), now
                changed = False
                for rectangle in rectangles or []:
                    digest = self.probe.digest(*rectangle)
                    if digest is not None and last.get(rectangle) != digest:
                        # A rectangle seen for the first time is a window just shown.
                        last[rectangle] = digest
                        changed = True
            except (RuntimeError, subprocess.CalledProcessError, OSError):
                continue
            with self.lock:
                if self.program is not program:
                    continue
                if changed or late or not rectangles:
                    self.quiet_since = now
                    continue
                quiet = now - self.quiet_since
                self.longest_quiet = max(self.longest_quiet, quiet)
                if quiet > HANG_SECONDS and program.alive():
                    self.findings.add(
                        f"run {self.runs}: no window of the program changed for "
                        f"{quiet:.1f} s (windows shown: {self.shown}); {self.recent()}")
                    self.x.save_screen(os.path.join(self.root, f"hang-{self.runs}.png"))
                    self.quiet_since = now

    def look_at_memory(self, program, above):
        """Samples the resident size; returns how many samples in a row were
        above the bound."""
        kb = program.sample_memory()
        if kb is None:
            return above
        self.memory_peak = max(self.memory_peak, kb)
        self.memory_log.append((time.monotonic() - self.began, self.runs, kb))
        settled = [k for t, k in program.rss if t <= MEMORY_SETTLE_SECONDS]
        if program.rss[-1][0] <= MEMORY_SETTLE_SECONDS or not settled:
            return 0
        bound = max(settled) + MEMORY_ALLOWANCE_KB
        above = above + 1 if kb > bound else 0
        if above >= MEMORY_SUSTAINED_SAMPLES:
            self.findings.add(
                f"run {self.runs}: resident memory {kb // 1024} MB stayed above "
                f"{bound // 1024} MB (what it held after {MEMORY_SETTLE_SECONDS} s "
                f"plus {MEMORY_ALLOWANCE_KB // 1024} MB)")
        return above

    # Input.

    def xdotool(self, *arguments):
        try:
            subprocess.run(["xdotool", *map(str, arguments)], env=self.x.env, timeout=10,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            self.findings.add(f"xdotool {' '.join(map(str, arguments))} took over 10 s")

    def keys(self, window, names):
        self.did(f"keys {' '.join(names)}", window)
        self.xdotool("windowfocus", window, "key", "--delay", self.random.choice([5, 20, 60]),
                     *names)
        self.count("key presses", len(names))

    def click(self, window, x, y, button=1):
        self.did(f"click {button} at ({x}, {y})", window)
        self.xdotool("mousemove", "--window", window, x, y, "click", button)
        self.count("clicks")

    def close(self, window, title):
        self.did("close", window)
        try:
            self.x.close_window(window)
        except (RuntimeError, OSError):
            return
        if title == MENU:
            self.menu_closed = time.monotonic()
        self.count(f"closes of {title}")

    def random_click(self, window, title, buttons=(1,)):
        """A click at a random point of the window, outside every message
        box: the boxes are looked up afresh just before, since one may have
        come since the last look."""
        place = self.geometry(window, title)
        if not place:
            return
        boxes = [self.x.geometry(w) for w, t in self.visible().items()
                 if t not in (MENU, GAME, RULES)]
        for _ in range(20):
            x = self.random.randrange(place[2])
            y = self.random.randrange(place[3])
            inside = any(box[0] - 4 <= place[0] + x < box[0] + box[2] + 4 and
                         box[1] - 4 <= place[1] + y < box[1] + box[3] + 4 for box in boxes)
            if not inside:
                self.click(window, x, y, self.random.choice(buttons))
                return

    # The saved game from outside.

    def write_saved_game(self, data):
        self.did(f"saved game of {len(data)} bytes written")
        self.watcher.announce(data)
        temporary = os.path.join(self.root, "monkey.dat")
        with open(temporary, "wb") as out:
            out.write(data)
        os.replace(temporary, self.save_path)

    def tamper(self):
        choice = self.random.random()
        if choice < 0.3:
            try:
                os.remove(self.save_path)
                self.did("saved game removed")
                self.count("saved game removed")
            except FileNotFoundError:
                pass
        elif choice < 0.65:
            try:
                with open(self.save_path, "rb") as saved:
                    data = saved.read()
            except FileNotFoundError:
                data = os.urandom(self.random.randrange(1, 60))
            cut = self.random.randrange(0, max(1, len(data)))
            self.write_saved_game(data[:cut] if self.random.random() < 0.7 else
                                  data[:cut] + b"\xff\xff\xff\x7f" + data[cut + 4:])
            self.count("broken saved game written")
        else:
            difficulty = self.random.randrange(3)
            lanes = []
            for _ in range(LANES_BY_DIFFICULTY[difficulty]):
                lanes.append([(self.random.randrange(0x1000000),
                               self.random.randrange(-CAR_LENGTH, IMAGE_WIDTH + 1),
                               self.random.randrange(1, 16))
                              for _ in range(self.random.choice([0, 0, 1, 2]))])
            x = float(self.random.randrange(5, 466, 5))
            y = float(self.random.randrange(300, 601, 5))
            self.write_saved_game(encode_saved_game(difficulty, x, y, lanes))
            self.count("valid saved game written")

    # One step of the monkey.

    def step(self):
        windows = self.visible()
        self.clear_light(windows)
        boxes = {w: t for w, t in windows.items() if t not in (MENU, GAME, RULES)}
        if any(t == ERROR_REPORT for t in boxes.values()):
            self.report_seen = time.monotonic()
        by_title = {t: w for w, t in windows.items()}
        r = self.random.random()
        if boxes and r < 0.85:
            self.answer_box(*self.random.choice(sorted(boxes.items())))
        elif RULES in by_title and r < 0.9:
            self.rules_step(by_title[RULES])
        elif GAME in by_title and r < 0.95:
            self.game_step(by_title[GAME])
        elif MENU in by_title:
            self.menu_step(by_title[MENU])
        else:
            # The program ends once its menu is closed; it must not linger.
            if self.windowless_since is None:
                self.windowless_since = time.monotonic()
            elif time.monotonic() - self.windowless_since > 15:
                self.findings.add(f"run {self.runs}: the program ran on with no window for "
                                  f"15 s; {self.recent()}")
                self.program.process.kill()
            time.sleep(0.05)
            return
        self.windowless_since = None

    def answer_box(self, window, title):
        how = self.random.random()
        if how < 0.3:
            # Steering on for a moment after the box came up, then Enter.
            self.keys(window, [self.random.choice(ARROWS + ["Tab"])
                               for _ in range(self.random.randrange(1, 4))] + ["Return"])
        elif how < 0.6:
            self.keys(window, ["Return"])
        elif how < 0.8:
            self.keys(window, ["Escape"] if title == ERROR_REPORT else ["space"])
        else:
            self.close(window, title)
        self.count(f"{title} answered")

    def rules_step(self, window):
        r = self.random.random()
        if r < 0.35:
            self.close(window, RULES)
        elif r < 0.7:
            keys = ["Down", "Up", "Page_Down", "Page_Up", "End", "Home", "a", "Return"]
            self.keys(window, [self.random.choice(keys)
                               for _ in range(self.random.randrange(1, 6))])
        else:
            self.random_click(window, RULES)

    def game_step(self, window):
        def arrows():
            self.keys(window, [self.random.choice(ARROWS)
                               for _ in range(self.random.randrange(1, 12))])

        def dash():
            # Straight up, through the lanes: a win or, more often, a loss.
            self.keys(window, ["Up"] * self.random.randrange(30, 125))

        def save():
            self.keys(window, ["s"])
            self.count("S")

        def load():
            self.keys(window, ["n"])
            self.count("N")
            time.sleep(0.2)  # an error report may come

        def saves_and_loads():
            # Saving and loading in quick turns, with moves between.
            keys = [self.random.choice(["s", "n", "Left", "Up"])
                    for _ in range(self.random.randrange(2, 10))]
            self.keys(window, keys)
            self.count("S", keys.count("s"))
            self.count("N", keys.count("n"))
            time.sleep(0.2)

        def other_keys():
            self.keys(window, [self.random.choice(OTHER_KEYS)
                               for _ in range(self.random.randrange(1, 4))])

        def click():
            self.random_click(window, GAME, (1, 1, 1, 3))

        def close_with_keys():
            # Keys that may arrive after the window has gone.
            self.close(window, GAME)
            self.keys(window, [self.random.choice(ARROWS + ["s", "n"]) for _ in range(3)])

        def tamper():
            self.tamper()
            if self.random.random() < 0.5:
                load()

        def wait():
            time.sleep(self.random.uniform(0.05, 0.8))

        self.choose([(40, arrows), (3, dash), (9, save), (7, load), (4, saves_and_loads),
                     (6, other_keys), (5, click), (2, lambda: self.close(window, GAME)),
                     (1, close_with_keys), (4, tamper), (19, wait)])

    def choose(self, actions):
        pick = self.random.uniform(0, sum(weight for weight, _ in actions))
        for weight, action in actions:
            pick -= weight
            if pick <= 0:
                return action()
        return actions[-1][1]()

    def menu_step(self, window):
        r = self.random.random()
        if r < 0.17:
            # The difficulty list: open it, move, and take a choice or not.
            self.click(window, *DIFFICULTY_BOX)
            keys = [self.random.choice(["Up", "Down"]) for _ in range(self.random.randrange(0, 4))]
            self.keys(window, keys + [self.random.choice(["Return", "Return", "Escape"])])
            if self.random.random() < 0.2:
                # Text typed over the box leaves no item selected.
                self.keys(window, ["End", "BackSpace", self.random.choice(["x", "a", "space"])])
        elif r < 0.37:
            self.click(window, *START_BUTTON)
            time.sleep(0.2)
        elif r < 0.52:
            self.click(window, *RESUME_BUTTON)
            self.count("resume clicked")
            time.sleep(0.2)
        elif r < 0.60:
            self.click(window, *RULES_BUTTON)
            time.sleep(0.2)
        elif r < 0.72:
            self.random_click(window, MENU)
        elif r < 0.78:
            self.keys(window, [self.random.choice(OTHER_KEYS + ARROWS)
                               for _ in range(self.random.randrange(1, 4))])
        elif r < 0.82:
            self.tamper()
        elif r < 0.84:
            # Ends the program, which is started again; while the game or the
            # rules are open the menu is blocked and the close does nothing.
            self.close(window, MENU)
            time.sleep(0.5)
        else:
            time.sleep(self.random.uniform(0.05, 0.5))

    # The whole run.

    def finish_program(self):
        """Ends the program the way a player does: message boxes answered,
        game and rules closed, then the menu; it must end with status 0."""
        deadline = time.monotonic() + 30
        while self.program.alive() and time.monotonic() < deadline:
            windows = self.visible()
            others = {w: t for w, t in windows.items() if t != MENU}
            for window, title in sorted(others.items()):
                if title in (GAME, RULES):
                    self.close(window, title)
                else:
                    self.keys(window, ["Return"])
            if not others:
                for window, title in windows.items():
                    self.close(window, title)
            time.sleep(0.5)
        try:
            self.program.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.findings.add("the program did not end when its windows were closed")
        self.ended()

    def run(self):
        self.watcher.start()
        watcher = threading.Thread(target=self.watch, daemon=True)
        watcher.start()
        steps = 0
        try:
            end = time.monotonic() + self.seconds
            while time.monotonic() < end:
                if self.program is None:
                    if not self.start():
                        break
                steps += 1
                try:
                    self.step()
                except subprocess.CalledProcessError:
                    pass  # a window went away while the monkey looked at it
                if not self.program.alive():
                    time.sleep(0.2)
                    self.ended()
            if self.program is not None:
                self.finish_program()
        finally:
            self.stopping.set()
            self.watcher.stopping.set()
            watcher.join(timeout=10)
            self.watcher.join(timeout=10)
            if self.program is not None:
                self.program.finish()
            self.probe.close()
            self.x.close()
        self.check_folder()
        self.summary(steps)
        return 1 if self.findings else 0

    def check_folder(self):
        left = sorted(set(os.listdir(self.folder)) - set(DATA_FILES) - {SAVE_FILE})
        if left:
            self.findings.add(f"files left in the game folder: {left}")

    def summary(self, steps):
        print(f"{steps} steps in {time.monotonic() - self.began:.0f} s, {self.runs} program runs")
        for what, n in sorted(self.counts.items()):
            print(f"  {what}: {n}")
        print(f"  saved games seen written by the program: {self.watcher.saves} "
              f"({self.watcher.reads} looks at the file)")
        print(f"  longest time without a change on the screen: {self.longest_quiet:.2f} s")
        if self.memory_log:
            first = self.memory_log[0][2]
            print(f"  resident memory: {first // 1024} MB at first, peak "
                  f"{self.memory_peak // 1024} MB, last {self.memory_log[-1][2] // 1024} MB")
        if self.keep:
            print(f"  kept: {self.root}")
        elif not self.findings:
            shutil.rmtree(self.root, ignore_errors=True)
        else:
            print(f"  the program's output and screens are in {self.root}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("data", nargs="?", default=os.path.join(here, "..", "..", "data"))
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("--memory-log", help="write the resident size samples to this CSV file")
    options = parser.parse_args()
    print(f"monkey seed {options.seed}, {options.seconds:.0f} s, program {options.program}",
          flush=True)
    monkey = Monkey(os.path.abspath(options.program), os.path.abspath(options.data),
                    options.seed, options.seconds, options.keep)
    status = monkey.run()
    if options.memory_log:
        with open(options.memory_log, "w") as log:
            log.write("seconds,run,rss_kb\n")
            for seconds, run, kb in monkey.memory_log:
                log.write(f"{seconds:.1f},{run},{kb}\n")
    if status:
        print(f"FAILED: {len(monkey.findings.items)} finding(s); repeat with "
              f"--seed {options.seed}")
        for item in monkey.findings.items:
            print(f"  {item}")
    return status


if __name__ == "__main__":
    sys.exit(main())
