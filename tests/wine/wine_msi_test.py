#!/usr/bin/env python3
"""The MSI, proven under wine's msiexec on a private X display with a fresh
wine prefix, the way a school network deploys it: a silent install for every
user into Program Files, the Start-menu entry and the game it starts, a game
saved into the player's own folder, a newer version (1.0.1, made here from the
same installed tree) installed over it, the older one refused over that, and a
silent uninstall.

Usage: wine_msi_test.py --msi MSI --tree FOLDER --make-msi SCRIPT --vendor NAME
                        --icon ICO
On a failure it says which check failed and keeps a picture of the screen at
that moment in the folder it was started from (wine-msi-failure.png)."""

import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import time

from wine_installer_test import SHORTCUT, Wine, saved_in_the_players_folder

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from game_facts import SAVE_FILE  # noqa: E402
from steps import check, run_steps, wait_for  # noqa: E402

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PLAYERS_UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
NEWER_VERSION = "1.0.1"
# A file only the newer version brings: it shows that the newer files arrived.
NEWER_FILE = "novinka.txt"


def tree_files(folder):
    return sorted(os.path.relpath(os.path.join(path, name), folder)
                  for path, _, names in os.walk(folder) for name in names)


def msi_property(msi, name):
    table = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                           text=True, check=True).stdout
    values = dict(line.split("\t", 1) for line in table.splitlines() if "\t" in line)
    return values[name]


