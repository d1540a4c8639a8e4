#!/usr/bin/env python3
"""Plays the installed game on a freshly made system, as root inside it:
scripts/clean-system copies this file there with tests/e2e/xsession.py,
tests/e2e/game_facts.py, tests/e2e/game_screen.py and tests/e2e/steps.py
beside it, whose step loop runs the checks.

Usage: clean_system.py PLAYER FAILURE_PNG
Starts the game as PLAYER from / on a private X display, opens a game from
the menu and saves it with S. Checks that the windows draw with the fonts
they name, that the saved game is in the player's data folder and that the
program changed nothing else on the system. On a failure it names the check
and keeps the screen of that moment in FAILURE_PNG."""

import os
import pwd
import subprocess
import sys
import tempfile

from game_facts import LANES_BY_DIFFICULTY, SAVE_FILE, TITLE, decode_saved_game
from game_screen import (GAME_TITLE, MENU_TITLE, choose_and_start, lanes_seen, player_corner,
                         read_bmp)
from steps import check, run_steps, wait_end, wait_for
from xsession import XSession

PROGRAM = "/usr/games/krelvina"
ROAD = "/usr/share/krelvina/draha.bmp"
# The menu's title is drawn in red.
RED = (255, 0, 0)
# What the windows ask for: the menu's title and the rest of their texts.
FONTS = [("DejaVu Serif:bold", "DejaVu Serif", "Bold"),
         ("Liberation Sans", "Liberation Sans", "Regular"),
         ("Liberation Sans:bold", "Liberation Sans", "Bold")]
HERE = os.path.dirname(os.path.abspath(__file__))
# Not looked at for changes: the kernel's views, the devices, the folder
# where the X server compiles keyboard maps while it runs, and this folder,
# which the player cannot write to and where the tools that drive the game
# keep their temporary files (import's in particular).
NOT_FILES = ("/proc", "/sys", "/dev", "/var/lib/xkb", HERE)
TOOLS_TEMP = os.path.join(HERE, "tmp")


def fc_match(pattern, config=None):
    env = dict(os.environ, FONTCONFIG_FILE=config) if config else None
    family, style, path = subprocess.run(
        ["fc-match", "-f", "%{family[0]}|%{style[0]}|%{file}", pattern], env=env,
        check=True, capture_output=True, text=True).stdout.split("|")
    return family, style, path


def mapped_fonts(pid):
    """The font files the process has open: the font library maps each face
    it draws with."""
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split(None, 5)[5].strip() for line in maps if len(line.split()) == 6}
    return {path for path in paths if path.startswith("/usr/share/fonts/")}


def listing():
    """Every file, folder and link on the system with what a write changes."""
    seen = {}
    for folder, folders, files in os.walk("/"):
        folders[:] = [name for name in folders
                      if os.path.join(folder, name) not in NOT_FILES]
        for name in folders + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            seen[path] = (info.st_mode, info.st_uid, info.st_gid, info.st_size,
                          info.st_mtime_ns, info.st_ctime_ns)
        info = os.lstat(folder)
        seen[folder] = (info.st_mode, info.st_uid, info.st_gid, info.st_size,
                        info.st_mtime_ns, info.st_ctime_ns)
    return seen


class Player:
    def __init__(self, name, x):
        account = pwd.getpwnam(name)
        self.uid, self.gid, self.home = account.pw_uid, account.pw_gid, account.pw_dir
        self.own = os.path.join(self.home, ".local/share/krelvina")
        # What a desktop session gives a program it starts.
        self.env = {"HOME": self.home, "USER": name, "LOGNAME": name,
                    "SHELL": account.pw_shell, "LANG": "C.UTF-8",
                    "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games",
                    "XDG_RUNTIME_DIR": f"/run/user/{self.uid}",
                    "DISPLAY": x.env["DISPLAY"]}

    def start(self, **extra):
        return subprocess.Popen(
            ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--init-groups",
             PROGRAM], cwd="/", env=dict(self.env, **extra))


