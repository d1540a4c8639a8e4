#!/usr/bin/env python3
"""Installs the game into a temporary prefix and plays it with real input on a
private X display: started from an empty folder, with the player's data
location in a temporary folder. Judges by the screen's pixels, the windows'
titles and the saved game's bytes.

Usage: installed_game_test.py [--window-manager NAME] [--screen WIDTHxHEIGHT] BUILD_FOLDER
With a window manager (openbox) it also checks what one brings: the boxes
stay over their window, the focus comes back after a box, the frame's close
button, and that each window keeps its size and opens where it is stored, or
moved just far enough that its frame lies on a small screen.
On a failure it says which check failed and keeps a picture of the screen at
that moment in the folder it was started from (e2e-failure.png, or for
instance e2e-failure-openbox-1280x720.png)."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from game_facts import (GAME_PLACE, IMAGE_HEIGHT, IMAGE_WIDTH, LANES_BY_DIFFICULTY, MENU_PLACE,
                        PLAYER_START, RULES_BUTTON, RULES_PLACE, SAVE_FILE, SIDE, STEP,
                        decode_saved_game, encode_saved_game)
from game_screen import (END_TITLE, GAME_TITLE, MENU_TITLE, RULES_TITLE, answer, choose_and_start,
                         error_report, lanes_seen, light_pictures, player_corner, read_bmp,
                         wheel_line)
from steps import check, run_steps, wait_end
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, XSession, screen_size


def colour_in_lane(shot, colour, lane):
    """Where a pixel of the colour (0x00BBGGRR) lies in the lane's car band."""
    rgb = (colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF)
    line = wheel_line(lane)
    xs = [x for y in range(line - 40, line - 4) for x in range(IMAGE_WIDTH)
          if shot.rgb(x, y) == rgb]
    return (min(xs), max(xs)) if xs else None


def expected_frame_start(stored, length, screen):
    """Where a frame of the length opens along one side of the screen: where
    it is stored, or just far enough in to lie on the screen; a frame longer
    than the screen at its start."""
    return max(0, min(stored, screen - length))


def centre_inside(inner, outer):
    x, y = inner[0] + inner[2] // 2, inner[1] + inner[3] // 2
    return outer[0] <= x < outer[0] + outer[2] and outer[1] <= y < outer[1] + outer[3]


