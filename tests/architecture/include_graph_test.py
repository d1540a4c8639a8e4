#!/usr/bin/env python3
"""include_graph.py on a copy of the source tree with one include planted in
it at a time: each include that reaches a library not linked must be refused
by name, each that stays within what a library links let through. The copy
as it is must pass, or the planted cases would prove nothing.

Usage: include_graph_test.py SOURCE_FOLDER LIBRARIES_FILE"""

import os
import shutil
import sys
import tempfile
import unittest

# The check is read from the source tree, which the test leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_graph  # noqa: E402

# (the file, the header it is made to include, refused or not)
PLANTED = [
    # In the folder game_core shares with game: the compiler finds the
    # header beside the file, only the check stops it.
    ("game/SavedGame.cpp", "THra.h", True),
    ("game/KrelvinaUnit.h", "GameFolder.h", True),
    # Down the layers but not linked: game_core links nothing.
    ("game/RefusalReasons.cpp", "Files.h", True),
    ("robot/RobotUnit.cpp", "THra.h", True),
    ("robot/RobotUnit.h", "unit2.h", True),
    ("toolkit/pixels/Canvas.cpp", "Controls.h", True),
    ("toolkit/system/Files.cpp", "Canvas.h", True),
    ("toolkit/screen/ShownPicture.h", "Application.h", True),
    # The test support links game_core alone of the game.
    ("tests/support/TestFolders.cpp", "GameFolder.h", True),
    # Passed on: ui links game, which passes on the pixels and so the system.
    ("ui/unit3.cpp", "Files.h", False),
    # Linked privately: the game shows its end through the widgets.
    ("game/THra.cpp", "Application.h", False),
    ("game/THra.cpp", "GameFiles.h", False),
    # Outside every library: the tests' own files are not held to layers.
    ("tests/game/GameTest.cpp", "unit2.h", False),
]


class PlantedIncludeTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="include-graph-")
        self.addCleanup(shutil.rmtree, self.root)
        for folder in include_graph.FOLDERS:
            shutil.copytree(os.path.join(SOURCE, folder), os.path.join(self.root, folder),
                            ignore=shutil.ignore_patterns("*.py", "*.png", "*.bmp", "*.txt"))

    def problems(self):
        return include_graph.problems_of(self.root, LIBRARIES)[1]

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(self.problems(), [])

    def test_each_planted_include(self):
        for path, header, refused in PLANTED:
            with self.subTest(path=path, header=header):
                planted = os.path.join(self.root, path)
                with open(planted, encoding="utf-8") as text:
                    before = text.read()
                with open(planted, "w", encoding="utf-8") as text:
                    text.write(before + f'\n#include "{header}"\n')
                try:
                    problems = self.problems()
                finally:
                    with open(planted, "w", encoding="utf-8") as text:
                        text.write(before)
                refusals = [p for p in problems if p.startswith(f"{path} (") and header in p]
                if refused:
                    self.assertEqual(len(refusals), 1, problems)
                else:
                    self.assertEqual(problems, [])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    SOURCE, LIBRARIES = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
