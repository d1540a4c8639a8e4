#!/usr/bin/env python3
"""Runs the Wayland game test on a private compositor: weston's headless
backend, drawn in memory so that its screenshots show the windows.

usage: wayland_game_test.py [--scale=N] TEST-PROGRAM SHOT-FOLDER [ARGUMENTS...]

The test program takes the screenshots itself, at the moments it has set up;
they are kept in SHOT-FOLDER. --scale makes the compositor scale every window
N times, as on a screen of high density. Extra arguments go to the test
program."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Room for both windows with their frames beside the compositor's panel, in
# the windows' own pixels; the screen has scale times as many.
WIDTH, HEIGHT = 1280, 1024
TEST_SECONDS = 240


# The screen fades in at start and windows fade out when closed; a
# screenshot must show the windows' own pixels, so nothing fades.
CONFIG = """[shell]
startup-animation=none
animation=none
close-animation=none
focus-animation=none
"""


def start_compositor(runtime, socket, scale, log):
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w") as file:
        file.write(CONFIG)
    # Without --idle-time=0 the compositor stops drawing after five minutes,
    # and a screenshot then waits for ever.
    compositor = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={socket}",
         "--debug", f"--config={config}", "--idle-time=0", f"--width={WIDTH}",
         f"--height={HEIGHT}", f"--scale={scale}"],
        stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime), start_new_session=True)
    deadline = time.monotonic() + 30
    while not os.path.exists(os.path.join(runtime, socket)):
        if compositor.poll() is not None or time.monotonic() > deadline:
            stop(compositor)
            return None
        time.sleep(0.05)
    # The shell's panel and background come up a moment later.
    time.sleep(1)
    return compositor


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def main():
    arguments = sys.argv[1:]
    scale = 1
    if arguments[0].startswith("--scale="):
        scale = int(arguments.pop(0).split("=", 1)[1])
    program, shots, extra = arguments[0], arguments[1], arguments[2:]
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    # Made here with mode 0700, as the compositor and Qt require; CI has no
    # session that would provide one.
    runtime = tempfile.mkdtemp(prefix="krelvina-wayland-")
    socket = f"krelvina-{os.getpid()}"
    log_path = os.path.join(shots, "weston.log")
    with open(log_path, "w") as log:
        compositor = start_compositor(runtime, socket, scale, log)
    try:
        if compositor is None:
            with open(log_path) as log:
                sys.stdout.write(log.read())
            print("weston did not start", file=sys.stderr)
            return 1
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket,
                   QT_QPA_PLATFORM="wayland", KRELVINA_SHOTS=shots, KRELVINA_SCALE=str(scale))
        # Nothing may fall back to an X server.
        env.pop("DISPLAY", None)
        try:
            result = subprocess.run([program, *extra], env=env, timeout=TEST_SECONDS)
        except subprocess.TimeoutExpired:
            print(f"the test did not end within {TEST_SECONDS} s", file=sys.stderr)
            return 1
        if result.returncode != 0:
            print(f"screenshots and the compositor's log are in {shots}", file=sys.stderr)
        return result.returncode
    finally:
        if compositor is not None:
            stop(compositor)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
