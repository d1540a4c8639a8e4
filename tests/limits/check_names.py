#!/usr/bin/env python3
"""Fails unless every CTest test of a build has a name that is the same in
every build: plain words, a GoogleTest test as Suite.Name or, for a
parameterised one, Prefix/Suite.Name/Row. A name holding a printed value
(GoogleTest's "# GetParam() = ..."), a byte dump, an address, a row's number
instead of its name, or a space cannot be named again with ctest -R.

Usage: check_names.py CTEST BUILD_FOLDER
"""

import re
import sys

from ctest_listing import run_check

WORD = r"[A-Za-z][A-Za-z0-9_]*"
GOOD_NAME = re.compile(rf"{WORD}|(?:{WORD}/)?{WORD}\.{WORD}(?:/{WORD})?")
# What a printed value leaves in a name; each is named, so a fault says which.
FAULTS = [
    (re.compile(r"GetParam\(\)|TypeParam"), "a printed parameter"),
    (re.compile(r"-byte object|<[0-9A-Fa-f]{2}(?:[ -][0-9A-Fa-f]{2})+>"), "a byte dump"),
    (re.compile(r"(?<![0-9A-Za-z])0x[0-9A-Fa-f]+"), "an address"),
    (re.compile(r"/\d+$"), "a row's number, not its name"),
    (re.compile(r"\s"), "a space"),
]

# Names the check must refuse and names it must take, so that a check that
# lets everything through fails too.
PLANTED_BAD = [
    "TBrokenSaveTest.IsRefused/0  # GetParam() = 72-byte object <00-01 A0-7F>",
    "Files/TBrokenSaveTest.IsRefused/0",
    "Cases/TTest.Works/Row # GetParam() = 0x55d0c0a1b2c0",
    "plain name",
]
PLANTED_GOOD = ["include_graph", "installed_game_wm_1280x720", "TRobotTest.HeadingStaysWithinOneTurn",
                "Files/TBrokenSaveTest.IsRefusedAndChangesNothing/InThePlayersX"]


def faults_of(name):
    """Why a test's name would change between builds; empty when it is good."""
    found = [why for pattern, why in FAULTS if pattern.search(name)]
    if not found and not GOOD_NAME.fullmatch(name):
        found.append("not plain words")
    return found


def name_faults(tests, build):
    faults = [f"the check takes the bad name {name!r}" for name in PLANTED_BAD
              if not faults_of(name)]
    faults += [f"the check refuses the good name {name!r}" for name in PLANTED_GOOD
               if faults_of(name)]
    for test in tests:
        why = faults_of(test["name"])
        if why:
            faults.append(f"{test['name']!r}: {', '.join(why)}")
    return faults


if __name__ == "__main__":
    sys.exit(run_check(__doc__, name_faults, "test names"))