class Game:
    def __init__(self, build, window_manager=None, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        self.root = tempfile.mkdtemp(prefix="krelvina-e2e-")
        self.prefix = os.path.join(self.root, "prefix")
        self.start_folder = os.path.join(self.root, "start")
        self.data_home = os.path.join(self.root, "data-home")
        self.own = os.path.join(self.data_home, "krelvina")
        os.makedirs(self.start_folder)
        subprocess.run(["cmake", "--install", build, "--prefix", self.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        self.road = read_bmp(os.path.join(self.prefix, "share/krelvina/draha.bmp"))
        self.x = XSession(*screen, window_manager)
        self.managed = window_manager is not None
        self.program = None
        self.menu = self.window = None
        self.offset = None

    def start(self):
        # The sanitizer options come from this test's environment, as CTest
        # sets it (tests/CMakeLists.txt).
        env = dict(self.x.env, XDG_DATA_HOME=self.data_home, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        self.program = subprocess.Popen([os.path.join(self.prefix, "bin/krelvina")],
                                        cwd=self.start_folder, env=env)

    def finish(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def alive(self):
        check(self.program.poll() is None,
              f"the program ended (exit status {self.program.returncode})")

    def game_shot(self):
        return self.x.grab(self.window)

    def write_saved_game(self, difficulty, x, y, lanes):
        with open(os.path.join(self.own, SAVE_FILE), "wb") as saved:
            saved.write(encode_saved_game(difficulty, x, y, lanes))

    def placed(self, window, place, name):
        """The window keeps its client size and opens where it is stored
        (with no window manager the frame is the client area), unless its
        frame would then run off the screen: then it is moved just far
        enough to lie on it."""
        client = self.x.geometry(window)
        check(client[2:] == place[2:4],
              f"the {name} is {client[2]}x{client[3]}, not {place[2]}x{place[3]}")
        frame = self.x.frame(window)
        edge = (client[0] - frame[0], client[1] - frame[1])
        stored = place[:2] if place[4] == "frame" else (place[0] - edge[0], place[1] - edge[1])
        expected = (expected_frame_start(stored[0], frame[2], self.x.width) + edge[0],
                    expected_frame_start(stored[1], frame[3], self.x.height) + edge[1])
        check(client[:2] == expected,
              f"the {name} opened at {client[:2]} in a frame at {frame}, not at "
              f"{expected} on a {self.x.width}x{self.x.height} screen "
              f"(stored at {place[:2]})")

    def box_over(self, box, owner, name):
        """The box opens over its window and stays above it when the window
        is clicked."""
        check(centre_inside(self.x.frame(box), self.x.frame(owner)),
              f"the {name} at {self.x.frame(box)} is not over its window at "
              f"{self.x.frame(owner)}")
        if not self.managed:
            return
        for moment in ("when it opened", "after a click on its window"):
            stack = self.x.stacking()
            check(box in stack and owner in stack and
                  stack.index(box) > stack.index(owner),
                  f"{moment} the {name} is not above its window in the stacking "
                  f"order {[hex(w) for w in stack]}")
            # A corner, away from the box in the middle.
            self.x.click(owner, 5, 5)

    def focus_comes_back(self, window, name):
        """With a window manager the focus returns to the window after a box
        it opened is dismissed, so the keys work without a click."""
        if not self.managed:
            self.x.focus(window)
            return
        deadline = time.monotonic() + 5
        while self.x.active_window() != window and time.monotonic() < deadline:
            time.sleep(0.1)
        active = self.x.active_window()
        check(active == window,
              f"after the {name} the active window is {active and hex(active)}, "
              f"not its window {window:#x}")

    def press_up_moves(self, what):
        """Up, pressed with no click and no focus given, moves the square one
        step: the keys reach the game window."""
        before = player_corner(self.game_shot())
        check(before, "no yellow square in the game window")
        self.x.press("Up")
        after = player_corner(self.game_shot())
        check(after == (before[0], before[1] - STEP),
              f"{what}, Up moved the square from {before} to {after}, "
              f"not one step of {STEP}")

    # The checks, in the order a player meets them.

    def menu_appears(self):
        self.menu = self.x.wait_window(self.program.pid, MENU_TITLE, 20)
        check(self.menu, "the menu window did not appear")
        self.placed(self.menu, MENU_PLACE, "menu")
        check(self.x.has_icon(self.menu), "the menu window has no icon")
        check(os.path.isdir(self.own), "the player's own data folder was not created")

    def traffic_light_changes(self):
        frames = light_pictures(self.x, self.menu)
        check(len(frames) >= 3,
              f"the traffic light showed {len(frames)} different pictures, not 3")

    def start_game(self, difficulty):
        choose_and_start(self.x, self.menu, difficulty)
        self.window = self.x.wait_window(self.program.pid, GAME_TITLE)
        check(self.window, f"ŠTART at difficulty {difficulty} opened no game window")
        check(self.x.has_icon(self.window), "the game window has no icon")
        self.placed(self.window, GAME_PLACE, "game window")

    def cars_in_lanes(self, difficulty):
        expected = set(range(LANES_BY_DIFFICULTY[difficulty]))
        seen = lanes_seen(self.game_shot, self.road, expected, 30)
        check(seen <= expected,
              f"difficulty {difficulty}: cars in lanes {sorted(seen - expected)}, "
              f"only lanes {sorted(expected)} may have cars")
        check(seen == expected,
              f"difficulty {difficulty}: cars seen in lanes {sorted(seen)} within 30 s, "
              f"expected {sorted(expected)}")

    def close_game_window(self):
        # With a window manager, a click on its frame's close button.
        if self.managed:
            self.x.click_close_button(self.window)
        else:
            self.x.close_window(self.window)
        check(self.x.wait_gone(self.window, self.program.pid),
              "the game window did not close")
        check(self.menu in self.x.windows(self.program.pid),
              "the menu is not there after the game window closed")

    def arrow_moves_one_step(self):
        before = player_corner(self.game_shot())
        check(before, "no yellow square in the game window")
        # The square's start is known, so this ties the screen to positions.
        self.offset = (before[0] - PLAYER_START[0], before[1] - PLAYER_START[1])
        self.x.keys(self.window, "Up")
        after = player_corner(self.game_shot())
        check(after == (before[0], before[1] - STEP),
              f"Up moved the square from {before} to {after}, not one step of {STEP}")
        self.x.keys(self.window, "Left")
        moved = player_corner(self.game_shot())
        check(moved == (after[0] - STEP, after[1]),
              f"Left moved the square from {after} to {moved}, not one step of {STEP}")

    def saving_writes_what_is_on_screen(self):
        before = self.game_shot()
        self.x.keys(self.window, "s")
        after = self.game_shot()
        path = os.path.join(self.own, SAVE_FILE)
        check(os.path.isfile(path), "S wrote no saved game into the player's own folder")
        check(not os.listdir(self.start_folder),
              "something was written into the folder the program was started from")
        with open(path, "rb") as saved:
            difficulty, x, y, lanes = decode_saved_game(saved.read())
        check(difficulty == 0, f"the saved difficulty is {difficulty}, not 0")
        corner = player_corner(after)
        on_screen = (corner[0] - self.offset[0], corner[1] - self.offset[1])
        check((x, y) == on_screen,
              f"the saved square is at {(x, y)}, the screen shows it at {on_screen}")
        for lane, cars in enumerate(lanes):
            for colour, position, speed in cars:
                check(0 <= colour <= 0xFFFFFF and speed > 0,
                      f"lane {lane}: saved car {colour:#08x} at {position} with speed "
                      f"{speed} is not a car of the game")
                if 10 <= position <= IMAGE_WIDTH - 90:
                    check(colour_in_lane(before, colour, lane) or
                          colour_in_lane(after, colour, lane),
                          f"lane {lane}: the saved car {colour:#08x} at {position} "
                          f"is not on the screen")

    def broken_saved_game_is_reported(self):
        with open(os.path.join(self.own, SAVE_FILE), "wb") as saved:
            saved.write(b"\x01\x00\x00")
        known = set(self.x.windows(self.program.pid))
        self.x.keys(self.window, "n")
        report = error_report(self.x, self.program.pid, known, 10,
                              "N with a broken saved game showed no error report")
        self.box_over(report, self.window, "error report")
        # Its default button goes on with the program.
        answer(self.x, report, self.program.pid, "error report")
        self.alive()
        check(self.window in self.x.windows(self.program.pid),
              "the game window closed after the error report")
        first = self.game_shot().region(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT)
        time.sleep(0.5)
        check(self.game_shot().region(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT) != first,
              "the game stopped after the error report")
        self.focus_comes_back(self.window, "error report")
        self.press_up_moves("after the error report")

    def hand_written_game_loads(self):
        red, position, lane = 0x0000FF, 200, 2
        x, y = 60.0, 450.0
        lanes = [[] for _ in range(LANES_BY_DIFFICULTY[1])]
        lanes[lane].append((red, position, 1))
        self.write_saved_game(1, x, y, lanes)
        self.x.keys(self.window, "n")
        shot = self.game_shot()
        corner = player_corner(shot)
        expected = (x + self.offset[0], y + self.offset[1])
        check(corner == expected,
              f"after N the square shows at {corner}, the file puts it at {expected}")
        car = colour_in_lane(shot, red, lane)
        # The car drives one pixel a tick from where the file puts it.
        check(car and position <= car[0] <= position + 60,
              f"after N the red car of lane {lane} shows at {car}, "
              f"the file puts it at {position}")

    def reaching_the_top_ends_the_game(self):
        empty = [[] for _ in range(LANES_BY_DIFFICULTY[1])]
        # The square's top already past the top edge: won at the next tick.
        self.write_saved_game(1, 100.0, SIDE - 10.0, empty)
        self.x.keys(self.window, "n")
        box = self.x.wait_window(self.program.pid, END_TITLE)
        check(box, "reaching the top showed no Koniec hry box")
        self.box_over(box, self.window, "Koniec hry box")
        answer(self.x, box, self.program.pid, "Koniec hry box")
        self.alive()
        self.focus_comes_back(self.window, "Koniec hry box")
        # The game stands still now; N with no click goes on from a saved game.
        x, y = 100.0, 450.0
        self.write_saved_game(1, x, y, empty)
        self.x.press("n")
        corner = player_corner(self.game_shot())
        expected = (x + self.offset[0], y + self.offset[1])
        check(corner == expected,
              f"N after the Koniec hry box put the square at {corner}, not {expected}")
        self.press_up_moves("after the Koniec hry box")

    def rules_show_their_first_line(self):
        self.x.click(self.menu, *RULES_BUTTON)
        rules = self.x.wait_window(self.program.pid, RULES_TITLE)
        check(rules, "Pravidlá hry opened no rules window")
        check(self.x.has_icon(rules), "the rules window has no icon")
        self.placed(rules, RULES_PLACE, "rules window")
        shot = self.x.grab(rules)
        # The first line is a row of solid blocks: near the top, a row of
        # pixels mostly dark, which no line of short words gives.
        darkest = max(sum(1 for x in range(shot.width) if sum(shot.rgb(x, y)) < 200)
                      for y in range(2, 40))
        check(darkest > shot.width // 3, "the first line of the rules is not visible")
        # With a window manager, its key for closing the window in front.
        if self.managed:
            self.x.keys(rules, "alt+F4")
        else:
            self.x.close_window(rules)
        check(self.x.wait_gone(rules, self.program.pid), "the rules window did not close")

    def closing_the_menu_ends_the_program(self):
        # With a window manager, asked of it as a task bar does.
        if self.managed:
            self.x.run("wmctrl", "-i", "-c", hex(self.menu))
        else:
            self.x.close_window(self.menu)
        status = wait_end(self.program, 15)
        check(status == 0, f"the program ended with exit status {status}")


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("build")
    parser.add_argument("--window-manager")
    parser.add_argument("--screen", type=screen_size, default=(SCREEN_WIDTH, SCREEN_HEIGHT))
    arguments = parser.parse_args()
    game = Game(os.path.abspath(arguments.build), arguments.window_manager, arguments.screen)
    # The player's own rules come before the installed ones; a first line of
    # solid blocks is easy to see on the screen.
    os.makedirs(game.own)
    with open(os.path.join(game.own, "pravidla.txt"), "w", encoding="utf-8") as rules:
        rules.write("█" * 40 + "\n" + "".join(f"riadok {n}\n" for n in range(80)))
    steps = [
        ("the menu appears", game.menu_appears),
        ("the traffic light changes", game.traffic_light_changes),
    ]
    for difficulty in (2, 1, 0):
        steps += [
            (f"ŠTART at difficulty {difficulty}", lambda d=difficulty: game.start_game(d)),
            (f"cars in {LANES_BY_DIFFICULTY[difficulty]} lanes",
             lambda d=difficulty: game.cars_in_lanes(d)),
        ]
        if difficulty:
            steps.append(("closing the game window", game.close_game_window))
    steps += [
        ("an arrow moves the square one step", game.arrow_moves_one_step),
        ("S saves what is on the screen", game.saving_writes_what_is_on_screen),
        ("a broken saved game is reported", game.broken_saved_game_is_reported),
        ("a hand-written saved game loads", game.hand_written_game_loads),
        ("reaching the top ends the game", game.reaching_the_top_ends_the_game),
        ("closing the game window", game.close_game_window),
        ("the rules show their first line", game.rules_show_their_first_line),
        ("closing the menu ends the program", game.closing_the_menu_ends_the_program),
    ]
    # One picture a run, so that the runs under a window manager keep theirs.
    run = "".join(f"-{part}" for part in (arguments.window_manager,) if part)
    if arguments.screen != (SCREEN_WIDTH, SCREEN_HEIGHT):
        run += "-{}x{}".format(*arguments.screen)
    failure = os.path.abspath(f"e2e-failure{run}.png")
    try:
        game.start()
        return run_steps(steps, game.x, failure, between=game.alive)
    finally:
        game.finish()


if __name__ == "__main__":
    sys.exit(main())