class CleanSystem:
    def __init__(self, player_name):
        self.x = XSession()
        self.player = Player(player_name, self.x)
        self.road = read_bmp(ROAD)
        self.program = None
        self.menu = self.window = None
        self.fonts = {}
        self.before = None
        self.title = None

    def finish(self):
        self.stop()
        self.x.close()

    def stop(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()

    def fonts_resolve(self):
        for pattern, family, style in FONTS:
            found = fc_match(pattern)
            check(found[:2] == (family, style),
                  f"fc-match {pattern!r} gives {found[0]} {found[1]} ({found[2]}), "
                  f"not {family} {style}")
            self.fonts[pattern] = found[2]

    def nothing_written_yet(self):
        self.before = listing()

    def menu_appears(self):
        self.program = self.player.start()
        self.menu = self.x.wait_window(self.program.pid, MENU_TITLE, 30)
        check(self.menu, "the menu window did not appear")
        shot = self.x.grab(self.menu)
        self.title = shot.region(*TITLE)
        red = sum(1 for x in range(TITLE[0], TITLE[0] + TITLE[2])
                  for y in range(TITLE[1], TITLE[1] + TITLE[3]) if shot.rgb(x, y) == RED)
        check(red > 500, f"the menu's title has {red} red pixels: no title is drawn")

    def fonts_drawn(self):
        drawn = mapped_fonts(self.program.pid)
        for pattern, path in self.fonts.items():
            check(path in drawn, f"the menu does not draw with {path} ({pattern}); "
                                 f"it has open {sorted(drawn) or 'no font'}")
        print(f"     drawn with {', '.join(sorted(os.path.basename(p) for p in drawn))}")

    def game_starts(self):
        choose_and_start(self.x, self.menu, 0)
        self.window = self.x.wait_window(self.program.pid, GAME_TITLE, 15)
        check(self.window, "ŠTART opened no game window")
        shot = self.x.grab(self.window)
        check(player_corner(shot), "no yellow square in the game window")
        lanes = set(range(LANES_BY_DIFFICULTY[0]))
        seen = lanes_seen(lambda: self.x.grab(self.window), self.road, lanes, 30)
        check(seen == lanes, f"cars seen in lanes {sorted(seen)} within 30 s, "
                             f"expected {sorted(lanes)}")

    def s_saves_for_the_player(self):
        self.x.keys(self.window, "s")
        path = os.path.join(self.player.own, SAVE_FILE)
        check(wait_for(lambda: os.path.isfile(path), 5, pause=0.1), f"S wrote no {path}")
        info = os.stat(path)
        check((info.st_uid, info.st_gid) == (self.player.uid, self.player.gid),
              f"{path} belongs to {info.st_uid}:{info.st_gid}, not to the player")
        with open(path, "rb") as saved:
            difficulty = decode_saved_game(saved.read())[0]
        check(difficulty == 0, f"the saved difficulty is {difficulty}, not 0")

    def program_ends(self):
        self.x.close_window(self.window)
        check(self.x.wait_gone(self.window, self.program.pid), "the game window did not close")
        self.x.close_window(self.menu)
        status = wait_end(self.program, 15)
        check(status == 0, f"the program ended with exit status {status}")

    def nothing_else_written(self):
        after = listing()
        changed = sorted(path for path in self.before.keys() | after.keys()
                         if self.before.get(path) != after.get(path))
        # The data folder and the folders made on the way to it are the
        # program's; making the first of them changes the folder it is in.
        made = [path for path in (os.path.join(self.player.home, ".local"),
                                  os.path.join(self.player.home, ".local/share"),
                                  self.player.own) if path not in self.before]
        allowed = set(made) | ({os.path.dirname(made[0])} if made else set())
        elsewhere = [path for path in changed if path not in allowed and
                     not path.startswith(self.player.own + "/")]
        in_start = [path for path in elsewhere if path == "/" or (
            os.path.dirname(path) == "/" and (path not in self.before or path not in after))]
        check(not in_start, f"the program wrote into the folder it was started from, /: "
                            f"{in_start}")
        described = []
        for path in elsewhere[:20]:
            what = ("made" if path not in self.before else
                    "removed" if path not in after else "changed")
            described.append(f"{what} {path}")
        check(not elsewhere, f"{len(elsewhere)} changes outside {self.player.own}:\n  " +
              "\n  ".join(described))
        print(f"     changed: {', '.join(changed)}")

    def title_needs_its_font(self):
        """The same menu on a system where the title's font cannot be found,
        as without its package: the font check above would fail and the title
        looks different, so both really depend on the font."""
        title_font = self.fonts["DejaVu Serif:bold"]
        with tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "fonts.conf")
            with open(config, "w") as out:
                out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                          "<fontconfig><include>/etc/fonts/fonts.conf</include>"
                          "<selectfont><rejectfont><glob>"
                          f"{os.path.dirname(title_font)}/*"
                          "</glob></rejectfont></selectfont></fontconfig>\n")
            os.chmod(folder, 0o755)
            stand_in = fc_match("DejaVu Serif:bold", config)
            check(stand_in[2] != title_font, f"{title_font} could not be hidden")
            self.program = self.player.start(FONTCONFIG_FILE=config)
            menu = self.x.wait_window(self.program.pid, MENU_TITLE, 30)
            check(menu, "without the title's font the menu window did not appear")
            drawn = mapped_fonts(self.program.pid)
            check(title_font not in drawn, f"{title_font} is drawn though it is hidden")
            check(self.x.grab(menu).region(*TITLE) != self.title,
                  f"the title looks the same drawn in {stand_in[0]} {stand_in[1]}")
            print(f"     hidden, the title is drawn in {stand_in[0]} {stand_in[1]} "
                  f"and looks different")
            self.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failure = sys.argv[2]
    os.makedirs(TOOLS_TEMP, exist_ok=True)
    os.environ["TMPDIR"] = TOOLS_TEMP
    system = CleanSystem(sys.argv[1])
    steps = [
        ("the windows' fonts are installed", system.fonts_resolve),
        ("a listing of the system", system.nothing_written_yet),
        ("the menu appears, started from /", system.menu_appears),
        ("the menu draws with the fonts it names", system.fonts_drawn),
        ("ŠTART shows a game with cars", system.game_starts),
        ("S saves into the player's data folder", system.s_saves_for_the_player),
        ("closing the windows ends the program", system.program_ends),
        ("nothing else on the system changed", system.nothing_else_written),
        ("the title needs its font", system.title_needs_its_font),
    ]
    try:
        return run_steps(steps, system.x, failure)
    finally:
        system.finish()


if __name__ == "__main__":
    sys.exit(main())
