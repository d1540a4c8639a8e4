#!/usr/bin/env python3
"""The Linux program on a private X display, for the browser tests that carry
a saved game between it and the page. Started in a game folder (the data
files, and for resume a saved game), it either takes a few steps at Ľahká
and saves with S, or resumes the saved game with Hraj ulozenu hru; then it
closes. Prints, as JSON, the square's top-left corner in the game window's
image when it saved or resumed.

Usage: linux_game.py save|resume PROGRAM FOLDER"""

import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "e2e"), os.path.join(HERE, "..", "wine")]

from game_facts import RESUME_BUTTON, SAVE_FILE, STEP  # noqa: E402
from game_screen import GAME_TITLE, player_corner  # noqa: E402
from steps import CheckFailed, check, wait_for  # noqa: E402
from wine_game_test import Player  # noqa: E402
from xsession import XSession  # noqa: E402

# The steps taken before saving, and where they move the square.
STEPS = ("Up", "Up", "Up", "Left", "Left")
MOVED = (-2 * STEP, -3 * STEP)


def save(player):
    player.start_game(0)
    start = player_corner(player.game_shot())
    player.x.keys(player.window, *STEPS)
    moved = (start[0] + MOVED[0], start[1] + MOVED[1])
    check(wait_for(lambda: player_corner(player.game_shot()) == moved),
          f"the square did not move from {start} to {moved}")
    player.x.keys(player.window, "s")
    # The save takes its place in one step: once there, it is whole.
    check(wait_for(lambda: os.path.isfile(os.path.join(player.folder, SAVE_FILE))), "S saved no game")
    return moved


def resume(player):
    player.x.click(player.menu, *RESUME_BUTTON)
    player.window = player.wait_window(GAME_TITLE)
    check(player.window, "Hraj ulozenu hru opened no game window")
    corner = wait_for(lambda: player_corner(player.game_shot()))
    check(corner, "no yellow square in the game window")
    return corner


def main():
    mode, program, folder = sys.argv[1:4]
    act = {"save": save, "resume": resume}[mode]
    x = XSession()
    home = tempfile.mkdtemp(prefix="krelvina-linux-home-")
    env = dict(x.env, HOME=home, QT_QPA_PLATFORM="xcb")
    env.pop("XDG_RUNTIME_DIR", None)
    player = Player(x, [program], folder, env)
    try:
        player.wait_menu()
        corner = act(player)
        status = player.close()
        check(status == 0, f"the program ended with status {status}")
        print(json.dumps({"corner": corner}))
    except CheckFailed as failure:
        print(f"linux_game.py {mode}: {failure}", file=sys.stderr)
        return 1
    finally:
        player.kill()
        x.close()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
