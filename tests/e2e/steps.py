"""The named steps of a test that drives the program from outside: the check
that fails a step, waiting until something holds, and the loop that runs the
steps in order and keeps the screen of a failure."""

import subprocess
import time


class CheckFailed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise CheckFailed(what)


def wait_for(condition, seconds=30, pause=0.2):
    """What condition() gives once it holds, or at the time limit."""
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        time.sleep(pause)
    return condition()


def wait_end(process, seconds, what="closing the menu did not end the program"):
    """The exit status of a process that is to end within the seconds."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        raise CheckFailed(what)


def run_steps(steps, x, failure, between=None):
    """Runs the named steps in order and prints how each went; stops at the
    first that fails, keeping the screen of that moment in failure. Between
    two steps, between() may check that the program still runs. Returns the
    exit status: 0 when every step passed."""
    for number, (name, step) in enumerate(steps):
        began = time.monotonic()
        try:
            step()
            if between and number + 1 < len(steps):
                between()
        except (CheckFailed, ValueError, OSError, subprocess.CalledProcessError,
                subprocess.TimeoutExpired) as error:
            x.save_screen(failure)
            print(f"FAILED: {name}: {error}\nThe screen at that moment: {failure}")
            return 1
        print(f"ok   {name} ({time.monotonic() - began:.1f} s)", flush=True)
    return 0
