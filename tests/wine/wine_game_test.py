#!/usr/bin/env python3
"""Plays the Windows program under wine with real key presses and clicks on a
private X display, in a fresh wine prefix, from a prepared game folder whose
path has Slovak letters; and checks that its saved games and the Linux
program's load in each other. Judges by the screen's pixels, the windows'
titles, the saved bytes and the error report's text, which Ctrl+C copies.

Both programs, wine and its server run as an unprivileged user: run as root,
wine's server opens files with root's rights and a read-only folder stops
nothing. Started as root, the test makes that user (USER) if it is missing;
started by anyone else, it runs them as its own user.

Usage: wine_game_test.py --program EXE --runtime FOLDER --data FOLDER
                         --linux-program PROGRAM
On a failure it says which check failed and keeps a picture of the screen at
that moment in the folder it was started from (wine-failure.png)."""

import argparse
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from game_facts import (  # noqa: E402
    DATA_FILES, LANES_BY_DIFFICULTY, MENU_PLACE, PLAYER_START, SAVE_FILE, START_BUTTON, STEP,
    decode_saved_game, encode_saved_game)
from game_screen import (  # noqa: E402
    END_TITLE, GAME_TITLE, MENU_TITLE, answer, choose_and_start, close_until, error_report,
    lanes_seen, light_pictures, player_corner, read_bmp, wheel_line)
from steps import CheckFailed, check, run_steps  # noqa: E402
from wine_prefix import WinePrefix  # noqa: E402
from xsession import XSession  # noqa: E402

# Windows places a window by its frame: the client area opens below the
# stored point by the title bar and beside it by the border.
TITLE_BAR = range(15, 41)
BORDER = range(0, 9)
# The report of a missing road picture, as both programs word it.
MISSING_ROAD = "Súbor „draha.bmp“ sa nedá prečítať: taký súbor neexistuje."
# The report of S in a folder the player may not write to.
READ_ONLY_SAVE = ("Hru sa nedá uložiť do súboru „ulozenahra.dat“: chýba oprávnenie zapisovať "
                  "doň alebo do jeho priečinka. Predtým uložená hra zostala, ako bola.")
# Who runs the programs when the test is started as root.
USER = "krelvina-test"


def folder_arguments(usage, *more):
    """The command line's --program, --runtime and --data, which
    prepare_folder takes, and the more options named, all required."""
    parser = argparse.ArgumentParser(usage=usage)
    for name in ("--program", "--runtime", "--data", *more):
        parser.add_argument(name, required=True)
    return parser.parse_args()


def prepare_folder(arguments, folder, with_program):
    """A game folder: the data files and, with_program, the Windows program
    and what it loads."""
    os.makedirs(folder)
    for name in DATA_FILES:
        shutil.copy(os.path.join(arguments.data, name), folder)
    if with_program:
        shutil.copy(arguments.program, folder)
        shutil.copytree(arguments.runtime, folder, dirs_exist_ok=True)


class Unprivileged:
    """The user the programs run as: USER, made if missing, when the test
    runs as root; otherwise the test's own user, with nothing to change."""

    def __init__(self):
        self.root = os.geteuid() == 0
        if self.root:
            try:
                pwd.getpwnam(USER)
            except KeyError:
                subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                                "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                                USER], check=True)
            entry = pwd.getpwnam(USER)
            self.uid, self.gid = entry.pw_uid, entry.pw_gid
            self.name = USER
            # setpriv keeps the process id, by which the program's windows
            # are found, and drops root's capabilities with its user id.
            self.launcher = ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}",
                             "--clear-groups", "--"]
        else:
            self.uid, self.gid = os.geteuid(), os.getegid()
            self.name = pwd.getpwuid(self.uid).pw_name
            self.launcher = []

    def command(self, command):
        """The command run as the user."""
        return self.launcher + command

    def env(self, env, home):
        """env for the user, with a home of its own; root's session folders
        are not the user's."""
        env = dict(env, HOME=home, USER=self.name, LOGNAME=self.name)
        env.pop("XDG_RUNTIME_DIR", None)
        return env

    def own(self, path):
        """Gives path and everything in it to the user."""
        if not self.root:
            return
        os.chown(path, self.uid, self.gid)
        for folder, folders, files in os.walk(path):
            for name in folders + files:
                os.chown(os.path.join(folder, name), self.uid, self.gid, follow_symlinks=False)


