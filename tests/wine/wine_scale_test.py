#!/usr/bin/env python3
"""The Windows program under wine at every display scale a Windows laptop
offers, 125 %, 150 % and 200 % (LogPixels 120, 144 and 192), on screens of
1366x768, 1920x1080 and 2560x1440 with a taskbar along the bottom: the menu,
the rules window and the game window each stand whole on the work area; the
program draws at a whole number of screen pixels per pixel, the largest that
lets the game window fit; at one screen pixel per pixel the menu and the
rules window are exactly what they are at 100 %; the game's picture is a
block of whole screen pixels for each of its pixels; and the game still
reads its own 500x600 picture: a step, a save and a car hit come out as
they do at 100 %.

One wine prefix per screen, booted on that screen (a prefix keeps the
screen it was booted on); the scale is set in it before each start. A
picture of the screen with the three windows open is kept for each case.

Usage: wine_scale_test.py --program EXE --runtime FOLDER --data FOLDER --shots FOLDER
On a failure it says which check failed and keeps a picture of the screen at
that moment (wine-scale-failure.png in the folder it was started from)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from game_facts import (  # noqa: E402
    GAME_IMAGE, GAME_PLACE, LIGHT, MENU_PLACE, RULES_BUTTON, RULES_PLACE, SAVE_FILE, STEP,
    decode_saved_game)
from game_screen import RULES_TITLE, answer  # noqa: E402
from steps import check, run_steps, wait_for  # noqa: E402
from wine_game_test import (  # noqa: E402
    BORDER, TITLE_BAR, Player, folder_arguments, prepare_folder)
from wine_prefix import WinePrefix  # noqa: E402
from xsession import Picture, XSession  # noqa: E402

SCREENS = ((1366, 768), (1920, 1080), (2560, 1440))
# LogPixels of 125 %, 150 % and 200 %; 100 % is the measure of the others.
SCALES = (120, 144, 192)
UNSCALED = 96
# Windows' taskbar: 40 pixels high at 100 %, growing with the scale.
TASKBAR = 40
# The darkest a channel of the windows' backgrounds and frames gets: below
# it, in all three, is text.
INK = 96
# Lighter than that, but not the windows' grey or white: a letter's faint edge.
FAINT = 192
# What most of each window shows once it has painted itself: the menu's
# green and the rules' white page.
MENU_GREEN, PAGE_WHITE = (128, 255, 128), (255, 255, 255)
PAINTED = 0.4


def taskbar(dpi):
    return TASKBAR * dpi // UNSCALED


class ScaledX:
    """The X session as the game's own coordinates see it, at a whole number
    of screen pixels per pixel: clicks land in the middle of the pixel they
    name, and a window's picture has one pixel for each block of the screen."""

    def __init__(self, x, scale):
        self.x, self.scale = x, scale

    def __getattr__(self, name):
        return getattr(self.x, name)

    def click(self, window, x, y):
        half = self.scale // 2
        self.x.click(window, x * self.scale + half, y * self.scale + half)

    def grab(self, window=None):
        return unscaled(self.x.grab(window), self.scale)


def unscaled(shot, scale):
    """The picture with one pixel for each block of scale x scale pixels,
    taken from the block's top-left corner."""
    if scale == 1:
        return shot
    width, height = shot.width // scale, shot.height // scale
    rows = []
    for y in range(height):
        row = shot.region(0, y * scale, shot.width, 1)
        rows.append(b"".join(row[3 * x * scale:3 * x * scale + 3] for x in range(width)))
    return Picture(b"P6 %d %d 255\n" % (width, height) + b"".join(rows))


