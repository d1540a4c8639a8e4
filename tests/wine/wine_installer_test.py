#!/usr/bin/env python3
"""The Windows setup program and zip, proven under wine on a private X display
with a fresh wine prefix: a silent install for the player alone, the
Start-menu shortcut and the game it starts, a game saved into the player's
own folder, a second install over the first, the uninstaller, and the zip
unpacked into a folder and played there.

Usage: wine_installer_test.py SETUP_EXE ZIP
On a failure it says which check failed and keeps a picture of the screen at
that moment in the folder it was started from (wine-installer-failure.png)."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from game_facts import SAVE_FILE, decode_saved_game  # noqa: E402
from game_screen import (  # noqa: E402
    GAME_TITLE, MENU_TITLE, choose_and_start, close_until, player_corner)
from steps import CheckFailed, check, run_steps, wait_for  # noqa: E402
from wine_prefix import WinePrefix  # noqa: E402
from xsession import XSession  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Krelvina"
SHORTCUT = "Microsoft/Windows/Start Menu/Programs/Krelvina.lnk"


def shortcut_fields(data):
    """The target and the working folder of a Windows shortcut (.lnk)."""
    flags, = struct.unpack_from("<I", data, 20)
    has_id_list, has_link_info, has_name, has_relative, has_working, has_arguments, \
        has_icon, unicode = (bool(flags & 1 << bit) for bit in range(8))
    offset = 76
    if has_id_list:
        size, = struct.unpack_from("<H", data, offset)
        offset += 2 + size
    target = None
    if has_link_info:
        size, header = struct.unpack_from("<II", data, offset)
        base, = struct.unpack_from("<I", data, offset + 16)
        if header >= 0x24:
            unicode_base, = struct.unpack_from("<I", data, offset + 28)
            end = data.index(b"\0\0", offset + unicode_base)
            end += (end - offset - unicode_base) % 2
            target = data[offset + unicode_base:end].decode("utf-16-le")
        else:
            end = data.index(b"\0", offset + base)
            target = data[offset + base:end].decode("mbcs" if os.name == "nt" else "latin-1")
        offset += size
    strings = {}
    for name, present in (("name", has_name), ("relative", has_relative),
                          ("working", has_working), ("arguments", has_arguments),
                          ("icon", has_icon)):
        if present:
            count, = struct.unpack_from("<H", data, offset)
            width = 2 if unicode else 1
            raw = data[offset + 2:offset + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            offset += 2 + count * width
    return target, strings.get("working")


def saved_in_the_players_folder(save, installed):
    """The bytes S wrote into the player's folder, none into the installation
    folder, and a saved game the game reads."""
    check(wait_for(lambda: os.path.isfile(save)),
          f"S wrote no {SAVE_FILE} into the player's folder {os.path.dirname(save)}")
    check(not os.path.exists(os.path.join(installed, SAVE_FILE)),
          "the game saved into its installation folder")
    with open(save, "rb") as saved:
        data = saved.read()
    decode_saved_game(data)
    return data


class Wine:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="krelvina-setup-")
        self.x = XSession()
        self.prefix = WinePrefix(os.path.join(self.root, "wine"), self.x.env)
        self.env = self.prefix.env
        self.games = []

    def run(self, *arguments, timeout=120):
        return subprocess.run(["wine", *arguments], env=self.env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=timeout)

    def folder(self, variable):
        """A Windows folder of the prefix's user, as a path on this machine."""
        windows = self.run("cmd.exe", "/c", "echo", f"%{variable}%").stdout.decode().strip()
        unix = self.path("-u", windows)
        check(unix, f"wine does not know the folder %{variable}%")
        return windows, unix

    def path(self, option, path):
        """A path converted by winepath. Right after an installer, wine's
        services may still be ending, and once in a while wine cannot start
        winepath then and prints why instead of a path: ask again."""
        for _ in range(5):
            converted = subprocess.run(["winepath", option, path], env=self.env,
                                       capture_output=True, text=True, timeout=60).stdout.strip()
            if re.match(r"/|[A-Za-z]:\\", converted):
                return converted
            time.sleep(2)
        raise CheckFailed(f"winepath {option} {path!r} said {converted!r}")

    def shortcut_starts_the_game(self, link, installed):
        """The shortcut points at the installed program, starts it outside the
        installation folder, and the game it starts plays and saves; returns
        the seconds to the menu."""
        with open(link, "rb") as shortcut:
            target, working = shortcut_fields(shortcut.read())
        program = os.path.join(installed, "krelvina.exe")
        unix_target = self.path("-u", target or "")
        check(os.path.isfile(unix_target) and os.path.samefile(unix_target, program),
              f"the shortcut points at {target!r}")
        unix_working = self.path("-u", working or "")
        check(unix_working and not os.path.samefile(unix_working, installed),
              f"the shortcut starts the game in {working!r}, its installation folder")
        self.start("start", self.path("-w", link))
        return self.play_and_save()

    def registry(self, key):
        found = self.run("reg.exe", "query", key)
        return found.stdout.decode("utf-8", "replace") if found.returncode == 0 else None

    def start(self, *arguments, cwd=None):
        game = subprocess.Popen(["wine", *arguments], env=self.env, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.games.append(game)
        return game

    def window(self, title, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                time.sleep(0.5)
                return int(found[0])
            time.sleep(0.2)
        return None

    def play_and_save(self):
        """Opens a game from the menu on the screen and saves it with S;
        the seconds from the start to the menu."""
        began = time.monotonic()
        menu = self.window(MENU_TITLE)
        check(menu, "the game's menu did not appear")
        to_menu = time.monotonic() - began
        choose_and_start(self.x, menu, 0)
        game = self.window(GAME_TITLE, 20)
        check(game, "ŠTART opened no game window")
        check(player_corner(self.x.grab(game)), "no yellow square in the game window")
        self.x.keys(game, "Up", "s")
        time.sleep(0.5)
        self.x.close_window(game)
        check(wait_for(lambda: self.window(GAME_TITLE, 0.1) is None),
              "the game window did not close")
        check(close_until(self.x, menu, lambda: self.window(MENU_TITLE, 0.1) is None, 30),
              "closing the menu did not end the game")
        # Until the program has ended its files are in use.
        time.sleep(3)
        return to_menu

    def finish(self):
        for game in self.games:
            if game.poll() is None:
                game.kill()
                game.wait()
        self.prefix.end_server()
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)


class InstallerTest:
    def __init__(self, setup, archive):
        self.setup, self.archive = setup, archive
        self.wine = Wine()
        self.installed = self.saved = None

    def new_prefix(self):
        self.wine.prefix.boot()
        _, self.local = self.wine.folder("LOCALAPPDATA")
        _, self.roaming = self.wine.folder("APPDATA")
        self.installed = os.path.join(self.local, "Programs", "Krelvina")
        self.save = os.path.join(self.roaming, "krelvina", SAVE_FILE)

    def silent_install_for_the_player(self):
        began = time.monotonic()
        result = self.wine.run(self.setup, "/S", timeout=180)
        check(result.returncode == 0, f"the setup program ended with {result.returncode}")
        check(wait_for(lambda: os.path.isfile(os.path.join(self.installed, "krelvina.exe"))),
              f"no krelvina.exe in {self.installed}")
        for name in ("Qt6Core.dll", "platforms/qwindows.dll", "fonts/DejaVuSerif-Bold.ttf",
                     "draha.bmp", "Uninstall.exe"):
            check(os.path.isfile(os.path.join(self.installed, name)), f"{name} not installed")
        entry = self.wine.registry(UNINSTALL_KEY)
        check(entry, "no uninstall entry for the player")
        for value in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon",
                      "UninstallString", "EstimatedSize"):
            check(value in entry, f"the uninstall entry has no {value}")
        print(f"     installed in {time.monotonic() - began:.1f} s")

    def shortcut_starts_the_game(self):
        link = os.path.join(self.roaming, SHORTCUT)
        check(wait_for(lambda: os.path.isfile(link)),
              f"no Krelvina entry in the player's Start menu ({link})")
        self.to_menu = self.wine.shortcut_starts_the_game(link, self.installed)
        print(f"     from the shortcut to the menu: {self.to_menu:.1f} s")

    def save_lands_in_the_players_folder(self):
        self.saved = saved_in_the_players_folder(self.save, self.installed)

    def second_install_keeps_the_save(self):
        result = self.wine.run(self.setup, "/S", timeout=180)
        check(result.returncode == 0, f"the second install ended with {result.returncode}")
        time.sleep(1)
        check(os.path.isfile(os.path.join(self.installed, "krelvina.exe")),
              "the second install left no program")
        with open(self.save, "rb") as saved:
            check(saved.read() == self.saved, "the second install changed the saved game")

    def uninstall_removes_the_game_and_keeps_the_save(self):
        link = os.path.join(self.roaming, SHORTCUT)
        result = self.wine.run(os.path.join(self.installed, "Uninstall.exe"), "/CurrentUser",
                               "/S", timeout=120)
        check(result.returncode == 0, f"the uninstaller ended with {result.returncode}")
        gone = wait_for(lambda: not os.path.exists(self.installed))
        check(gone, "" if gone else f"the uninstaller left {sorted(os.listdir(self.installed))}")
        check(not os.path.exists(link), "the uninstaller left the Start-menu entry")
        check(self.wine.registry(UNINSTALL_KEY) is None, "the uninstaller left its entry")
        with open(self.save, "rb") as saved:
            check(saved.read() == self.saved, "the uninstaller changed the saved game")

    def zip_plays_and_saves_in_its_folder(self):
        folder = os.path.join(self.wine.root, "USB kľúč")
        with zipfile.ZipFile(self.archive) as archive:
            archive.extractall(folder)
        tops = os.listdir(folder)
        check(len(tops) == 1, f"the zip holds {tops}, not one folder")
        game_folder = os.path.join(folder, tops[0])
        self.wine.start(os.path.join(game_folder, "krelvina.exe"), cwd=game_folder)
        self.wine.play_and_save()
        save = os.path.join(game_folder, SAVE_FILE)
        check(wait_for(lambda: os.path.isfile(save)), "S wrote no saved game into the zip's folder")
        with open(save, "rb") as saved:
            decode_saved_game(saved.read())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    test = InstallerTest(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    steps = [
        ("a fresh wine prefix", test.new_prefix),
        ("a silent install for the player", test.silent_install_for_the_player),
        ("the Start-menu shortcut starts the game", test.shortcut_starts_the_game),
        ("the save lands in the player's folder", test.save_lands_in_the_players_folder),
        ("a second install keeps the save", test.second_install_keeps_the_save),
        ("the uninstaller removes the game and keeps the save",
         test.uninstall_removes_the_game_and_keeps_the_save),
        ("the zip plays and saves in its folder", test.zip_plays_and_saves_in_its_folder),
    ]
    failure = os.path.abspath("wine-installer-failure.png")
    try:
        return run_steps(steps, test.wine.x, failure)
    finally:
        test.wine.finish()


if __name__ == "__main__":
    sys.exit(main())