class Player:
    """One running program on the shared display, started in its folder."""

    def __init__(self, x, command, folder, env):
        self.x = x
        self.folder = folder
        self.process = subprocess.Popen(command, cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.menu = self.window = None
        self.offset = None

    def windows(self, title=None):
        return self.x.windows(self.process.pid, title)

    def wait_window(self, title, seconds=20.0):
        return self.x.wait_window(self.process.pid, title, seconds)

    def alive(self):
        check(self.process.poll() is None,
              f"the program ended (exit status {self.process.returncode})")

    def game_shot(self):
        return self.x.grab(self.window)

    def wait_menu(self):
        self.menu = self.wait_window(MENU_TITLE, 60)
        check(self.menu, "the menu window did not appear")

    def start_game(self, difficulty):
        choose_and_start(self.x, self.menu, difficulty)
        self.window = self.wait_window(GAME_TITLE)
        check(self.window, f"ŠTART at difficulty {difficulty} opened no game window")
        corner = player_corner(self.game_shot())
        check(corner, "no yellow square in the game window")
        self.offset = (corner[0] - PLAYER_START[0], corner[1] - PLAYER_START[1])

    def square(self):
        """Where the square is in the game's own coordinates."""
        corner = player_corner(self.game_shot())
        check(corner, "no yellow square in the game window")
        return (corner[0] - self.offset[0], corner[1] - self.offset[1])

    def saved(self):
        path = os.path.join(self.folder, SAVE_FILE)
        check(os.path.isfile(path), f"no saved game in {self.folder}")
        with open(path, "rb") as saved:
            return saved.read()

    def load(self, data):
        """Puts the bytes in the game folder and loads them with N."""
        path = os.path.join(self.folder, SAVE_FILE)
        with open(path, "wb") as saved:
            saved.write(data)
        # The folder's owner, who runs the program, saves over it later.
        folder = os.stat(self.folder)
        if os.geteuid() == 0:
            os.chown(path, folder.st_uid, folder.st_gid)
        # A click gives the window the focus back from another program's
        # window, as a player would; wine does not take it from the X server
        # alone.
        self.x.click(self.window, 5, 5)
        self.x.keys(self.window, "n")

    def report_text(self, known):
        """The text of an error report that opened since the windows known:
        on Windows, Ctrl+C copies a message box's text to the clipboard; Qt's
        box on Linux copies nothing, and its text is empty here. The
        clipboard is emptied first: another program's text, which wine keeps
        after that program ends, is never taken for this report's."""
        report = error_report(self.x, self.process.pid, known, 15, "no error report appeared")
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=self.x.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        self.x.keys(report, "ctrl+c")
        time.sleep(0.5)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.x.env,
                                capture_output=True, timeout=10).stdout.decode("utf-8")
        # Its default button goes on with the program.
        answer(self.x, report, self.process.pid, "error report")
        return copied.replace("\r\n", "\n")

    def close(self):
        """Closes the game window, if open, then the menu; the exit status."""
        if self.window:
            self.x.close_window(self.window)
            check(self.x.wait_gone(self.window, self.process.pid),
                  "the game window did not close")
            self.window = None
        check(close_until(self.x, self.menu, lambda: self.process.poll() is not None, 30),
              "closing the menu did not end the program")
        return self.process.wait()

    def hit_by_a_car(self):
        """Loads a game at Ťažká with a car driving across the square's place
        and returns the Koniec hry box that ends it."""
        lane, x = 3, 200.0
        lanes = [[] for _ in range(LANES_BY_DIFFICULTY[2])]
        lanes[lane].append((0x0000FF, int(x) - 20, 1))
        self.load(encode_saved_game(2, x, float(wheel_line(lane)), lanes))
        box = self.wait_window(END_TITLE, 30)
        check(box, "a car on the square showed no Koniec hry box")
        return box

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WineGame:
    def __init__(self, arguments):
        self.arguments = arguments
        self.user = Unprivileged()
        self.root = tempfile.mkdtemp(prefix="krelvina-wine-")
        home = os.path.join(self.root, "home")
        os.makedirs(home)
        self.user.own(self.root)
        # Slovak letters in the path: names must reach Windows as they are.
        self.folder = os.path.join(self.root, "Hry", "Krelvina Ťažká")
        self.linux_folder = os.path.join(self.root, "linux")
        self.prepare_folder(self.folder, with_program=True)
        self.prepare_folder(self.linux_folder, with_program=False)
        # The Linux program where the user surely reaches it.
        self.linux_program = os.path.join(self.root, "linux-program", "krelvina")
        os.makedirs(os.path.dirname(self.linux_program))
        shutil.copy(arguments.linux_program, self.linux_program)
        self.user.own(os.path.dirname(self.linux_program))
        self.road = read_bmp(os.path.join(arguments.data, "draha.bmp"))
        self.x = XSession()
        self.prefix = WinePrefix(os.path.join(self.root, "wine"), self.user.env(self.x.env, home),
                                 self.user.launcher)
        self.env = self.prefix.env
        self.linux_env = dict(self.user.env(self.x.env, home), QT_QPA_PLATFORM="xcb")
        self.windows = self.linux = None

    def prepare_folder(self, folder, with_program):
        prepare_folder(self.arguments, folder, with_program)
        # The folder's topmost new parent under the test's root, so that the
        # user may also reach and write what lies between.
        self.user.own(os.path.join(self.root, os.path.relpath(folder, self.root).split(os.sep)[0]))

    def start_windows(self, folder=None):
        folder = folder or self.folder
        return Player(self.x, self.user.command(["wine", os.path.join(folder, "krelvina.exe")]),
                      folder, self.env)

    def start_linux(self, folder=None):
        return Player(self.x, self.user.command([self.linux_program]),
                      folder or self.linux_folder, self.linux_env)

    def finish(self):
        for player in (self.windows, self.linux):
            if player:
                player.kill()
        self.prefix.end_server()
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)

    # The checks, in the order a player meets them.

    def new_prefix(self):
        self.prefix.boot()

    def version_reaches_the_caller(self):
        """--version and --help answer on the output the program was started
        with, though it is a windowed program."""
        program = os.path.join(self.folder, "krelvina.exe")
        for option, expected in (("--version", "krelvina 1.0.0\n"), ("--help", "--version")):
            answer = subprocess.run(self.user.command(["wine", program, option]), env=self.env,
                                    cwd=self.folder,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            text = answer.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
            if answer.returncode != 0 or expected not in text:
                raise CheckFailed(f"{option} answered {text!r} with status {answer.returncode}")

    def menu_appears_where_windows_puts_it(self):
        self.windows = self.start_windows()
        self.windows.wait_menu()
        client = self.x.geometry(self.windows.menu)
        w = self.windows
        check(client[2:] == MENU_PLACE[2:4],
              f"the menu is {client[2]}x{client[3]}, not {MENU_PLACE[2]}x{MENU_PLACE[3]}")
        below = (client[0] - MENU_PLACE[0], client[1] - MENU_PLACE[1])
        check(below[0] in BORDER and below[1] in TITLE_BAR,
              f"the menu's client area opened at {client[:2]}: Windows puts the frame at "
              f"the stored {MENU_PLACE[:2]}, so it lies a border and a title bar below it")
        self.windows_title = self.title_as_on_linux(w, "Windows")

    def title_as_on_linux(self, player, name):
        """The title KRELVINA's red letters cover the same box as the Linux
        program's: the fonts the windows name are the ones in use."""
        shot = self.x.grab(player.menu)
        red = [(x, y) for y in range(0, 60) for x in range(shot.width)
               if shot.rgb(x, y) == (255, 0, 0)]
        check(red, f"no red title in the {name} menu")
        xs, ys = [x for x, _ in red], [y for _, y in red]
        return (min(xs), min(ys), max(xs), max(ys))

    def traffic_light_changes(self):
        frames = light_pictures(self.x, self.windows.menu)
        check(len(frames) >= 3,
              f"the traffic light showed {len(frames)} different pictures, not 3")

    def hard_game_shows_road_and_cars(self):
        self.windows.start_game(2)
        expected = set(range(LANES_BY_DIFFICULTY[2]))
        seen = lanes_seen(self.windows.game_shot, self.road, expected, 40)
        check(seen == expected,
              f"cars seen in lanes {sorted(seen)} within 40 s, not {sorted(expected)}")

    def up_moves_one_step(self):
        w = self.windows
        before = w.square()
        w.x.keys(w.window, "Up")
        after = w.square()
        check(after == (before[0], before[1] - STEP),
              f"Up moved the square from {before} to {after}, not one step of {STEP}")

    def s_writes_the_saved_game(self):
        w = self.windows
        w.x.keys(w.window, "s")
        shown = w.square()
        difficulty, x, y, lanes = decode_saved_game(w.saved())
        check(difficulty == 2, f"the saved difficulty is {difficulty}, not 2")
        check((x, y) == shown, f"the saved square is at {(x, y)}, the screen shows {shown}")
        check(len(lanes) == LANES_BY_DIFFICULTY[2], f"{len(lanes)} lanes saved, not 8")
        self.windows_save = w.saved()

    def windows_save_loads_in_linux(self):
        self.linux = self.start_linux()
        linux = self.linux
        linux.wait_menu()
        title = self.title_as_on_linux(linux, "Linux")
        check(all(abs(a - b) <= 2 for a, b in zip(title, self.windows_title)),
              f"the title covers {self.windows_title} in the Windows menu and {title} "
              f"in the Linux menu: not the same font")
        linux.start_game(2)
        linux.load(self.windows_save)
        _, x, y, _ = decode_saved_game(self.windows_save)
        check(linux.square() == (x, y),
              f"the Linux program put the Windows save's square at {linux.square()}, "
              f"not at {(x, y)}")

    def linux_save_loads_in_windows(self):
        linux = self.linux
        linux.x.keys(linux.window, "Left", "Left", "s")
        linux_save = linux.saved()
        _, x, y, _ = decode_saved_game(linux_save)
        check(linux.close() == 0, "the Linux program did not end with status 0")
        self.linux = None
        w = self.windows
        w.load(linux_save)
        check(w.square() == (x, y),
              f"the Windows program put the Linux save's square at {w.square()}, "
              f"not at {(x, y)}")

    def a_car_hit_ends_the_game(self):
        w = self.windows
        answer(w.x, w.hit_by_a_car(), w.process.pid, "Koniec hry box")

    def missing_road_is_reported_as_on_linux(self):
        texts = {}
        for name, start in (("Windows", self.start_windows), ("Linux", self.start_linux)):
            folder = os.path.join(self.root, f"bez-cesty-{name}")
            self.prepare_folder(folder, with_program=name == "Windows")
            os.remove(os.path.join(folder, "draha.bmp"))
            player = start(folder)
            try:
                player.wait_menu()
                known = set(player.windows())
                player.x.click(player.menu, *START_BUTTON)
                texts[name] = player.report_text(known)
                player.alive()
                check(player.close() == 0,
                      f"the {name} program did not end with status 0")
            finally:
                player.kill()
        # Both programs word it with the game's own texts; only the Windows
        # box gives its text away.
        check(MISSING_ROAD in texts["Windows"],
              f"the Windows report says {texts['Windows']!r}")

    def read_only_folder_keeps_the_old_save(self):
        """S in a folder the player may not write to is reported by both
        programs, in the game's words by the Windows one, and the folder keeps
        the earlier save and nothing else."""
        old = encode_saved_game(0, 100.0, 500.0, [[(0xFF0000, 40, 2)], [], []])
        texts = {}
        for name, start in (("Windows", self.start_windows), ("Linux", self.start_linux)):
            folder = os.path.join(self.root, f"len-na-citanie-{name}")
            self.prepare_folder(folder, with_program=name == "Windows")
            with open(os.path.join(folder, SAVE_FILE), "wb") as saved:
                saved.write(old)
            self.user.own(folder)
            before = sorted(os.listdir(folder))
            os.chmod(folder, 0o555)
            player = start(folder)
            try:
                player.wait_menu()
                player.start_game(0)
                known = set(player.windows())
                player.x.keys(player.window, "s")
                texts[name] = player.report_text(known)
                player.alive()
                check(player.saved() == old,
                      f"the {name} program changed the earlier save")
                after = sorted(os.listdir(folder))
                check(after == before,
                      f"the {name} program left {sorted(set(after) - set(before))} "
                      f"in the read-only folder")
                check(player.close() == 0,
                      f"the {name} program did not end with status 0")
            finally:
                player.kill()
                os.chmod(folder, 0o755)
        check(READ_ONLY_SAVE in texts["Windows"],
              f"the Windows report says {texts['Windows']!r}")

    def closing_the_menu_ends_the_program(self):
        status = self.windows.close()
        check(status == 0, f"the program ended with exit status {status}")


def main():
    game = WineGame(folder_arguments(__doc__, "--linux-program"))
    steps = [
        ("a fresh wine prefix", game.new_prefix),
        ("--version and --help reach the caller", game.version_reaches_the_caller),
        ("the menu appears where Windows puts it", game.menu_appears_where_windows_puts_it),
        ("the traffic light changes", game.traffic_light_changes),
        ("Ťažká shows the road and cars in 8 lanes", game.hard_game_shows_road_and_cars),
        ("Up moves the square one step", game.up_moves_one_step),
        ("S writes the saved game", game.s_writes_the_saved_game),
        ("the Windows save loads in the Linux program", game.windows_save_loads_in_linux),
        ("the Linux save loads in the Windows program", game.linux_save_loads_in_windows),
        ("a car hit ends the game", game.a_car_hit_ends_the_game),
        ("a missing road picture is reported as on Linux",
         game.missing_road_is_reported_as_on_linux),
        ("S in a read-only folder is reported and keeps the earlier save",
         game.read_only_folder_keeps_the_old_save),
        ("closing the menu ends the program", game.closing_the_menu_ends_the_program),
    ]
    failure = os.path.abspath("wine-failure.png")
    try:
        return run_steps(steps, game.x, failure)
    finally:
        game.finish()


if __name__ == "__main__":
    sys.exit(main())
