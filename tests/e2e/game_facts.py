"""What the scripts that drive the game from outside know of it: the windows'
titles and places, where the menu's controls are, the data files, and the
saved-game format. The end-to-end test, the monkey, the fuzzer's seed maker,
the clean-system check, the tests under wine, the screenshots, the soak and
bench/game_cpu.sh take them from here."""

import struct

# Window titles, and the boxes' titles.
MENU, GAME, RULES = "Krelvina", "Krelvina hra", "Pravidlá hry Krelvina"
GAME_OVER, ERROR_REPORT = "Koniec hry", "Chyba"

# Where each window is stored to open, its client size, and what a window
# manager puts at the stored position: the menu and the game window have
# their X windows from the start (their images draw on windows of their
# own), and Qt places an X window that exists before it is placed by its
# client area; the rules window is placed by its frame.
MENU_PLACE = (335, 86, 336, 510, "client")
GAME_PLACE = (833, 81, 502, 600, "client")
RULES_PLACE = (353, 166, 460, 380, "frame")

# Client coordinates of the menu's controls: the middle of each button, a
# point in the difficulty box's text and one on its arrow, which opens the
# list of difficulties below the box, and left, top, width, height of the
# pictures and the title.
DIFFICULTY_BOX = (150, 67)
DIFFICULTY_ARROW = (214, 67)
START_BUTTON = (173, 100)
RESUME_BUTTON = (173, 132)
RULES_BUTTON = (173, 164)
LIGHT = (104, 184, 133, 300)
TITLE = (48, 8, 248, 41)
# The game window's image, in its client coordinates.
GAME_IMAGE = (0, 0, 500, 600)

SAVE_FILE = "ulozenahra.dat"
DATA_FILES = ("draha.bmp", "semafor.bmp", "pravidla.txt")
ROAD_PICTURE = DATA_FILES[0]

# The road picture and what a saved game may hold on it.
IMAGE_WIDTH, IMAGE_HEIGHT = GAME_IMAGE[2], GAME_IMAGE[3]
LANES_BY_DIFFICULTY = {0: 3, 1: 5, 2: 8}
MOST_LANES = 8
CAR_LENGTH = 80  # a car may wait this far beyond the left edge
LARGEST_COLOUR = 0xFFFFFF
PLAYER_START = (235.0, 600.0)
# Lane L's wheel line lies at LANE_PITCH * L + FIRST_WHEEL_LINE; the player's
# square moves STEP pixels a key press and has sides of SIDE.
LANE_PITCH, FIRST_WHEEL_LINE = 60, 110
STEP = 5
SIDE = 30

# The saved game: a headerless little-endian stream. The difficulty (int32)
# and the player's corner (two doubles), then for each lane its car count
# (int32) and its cars, each colour, position and speed (three int32).
HEADER = "<idd"
HEADER_SIZE = struct.calcsize(HEADER)
CAR = "<iii"
CAR_SIZE = struct.calcsize(CAR)


def int32(value):
    return struct.pack("<i", value)


def encode_header(difficulty, x, y):
    return struct.pack(HEADER, difficulty, x, y)


def encode_lane(cars):
    return int32(len(cars)) + b"".join(struct.pack(CAR, *car) for car in cars)


def encode_saved_game(difficulty, x, y, lanes):
    """The bytes of a saved game; lanes is a list of lists of cars."""
    return encode_header(difficulty, x, y) + b"".join(encode_lane(cars) for cars in lanes)


def decode_saved_game(data):
    """(difficulty, x, y, lanes) of a saved game whose difficulty gives its
    lane count; raises ValueError for bytes that are not one."""
    difficulty, x, y = struct.unpack_from(HEADER, data, 0)
    if difficulty not in LANES_BY_DIFFICULTY:
        raise ValueError(f"the saved game's difficulty is {difficulty}")
    offset = HEADER_SIZE
    lanes = []
    for _ in range(LANES_BY_DIFFICULTY[difficulty]):
        count, = struct.unpack_from("<i", data, offset)
        offset += 4
        lanes.append([struct.unpack_from(CAR, data, offset + CAR_SIZE * car)
                      for car in range(count)])
        offset += CAR_SIZE * count
    if offset != len(data):
        raise ValueError(f"the saved game has {len(data) - offset} bytes after its last lane")
    return difficulty, x, y, lanes


def check_saved_game(data):
    """Why the bytes are not a whole saved game the program writes, or None.
    A difficulty of -1 (ŠTART with text typed over the difficulty box) keeps
    the lane count in force, so any of the three lane counts may follow it."""
    if len(data) < HEADER_SIZE:
        return f"{len(data)} bytes, shorter than the difficulty and the square"
    difficulty, x, y = struct.unpack_from(HEADER, data, 0)
    if difficulty == -1:
        counts = sorted(LANES_BY_DIFFICULTY.values())
        reasons = [check_lanes(data, lanes) for lanes in counts]
        if all(reasons):
            return "difficulty -1, and " + "; ".join(
                f"as {lanes} lanes: {why}" for lanes, why in zip(counts, reasons))
    elif difficulty not in LANES_BY_DIFFICULTY:
        return f"difficulty {difficulty}"
    if not (0 <= x <= IMAGE_WIDTH and 0 <= y <= IMAGE_HEIGHT):
        return f"the square at ({x}, {y}) is outside the road"
    return None if difficulty == -1 else check_lanes(data, LANES_BY_DIFFICULTY[difficulty])


def check_lanes(data, lanes):
    """Why the lane blocks after the square are not those lanes' cars, or None."""
    offset = HEADER_SIZE
    for lane in range(lanes):
        if offset + 4 > len(data):
            return f"ends before the car count of lane {lane}"
        count, = struct.unpack_from("<i", data, offset)
        offset += 4
        if count < 0 or offset + CAR_SIZE * count > len(data):
            return f"lane {lane}: {count} cars, {len(data) - offset} bytes left"
        for car in range(count):
            colour, position, speed = struct.unpack_from(CAR, data, offset)
            offset += CAR_SIZE
            if not 0 <= colour <= LARGEST_COLOUR:
                return f"lane {lane} car {car}: colour {colour:#x}"
            if not -CAR_LENGTH <= position <= IMAGE_WIDTH:
                return f"lane {lane} car {car}: position {position}"
            if not 1 <= speed <= IMAGE_WIDTH:
                return f"lane {lane} car {car}: speed {speed}"
    if offset != len(data):
        return f"{len(data) - offset} bytes after the last lane"
    return None
