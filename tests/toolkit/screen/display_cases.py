#!/usr/bin/env python3
"""The image control on every kind of X server and screen it may meet.

Each case starts an Xvfb of its own with the case's server arguments, then
runs the X tests (x11_tests) on it with the case's environment, under the
case's wrapper, telling them which path the control must take: "shared",
putting its picture from memory shared with the server, or "qt", leaving it
to Qt. The tests judge the screen's pixels against the picture.

    display_cases.py X11_TESTS [CASE ...]

With case names, runs only those."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

from xsession import screen_arguments, start_xvfb, stop_xvfb  # noqa: E402

SCREEN_24 = screen_arguments(640, 480)
EVERY_TEST = "*"
# A control left to Qt from the start has no put the server could refuse.
ALL_BUT_REFUSAL = "-*TurnsToQtWhenTheServerRefusesAPut"

# name, Xvfb arguments, environment, wrapper, path the control must take,
# tests to run
CASES = [
    ("shared_memory", SCREEN_24, {}, [], "shared", EVERY_TEST),
    ("without_mit_shm", SCREEN_24 + ["-extension", "MIT-SHM"], {}, [], "qt", ALL_BUT_REFUSAL),
    ("screen_of_16_bits", screen_arguments(640, 480, 16), {}, [], "qt", ALL_BUT_REFUSAL),
    # The server cannot find the program's segment by its id, or finds
    # another one.
    ("own_ipc_namespace", SCREEN_24, {}, ["unshare", "-i"], "qt", ALL_BUT_REFUSAL),
    ("scale_1_25", SCREEN_24, {"QT_SCALE_FACTOR": "1.25"}, [], "qt", ALL_BUT_REFUSAL),
    ("scale_1_5", SCREEN_24, {"QT_SCALE_FACTOR": "1.5"}, [], "qt", ALL_BUT_REFUSAL),
    ("scale_2", SCREEN_24, {"QT_SCALE_FACTOR": "2"}, [], "qt", ALL_BUT_REFUSAL),
]

CASE_SECONDS = 60


def own_ipc_namespace_wrapper(wrapper):
    """Without root, an IPC namespace needs a user namespace of its own."""
    if wrapper[:1] == ["unshare"] and os.geteuid() != 0:
        return ["unshare", "--map-root-user"] + wrapper[1:]
    return wrapper


def run_case(tests, case):
    name, arguments, environment, wrapper, path, filter_ = case
    server, display = start_xvfb(arguments)
    try:
        env = dict(os.environ, DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb",
                   KRELVINA_DISPLAY_PATH=path, **environment)
        command = own_ipc_namespace_wrapper(wrapper) + [tests, "--gtest_filter=" + filter_]
        started = time.monotonic()
        try:
            result = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=CASE_SECONDS)
            output, code = result.stdout.decode(errors="replace"), result.returncode
        except subprocess.TimeoutExpired as expired:
            output = (expired.stdout or b"").decode(errors="replace")
            code = "timed out"
        seconds = time.monotonic() - started
    finally:
        stop_xvfb(server)
    return code == 0, output, seconds


def main():
    tests, chosen = sys.argv[1], sys.argv[2:]
    cases = [case for case in CASES if not chosen or case[0] in chosen]
    unknown = set(chosen) - {case[0] for case in CASES}
    if unknown:
        print("no such case:", ", ".join(sorted(unknown)))
        return 2
    failed = []
    for case in cases:
        passed, output, seconds = run_case(tests, case)
        print(f"{'ok  ' if passed else 'FAIL'} {case[0]:<20} {case[4]:<7} {seconds:5.1f} s",
              flush=True)
        if not passed:
            failed.append(case[0])
            print(output)
    if failed:
        print("failed:", ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
