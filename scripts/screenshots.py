"""Photographs the menu, a game at the hardest difficulty and the rules window.

Usage: screenshots.py PROGRAM DATA_FOLDER OUTPUT_FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from game_facts import DATA_FILES, ROAD_PICTURE, RULES_BUTTON  # noqa: E402
from game_screen import (GAME_TITLE, MENU_TITLE, RULES_TITLE, choose_and_start,  # noqa: E402
                         lanes_with_cars, read_bmp)
from xsession import XSession  # noqa: E402

HARDEST = 2
# Long enough for cars to fill most lanes.
PLAY_SECONDS = 10


def photograph(x, window, path):
    left, top, width, height = x.geometry(window)
    subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                    "+repage", "-strip", path], env=x.env, check=True)
    print(path)


def main():
    program, data, output = (os.path.abspath(argument) for argument in sys.argv[1:4])
    os.makedirs(output, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="krelvina-shots-")
    for name in DATA_FILES:
        shutil.copy(os.path.join(data, name), folder)
    x = XSession()
    game = subprocess.Popen([program], cwd=folder, env=dict(x.env, QT_QPA_PLATFORM="xcb"))
    try:
        menu = x.wait_window(game.pid, MENU_TITLE, 20)
        time.sleep(0.5)
        photograph(x, menu, os.path.join(output, "menu.png"))
        choose_and_start(x, menu, HARDEST)
        window = x.wait_window(game.pid, GAME_TITLE)
        road = read_bmp(os.path.join(data, ROAD_PICTURE))
        busiest = 0
        deadline = time.monotonic() + PLAY_SECONDS
        while time.monotonic() < deadline:
            lanes = len(lanes_with_cars(x.grab(window), road))
            if lanes > busiest:
                busiest = lanes
                photograph(x, window, os.path.join(output, "game.png"))
            time.sleep(0.3)
        x.close_window(window)
        x.wait_gone(window, game.pid)
        x.click(menu, *RULES_BUTTON)
        rules = x.wait_window(game.pid, RULES_TITLE)
        photograph(x, rules, os.path.join(output, "rules.png"))
    finally:
        game.kill()
        game.wait()
        x.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