class MsiTest:
    def __init__(self, arguments):
        self.arguments = arguments
        self.msi = os.path.abspath(arguments.msi)
        self.tree = os.path.abspath(arguments.tree)
        self.wine = Wine()
        self.saved = None

    def new_prefix(self):
        self.wine.prefix.boot()
        _, program_files = self.wine.folder("ProgramFiles")
        _, common = self.wine.folder("ProgramData")
        _, roaming = self.wine.folder("APPDATA")
        _, self.windows = self.wine.folder("windir")
        self.installed = os.path.join(program_files, "Krelvina")
        # Windows puts an install for all users into the common Start menu;
        # wine's msiexec puts it into the installing user's.
        self.links = [os.path.join(common, SHORTCUT), os.path.join(roaming, SHORTCUT)]
        self.save = os.path.join(roaming, "krelvina", SAVE_FILE)

    def msiexec(self, *arguments):
        result = self.wine.run("msiexec", *arguments, timeout=300)
        check(result.returncode == 0,
              f"msiexec {' '.join(arguments)} ended with {result.returncode}")

    def entries(self):
        """The "Apps and features" entries named Krelvina: {key: values}."""
        listing = self.wine.run("reg.exe", "query", UNINSTALL, "/s").stdout.decode("utf-8",
                                                                                   "replace")
        found = {}
        for block in re.split(r"\r?\n(?=HKEY_)", listing):
            key, _, body = block.partition("\n")
            values = dict(re.findall(r"^[ \t]+(\w+)[ \t]+REG_\w+[ \t]*(.*?)[ \t\r]*$", body,
                                     re.MULTILINE))
            if values.get("DisplayName") == "Krelvina":
                found[key.strip()] = values
        return found

    def check_installed(self, tree, version):
        """The installation folder holds exactly the tree's files, and one
        entry in "Apps and features" names this version."""
        program = os.path.join(self.installed, "krelvina.exe")
        check(wait_for(lambda: os.path.isfile(program)), f"no krelvina.exe in {self.installed}")
        installed, expected = tree_files(self.installed), tree_files(tree)
        check(installed == expected,
              f"installed {sorted(set(installed) ^ set(expected))} differ from the tree")
        _, mismatch, errors = filecmp.cmpfiles(self.installed, tree, expected, shallow=False)
        check(not mismatch and not errors, f"installed files differ from the tree: {mismatch}")
        entries = self.entries()
        check(len(entries) == 1, f"{len(entries)} entries for Krelvina in Apps and features")
        (key, values), = entries.items()
        check(values.get("DisplayVersion") == version,
              f"the entry says version {values.get('DisplayVersion')}, not {version}")
        for value in ("Publisher", "UninstallString"):
            check(values.get(value), f"the entry {key} has no {value}")
        # The entry's icon: Windows Installer keeps the package's icon for it.
        code = key.rsplit("\\", 1)[-1]
        check(os.path.isfile(os.path.join(self.windows, "Installer", code, "krelvina.ico")),
              "no icon kept for Apps and features")
        check(self.wine.registry(PLAYERS_UNINSTALL + r"\Krelvina") is None,
              "the MSI installed for the player alone")

    def silent_install_for_all_users(self):
        began = time.monotonic()
        self.msiexec("/i", self.msi, "/qn")
        self.check_installed(self.tree, msi_property(self.msi, "ProductVersion"))
        print(f"     installed in {time.monotonic() - began:.1f} s")

    def start_menu_entry_starts_the_game(self):
        check(wait_for(lambda: any(map(os.path.isfile, self.links))),
              f"no Krelvina entry in the Start menu ({' or '.join(self.links)})")
        link, = filter(os.path.isfile, self.links)
        self.wine.shortcut_starts_the_game(link, self.installed)

    def save_lands_in_the_players_folder(self):
        self.saved = saved_in_the_players_folder(self.save, self.installed)

    def newer_version_replaces_the_older_and_keeps_the_save(self):
        newer_tree = os.path.join(self.wine.root, "newer")
        shutil.copytree(self.tree, newer_tree)
        with open(os.path.join(newer_tree, NEWER_FILE), "w", encoding="utf-8") as marker:
            marker.write(NEWER_VERSION + "\n")
        self.newer = os.path.join(self.wine.root, f"krelvina-{NEWER_VERSION}-x64.msi")
        subprocess.run([sys.executable, self.arguments.make_msi, "--tree", newer_tree,
                        "--version", NEWER_VERSION, "--vendor", self.arguments.vendor,
                        "--icon", self.arguments.icon, "--output", self.newer], check=True,
                       stdout=subprocess.DEVNULL)
        older_code = msi_property(self.msi, "ProductCode")
        self.msiexec("/i", self.newer, "/qn")
        self.check_installed(newer_tree, NEWER_VERSION)
        check(self.wine.registry(rf"{UNINSTALL}\{older_code}") is None,
              "the older version's entry stayed")
        with open(self.save, "rb") as saved:
            check(saved.read() == self.saved, "the newer version changed the saved game")

    def older_version_is_refused_over_the_newer(self):
        result = self.wine.run("msiexec", "/i", self.msi, "/qn", timeout=300)
        check(result.returncode != 0, "msiexec installed the older version over the newer")
        entries = self.entries()
        check([values.get("DisplayVersion") for values in entries.values()] == [NEWER_VERSION],
              f"after the refused older version, Apps and features holds {entries}")
        check(os.path.isfile(os.path.join(self.installed, NEWER_FILE)),
              "the refused older version changed the installed files")

    def silent_uninstall_removes_the_game_and_keeps_the_save(self):
        self.msiexec("/x", self.newer, "/qn")
        gone = wait_for(lambda: not os.path.exists(self.installed))
        check(gone, "" if gone else f"the uninstall left {tree_files(self.installed)}")
        check(not any(map(os.path.exists, self.links)), "the uninstall left the Start-menu entry")
        check(not self.entries(), "the uninstall left its entry in Apps and features")
        with open(self.save, "rb") as saved:
            check(saved.read() == self.saved, "the uninstall changed the saved game")


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    for option in ("--msi", "--tree", "--make-msi", "--vendor", "--icon"):
        parser.add_argument(option, required=True)
    test = MsiTest(parser.parse_args())
    steps = [
        ("a fresh wine prefix", test.new_prefix),
        ("a silent install for all users", test.silent_install_for_all_users),
        ("the Start-menu entry starts the game", test.start_menu_entry_starts_the_game),
        ("the save lands in the player's folder", test.save_lands_in_the_players_folder),
        (f"version {NEWER_VERSION} replaces the older and keeps the save",
         test.newer_version_replaces_the_older_and_keeps_the_save),
        ("the older version is refused over the newer", test.older_version_is_refused_over_the_newer),
        ("a silent uninstall removes the game and keeps the save",
         test.silent_uninstall_removes_the_game_and_keeps_the_save),
    ]
    failure = os.path.abspath("wine-msi-failure.png")
    try:
        return run_steps(steps, test.wine.x, failure)
    finally:
        test.wine.finish()


if __name__ == "__main__":
    sys.exit(main())
