"""What the game's windows show and how a player drives them, as the tests
and scripts that play the program from outside read them: the titles the
window listing is searched for, the square and the cars found in a picture
of the game, the menu's traffic light, ŠTART at a difficulty, an error
report waiting to be read, a box answered with its default button and a
window closed."""

import struct
import time

from game_facts import (DIFFICULTY_BOX, ERROR_REPORT, FIRST_WHEEL_LINE, GAME, GAME_OVER,
                        IMAGE_HEIGHT, IMAGE_WIDTH, LANE_PITCH, LIGHT, MENU, MOST_LANES, RULES,
                        START_BUTTON)
from steps import check, wait_for

# Titles as the window listing is searched for them.
MENU_TITLE, GAME_TITLE, RULES_TITLE, END_TITLE = (f"^{title}$" for title in (MENU, GAME, RULES,
                                                                              GAME_OVER))
REPORT_TITLE = ERROR_REPORT

YELLOW = (255, 255, 0)
# How long a close is given before the window is asked again.
CLOSE_PATIENCE = 5


def wheel_line(lane):
    return LANE_PITCH * lane + FIRST_WHEEL_LINE


def read_bmp(path):
    """The road picture as rows of RGB triples (24-bit, bottom-up)."""
    with open(path, "rb") as picture:
        data = picture.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise ValueError(f"{path}: {bits}-bit pictures are not read here")
    stride = (3 * width + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        row_index = height - 1 - y if height > 0 else y
        row = data[offset + row_index * stride:offset + row_index * stride + 3 * width]
        rows.append([(row[x + 2], row[x + 1], row[x]) for x in range(0, 3 * width, 3)])
    return rows


def lanes_with_cars(shot, road):
    """The lanes in which anything differs from the road picture."""
    occupied = set()
    for lane in range(MOST_LANES):
        line = wheel_line(lane)
        differing = 0
        for y in range(line - 45, line + 9, 2):
            for x in range(0, IMAGE_WIDTH, 2):
                if shot.rgb(x, y) != road[y][x]:
                    differing += 1
        if differing > 20:
            occupied.add(lane)
    return occupied


def player_corner(shot):
    """The top-left corner of the yellow of the square, or None."""
    found = None
    for y in range(IMAGE_HEIGHT - 1, -1, -1):
        for x in range(IMAGE_WIDTH):
            if shot.rgb(x, y) == YELLOW:
                found = (x, y) if found is None else (min(found[0], x), min(found[1], y))
    return found


def light_pictures(x, menu, seconds=15):
    """The different pictures the menu's traffic light shows, up to three.

    Each is on the screen for 300 ms; on a loaded machine one look can take
    longer than that, so the looks go on until all three were seen."""
    frames = set()
    white = b"\xff" * (3 * LIGHT[2] * LIGHT[3])
    deadline = time.monotonic() + seconds
    pause = 0.05
    while len(frames) < 3 and time.monotonic() < deadline:
        frame = x.grab(menu).region(*LIGHT)
        if frame != white:
            frames.add(frame)
        # Uneven pauses, so that the looks do not keep step with the light.
        pause = 0.05 if pause > 0.2 else pause + 0.07
        time.sleep(pause)
    return frames


def choose_and_start(x, menu, difficulty):
    """Picks the difficulty in the menu's box and presses ŠTART."""
    x.click(menu, *DIFFICULTY_BOX)
    x.keys(menu, *(["Up"] * 3 + ["Down"] * difficulty))
    x.click(menu, *START_BUTTON)


def lanes_seen(grab, road, lanes, seconds):
    """Every lane with a car in the pictures grab() takes until cars were
    seen in all the lanes, or at the time limit."""
    seen = set()
    deadline = time.monotonic() + seconds
    while not lanes <= seen and time.monotonic() < deadline:
        seen |= lanes_with_cars(grab(), road)
        time.sleep(0.2)
    return seen


def error_report(x, pid, known, seconds, what):
    """The error report the program opened since the windows known, once it
    has painted itself; fails with what when none opens in time, or when the
    window that did is another."""
    fresh = wait_for(lambda: set(x.windows(pid)) - known, seconds, pause=0.1)
    check(fresh, what)
    report = min(fresh)
    time.sleep(0.5)
    check(x.title(report) == REPORT_TITLE,
          f"the error report is titled {x.title(report)!r}, not {REPORT_TITLE!r}")
    return report


def answer(x, box, pid, what):
    """Presses Return in a box, which takes its default button, and checks
    that the box goes."""
    x.keys(box, "Return")
    check(x.wait_gone(box, pid), f"the {what} stayed open")


def close_until(x, window, ended, seconds):
    """Asks the window to close until ended() holds, within the seconds;
    whether it did. Under wine a close that reaches the menu in the moment
    the game window over it goes is now and then not taken (about one in
    ten): a window still there after a while is asked again, as a player
    clicks a close box a second time. A window that takes none still
    fails."""
    deadline = time.monotonic() + seconds
    while x.close_window(window):
        if wait_for(ended, min(CLOSE_PATIENCE, max(0.0, deadline - time.monotonic()))):
            return True
        if time.monotonic() >= deadline:
            return False
        print("the window did not take a close; asked again", flush=True)
    return wait_for(ended, max(0.0, deadline - time.monotonic()))
