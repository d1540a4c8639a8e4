#!/usr/bin/env python3
"""Writes the fuzzer's seed files into tests/fuzz/seeds and what the reader
must make of each into tests/fuzz/seed_outcomes.txt.

A valid game for each difficulty, and for each way the reader refuses a file
one file that is refused that way: ending inside each kind of value, each
value out of its range on either side, the player outside the picture, a lane
claiming more cars than the file holds. The bounds are those the fuzz target
passes: a picture of 500 x 600 and 8 lanes kept by difficulty -1.

Run it again after changing the format: python3 tests/fuzz/make_seeds.py
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from game_facts import (CAR_LENGTH, HEADER_SIZE, IMAGE_HEIGHT, IMAGE_WIDTH,  # noqa: E402
                        LANES_BY_DIFFICULTY, LARGEST_COLOUR, MOST_LANES, PLAYER_START,
                        encode_header, encode_lane, int32)

WIDTH, HEIGHT = IMAGE_WIDTH, IMAGE_HEIGHT
# Difficulty -1 keeps the lane count in force: the fuzz target keeps the most.
KEPT_LANES = MOST_LANES
LANES = {**LANES_BY_DIFFICULTY, -1: KEPT_LANES}
HEADER = HEADER_SIZE


def game(difficulty, x=PLAYER_START[0], y=PLAYER_START[1], lanes=None, lane_count=None):
    """The bytes of a saved game; lanes is a list of car lists (or a raw
    count for a lane that claims cars it does not hold)."""
    count = LANES.get(difficulty, 0) if lane_count is None else lane_count
    lanes = list(lanes or [])
    lanes += [[]] * (count - len(lanes))
    return encode_header(difficulty, x, y) + b"".join(
        int32(lane) if isinstance(lane, int) else encode_lane(lane) for lane in lanes)


def car_in(lane, index, car, difficulty=1):
    """A game at difficulty whose lane holds index good cars, then car."""
    good = (0x3050A0, 100, 7)
    lanes = [[] for _ in range(lane)] + [[good] * index + [car]]
    return game(difficulty, lanes=lanes)


# name: (bytes, None for a game the reader accepts, else a piece of its
# refusal that names the place and the fault)
SEEDS = {
    # Accepted.
    "valid-easy": (game(0, lanes=[[(0xFF0000, 10, 3)], [], [(0x00FF00, 300, 5)]]), None),
    "valid-medium": (game(1, 100.5, 250.0, lanes=[
        [(0x3050A0, 100, 7), (0xFFFFFF, 300, 2)], [], [(0x0000FF, 0, 5)], [(0xFF00, -20, 9)]]),
        None),
    "valid-hard": (game(2, lanes=[[(0x123456, 400, 4)]] + [[]] * 6 + [[(0xABCDEF, 40, 8)]]), None),
    "valid-kept-lanes": (game(-1, lanes=[[(0x808080, 200, 6)]] * KEPT_LANES), None),
    # The smallest and largest value of everything the reader checks.
    "valid-bounds-low": (game(0, 0.0, 0.0, lanes=[[(0, -CAR_LENGTH, 1)]]), None),
    "valid-bounds-high": (game(2, float(WIDTH), float(HEIGHT),
                               lanes=[[(LARGEST_COLOUR, WIDTH, WIDTH)]]), None),
    "valid-minus-zero": (game(0, -0.0, -0.0), None),
    # A count of 0 or less is an empty lane; bytes after the last lane are
    # ignored.
    "valid-negative-counts": (game(1, lanes=[-1, -2147483648]), None),
    "valid-trailing-bytes": (game(0) + b"\x01\x02\x03\x04\x05", None),

    # The file ends inside each kind of value.
    "refused-empty": (b"", "končí po 0 bajtoch, uprostred obťažnosti"),
    "refused-ends-in-difficulty": (int32(1)[:3], "končí po 3 bajtoch, uprostred obťažnosti"),
    "refused-ends-before-player-x": (int32(1), "končí po 4 bajtoch, uprostred polohy x hráča"),
    "refused-ends-in-player-x": (game(1)[:9], "končí po 9 bajtoch, uprostred polohy x hráča"),
    "refused-ends-in-player-y": (game(1)[:15], "končí po 15 bajtoch, uprostred polohy y hráča"),
    "refused-ends-before-lanes": (game(1)[:HEADER],
                                  "končí po 20 bajtoch, uprostred počtu áut v 1. pruhu zhora"),
    "refused-ends-in-last-car-count": (game(2)[:HEADER + 7 * 4 + 2],
                                       "uprostred počtu áut v 8. pruhu zhora"),
    # Inside a car the file is short of a whole car, which the count's check
    # finds first.
    "refused-ends-in-a-car": (game(0, lanes=[[(1, 2, 3)]])[:HEADER + 4 + 7],
                              "počet áut v 1. pruhu zhora je 1, ale súbor má už len 7 bajtov"),

    # Out of range, on either side.
    "refused-difficulty-low": (game(-2, lane_count=3), "obťažnosť je -2, povolené je -1 až 2"),
    "refused-difficulty-high": (game(3, lane_count=3), "obťažnosť je 3, povolené je -1 až 2"),
    "refused-difficulty-least": (int32(-2147483648), "obťažnosť je -2147483648"),
    "refused-difficulty-most": (int32(2147483647), "obťažnosť je 2147483647"),
    "refused-colour-low": (car_in(0, 0, (-1, 100, 5)),
                           "farba 1. auta v 1. pruhu zhora je -1, povolené je 0 až 16777215"),
    "refused-colour-high": (car_in(4, 1, (LARGEST_COLOUR + 1, 100, 5)),
                            "farba 2. auta v 5. pruhu zhora je 16777216"),
    "refused-position-low": (car_in(1, 0, (0x10, -CAR_LENGTH - 1, 5)),
                             "poloha 1. auta v 2. pruhu zhora je -81, povolené je -80 až 500"),
    "refused-position-high": (car_in(2, 2, (0x10, WIDTH + 1, 5)),
                              "poloha 3. auta v 3. pruhu zhora je 501"),
    "refused-speed-low": (car_in(0, 0, (0x10, 100, 0)),
                          "rýchlosť 1. auta v 1. pruhu zhora je 0, povolené je 1 až 500"),
    "refused-speed-high": (car_in(7, 3, (0x10, 100, WIDTH + 1), difficulty=2),
                           "rýchlosť 4. auta v 8. pruhu zhora je 501"),
    "refused-speed-negative": (car_in(3, 0, (0x10, 100, -2147483648)),
                               "rýchlosť 1. auta v 4. pruhu zhora je -2147483648"),

    # The player outside the picture, one condition at a time.
    "refused-player-x-nan": (game(0, math.nan, 300.0), "poloha hráča je (nan, 300)"),
    "refused-player-y-nan": (game(0, 200.0, math.nan), "poloha hráča je (200, nan)"),
    "refused-player-x-infinite": (game(0, math.inf, 300.0), "poloha hráča je (inf, 300)"),
    "refused-player-y-infinite": (game(0, 200.0, -math.inf), "poloha hráča je (200, -inf)"),
    "refused-player-left": (game(0, -0.5, 300.0), "poloha hráča je (-0.5, 300)"),
    "refused-player-right": (game(0, WIDTH + 0.5, 300.0), "poloha hráča je (500.5, 300)"),
    "refused-player-above": (game(0, 200.0, -1.0), "poloha hráča je (200, -1)"),
    "refused-player-below": (game(0, 200.0, HEIGHT + 0.5),
                             "poloha hráča je (200, 600.5), povolené je x od 0 do 500 a y od 0 do 600"),

    # A lane claims more cars than the rest of the file holds.
    "refused-one-car-too-many": (game(0, lanes=[[(1, 2, 3)]])[:HEADER] + int32(2)
                                 + int32(1) + int32(2) + int32(3) + game(0)[HEADER:HEADER + 8],
                                 "počet áut v 1. pruhu zhora je 2, ale súbor má už len 20 bajtov"),
    "refused-most-cars": (game(2, lanes=[[], 2147483647]),
                          "počet áut v 2. pruhu zhora je 2147483647, ale súbor má už len 24 bajtov"),
}


def main():
    folder = os.path.join(HERE, "seeds")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    lines = ["# The seeds and what the saved-game reader makes of each; made by make_seeds.py.",
             "# name<TAB>accepted, or name<TAB>refused<TAB>a piece of the reason"]
    for name, (data, refusal) in SEEDS.items():
        with open(os.path.join(folder, name + ".dat"), "wb") as out:
            out.write(data)
        lines.append(f"{name}.dat\taccepted" if refusal is None
                     else f"{name}.dat\trefused\t{refusal}")
    with open(os.path.join(HERE, "seed_outcomes.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{len(SEEDS)} seeds in {folder}")


if __name__ == "__main__":
    main()