def first_unlike_block(shot, scale, width, height):
    """The first pixel, in the picture's own coordinates, whose block of the
    screen is not all one colour; None when every block is."""
    for y in range(height):
        top = shot.region(0, y * scale, width * scale, 1)
        whole = b"".join(top[3 * x * scale:3 * x * scale + 3] * scale for x in range(width))
        for row in range(scale):
            if shot.region(0, y * scale + row, width * scale, 1) != whole:
                line = shot.region(0, y * scale + row, width * scale, 1)
                x = next(x for x in range(width * scale) if line[3 * x:3 * x + 3]
                         != whole[3 * x:3 * x + 3])
                return (x // scale, y)
    return None


def ink(shot, scale, skipped=None):
    """The rows and the columns, in the window's own pixels, that hold text,
    leaving out a rectangle: those with dark text, and those with any."""
    dark, faint = (set(), set()), (set(), set())
    for y in range(shot.height):
        line = shot.region(0, y, shot.width, 1)
        for x in range(shot.width):
            darkest = max(line[3 * x:3 * x + 3])
            if darkest >= FAINT:
                continue
            column, row = x // scale, y // scale
            if skipped and (skipped[0] <= column < skipped[0] + skipped[2]
                            and skipped[1] <= row < skipped[1] + skipped[3]):
                continue
            for found in (dark, faint) if darkest < INK else (faint,):
                found[0].add(row)
                found[1].add(column)
    return dark, faint


def widened(values):
    return {value + step for value in values for step in (-1, 0, 1)}


class Case:
    """One start of the program at one scale on one screen."""

    def __init__(self, test, dpi):
        self.test, self.dpi = test, dpi
        self.x = test.x
        self.width, self.height = test.screen
        self.work_area = (0, 0, self.width, self.height - taskbar(dpi))
        self.player = self.rules = None
        self.scale = None
        self.margins = None

    def start(self):
        self.test.set_scale(self.dpi, self.work_area)
        # The scale is known once the menu is seen; until then clicks and
        # pictures are the screen's own.
        self.player = Player(self.x, ["wine", self.test.program], self.test.folder, self.test.env)
        self.player.wait_menu()
        menu = self.x.geometry(self.player.menu)
        self.scale = menu[2] // MENU_PLACE[2]
        check(self.scale >= 1 and menu[2:] == (MENU_PLACE[2] * self.scale,
                                               MENU_PLACE[3] * self.scale),
              f"the menu is {menu[2]}x{menu[3]} screen pixels: not a whole number of "
              f"them for each of its {MENU_PLACE[2]}x{MENU_PLACE[3]}")
        self.player.x = ScaledX(self.x, self.scale)
        # Windows puts the frame's corner at the stored place: the client
        # area lies a border and a title bar, both scaled, beside and below.
        border = menu[0] - MENU_PLACE[0] * self.scale
        title = menu[1] - MENU_PLACE[1] * self.scale
        ratio = self.dpi / UNSCALED
        check(border in range(int(BORDER.stop * ratio))
              and title in range(TITLE_BAR.start, int(TITLE_BAR.stop * ratio)),
              f"the menu's client area opened {border}, {title} from its stored place")
        self.margins = (border, title)
        self.within_work_area("the menu", self.player.menu)

    def frame(self, window):
        left, top, width, height = self.x.geometry(window)
        border, title = self.margins
        return (left - border, top - title, width + 2 * border, height + title + border)

    def within_work_area(self, name, window):
        left, top, width, height = self.frame(window)
        area = self.work_area
        check(area[0] <= left and left + width <= area[0] + area[2] and area[1] <= top
              and top + height <= area[1] + area[3],
              f"{name}'s frame at {left},{top} {width}x{height} leaves the work area "
              f"{area[2]}x{area[3]}")

    def scale_is_the_largest_that_fits(self):
        """A whole number of screen pixels per pixel, not more than the
        screen's scale, and one more would not let the game window fit."""
        screen_scale = self.dpi // UNSCALED
        check(self.scale <= screen_scale,
              f"{self.scale} screen pixels per pixel, more than the screen's scale")
        if self.scale < screen_scale:
            border, title = self.margins
            larger = self.scale + 1
            height = GAME_PLACE[3] * larger + title + border
            width = GAME_PLACE[2] * larger + 2 * border
            check(height > self.work_area[3] or width > self.work_area[2],
                  f"drawn at {self.scale} screen pixels per pixel, though the game "
                  f"window would fit at {larger} ({width}x{height})")

    def painted(self, name, window, colour):
        """The window's picture once it has painted itself: a window is
        found as soon as it is shown, and on a loaded machine it may show
        what lay beneath it for a while."""
        deadline = time.monotonic() + 20
        while True:
            shot = self.x.grab(window)
            share = shot.pixels.count(bytes(colour)) * 3 / len(shot.pixels)
            if share >= PAINTED:
                return shot
            check(time.monotonic() < deadline,
                  f"{name} is {share:.0%} {colour}, not at least {PAINTED:.0%}")
            time.sleep(0.2)

    def menu_as_at_100(self):
        """Every caption fits its control as it does at 100 %: the menu's text
        stands where it does there, but for the traffic light, which
        changes."""
        shot = self.painted("the menu", self.player.menu, MENU_GREEN)
        self.captions_as_at_100("the menu", shot, self.test.reference["menu"], LIGHT)

    def captions_as_at_100(self, name, shot, reference, skipped=None):
        """The rows and columns the window's dark text takes are those it
        takes at 100 %, to a pixel: a caption drawn larger, wrapped
        otherwise or cut shows as text where there was none, or none where
        there was. Letters are smoothed otherwise at another scale: a thin
        stroke drawn faint at one is dark at the other."""
        seen, seen_faint = ink(shot, self.scale, skipped)
        expected, expected_faint = ink(reference, 1, skipped)
        for axis, along in enumerate(("row", "column")):
            extra = seen[axis] - widened(expected_faint[axis])
            missing = expected[axis] - widened(seen_faint[axis])
            check(not extra and not missing,
                  f"{name}'s text differs from 100 %: {along}s {sorted(extra)[:5]} have "
                  f"text only here, {sorted(missing)[:5]} only at 100 %")

    def rules_window(self):
        self.player.x.click(self.player.menu, *RULES_BUTTON)
        rules = self.player.wait_window(RULES_TITLE)
        check(rules, "Pravidlá hry opened no rules window")
        geometry = self.x.geometry(rules)
        check(geometry[2:] == (RULES_PLACE[2] * self.scale, RULES_PLACE[3] * self.scale),
              f"the rules window is {geometry[2]}x{geometry[3]} screen pixels")
        self.within_work_area("the rules window", rules)
        self.rules = rules
        shot = self.painted("the rules window", rules, PAGE_WHITE)
        if self.dpi == UNSCALED:
            self.test.reference["rules"] = shot
        else:
            self.captions_as_at_100("the rules window", shot, self.test.reference["rules"])

    def game_window(self):
        player = self.player
        player.start_game(2)
        self.within_work_area("the game window", player.window)
        geometry = self.x.geometry(player.window)
        check(geometry[2:] == (GAME_PLACE[2] * self.scale, GAME_PLACE[3] * self.scale),
              f"the game window is {geometry[2]}x{geometry[3]} screen pixels")

    def keep_screen(self, what):
        self.x.save_screen(os.path.join(self.test.shots_folder,
                                        f"{self.width}x{self.height}-{self.dpi}-{what}.png"))

    def picture_in_whole_blocks(self):
        shot = self.x.grab(self.player.window)
        unlike = first_unlike_block(shot, self.scale, GAME_IMAGE[2], GAME_IMAGE[3])
        check(unlike is None,
              f"the game's pixel {unlike} is not one colour on the screen: blurred")

    def game_reads_its_own_picture(self):
        """A step moves the square by one step of the picture, the saved
        game holds where the screen shows it, and a car on the square ends
        the game: all in the picture's 500x600 pixels."""
        player = self.player
        before = player.square()
        player.x.keys(player.window, "Up", "s")
        # On a loaded machine the window may show the step a while later.
        wait_for(lambda: player.square() != before, 10)
        after = player.square()
        check(after == (before[0], before[1] - STEP),
              f"Up moved the square from {before} to {after}")
        saved = os.path.join(player.folder, SAVE_FILE)
        wait_for(lambda: os.path.isfile(saved), 10)
        _, x, y, _ = decode_saved_game(player.saved())
        check((x, y) == after, f"the square is saved at {(x, y)}, shown at {after}")
        box = player.hit_by_a_car()
        self.within_work_area("the Koniec hry box", box)
        answer(self.x, box, player.process.pid, "Koniec hry box")

    def close_rules(self):
        self.x.close_window(self.rules)
        check(self.x.wait_gone(self.rules, self.player.process.pid),
              "the rules window did not close")

    def close(self):
        status = self.player.close()
        check(status == 0, f"the program ended with exit status {status}")


class ScaleTest:
    def __init__(self, arguments):
        self.arguments = arguments
        self.root = tempfile.mkdtemp(prefix="krelvina-wine-scale-")
        self.folder = os.path.join(self.root, "hra")
        prepare_folder(arguments, self.folder, with_program=True)
        self.program = os.path.join(self.folder, "krelvina.exe")
        self.shots_folder = arguments.shots
        os.makedirs(self.shots_folder, exist_ok=True)
        self.x = self.env = self.screen = self.holder = self.prefix = None
        self.reference = {}
        # Every start, so that what a failed one left running is ended.
        self.cases = []

    def save_screen(self, path):
        if self.x:
            self.x.save_screen(path)

    def new_screen(self, screen):
        """A fresh X display of the size and a fresh prefix booted on it."""
        self.end_screen()
        self.screen = screen
        self.x = XSession(*screen)
        # A client that stays connected: the server forgets the root
        # window's properties when its last client leaves.
        self.holder = subprocess.Popen(["xprop", "-root", "-spy", "_NET_WORKAREA"],
                                       env=self.x.env, stdout=subprocess.DEVNULL)
        self.prefix = WinePrefix(os.path.join(self.root, f"wine-{screen[0]}x{screen[1]}"),
                                 self.x.env)
        self.env = self.prefix.env
        self.prefix.boot()

    def set_scale(self, dpi, work_area):
        """The scale and the work area the next start sees. Wine reads the
        work area as its server starts, from what a desktop with a panel
        tells X; the scale as each program starts."""
        self.prefix.end_server()
        self.x.run("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                   ", ".join(str(value) for value in work_area))
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)

    def end_screen(self):
        for case in self.cases:
            if case.player:
                case.player.kill()
        self.cases = []
        if self.x:
            self.prefix.end_server()
            self.holder.kill()
            self.holder.wait()
            self.x.close()
            self.x = None

    def finish(self):
        self.end_screen()
        shutil.rmtree(self.root, ignore_errors=True)

    def unscaled_reference(self):
        """The menu and the rules window at 100 %, as they first appear."""
        case = Case(self, UNSCALED)
        self.cases.append(case)
        case.start()
        self.reference["menu"] = case.painted("the menu", case.player.menu, MENU_GREEN)
        case.rules_window()
        case.close_rules()
        check(case.player.close() == 0, "the program did not end with status 0")

    def run_case(self, dpi):
        case = Case(self, dpi)
        self.cases.append(case)
        case.start()
        case.scale_is_the_largest_that_fits()
        case.menu_as_at_100()
        case.rules_window()
        case.keep_screen("rules")
        # It stands over the menu's ŠTART; the game window holds the menu
        # until it closes.
        case.close_rules()
        case.game_window()
        case.keep_screen("game")
        case.picture_in_whole_blocks()
        case.game_reads_its_own_picture()
        case.close()


def main():
    test = ScaleTest(folder_arguments(__doc__, "--shots"))
    steps = []
    for screen in SCREENS:
        size = f"{screen[0]}x{screen[1]}"
        steps.append((f"a fresh prefix on a {size} screen",
                      lambda screen=screen: test.new_screen(screen)))
        if screen == SCREENS[0]:
            steps.append(("the menu and the rules window at 100 %", test.unscaled_reference))
        for dpi in SCALES:
            steps.append((f"{dpi * 100 // UNSCALED} % on {size}",
                          lambda dpi=dpi: test.run_case(dpi)))
    failure = os.path.abspath("wine-scale-failure.png")
    try:
        return run_steps(steps, test, failure)
    finally:
        test.finish()


if __name__ == "__main__":
    sys.exit(main())
