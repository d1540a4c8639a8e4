#!/usr/bin/env python3
"""Fails unless every CTest test of a build has a time limit, and every test
that runs something built here gets the sanitizer options and the leak
suppressions: a test binary run directly, or a program or the build folder
handed to a Python script, which passes its environment on.

Reads what CTest itself would give each test, so a property lost on its way
through test discovery shows here.

Usage: check_limits.py CTEST BUILD_FOLDER
"""

import os
import sys

from ctest_listing import run_check


def runs_something_built(command, build):
    """Whether the command or any of its arguments lies in the build folder."""
    build = os.path.realpath(build)
    for part in command:
        path = os.path.realpath(part) if os.path.isabs(part) else None
        if path and (path == build or path.startswith(build + os.sep)):
            return True
    return False


def limit_faults(tests, build):
    faults = []
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        name = test["name"]
        if not properties.get("TIMEOUT", 0) > 0:
            faults.append(f"{name}: no time limit")
        if not runs_something_built(test.get("command", []), build):
            continue
        environment = properties.get("ENVIRONMENT", [])
        suppressions = [v.split("suppressions=", 1)[1].split(":", 1)[0]
                        for v in environment if v.startswith("LSAN_OPTIONS=suppressions=")]
        if not suppressions or not os.path.isfile(suppressions[0]):
            faults.append(f"{name}: no leak suppressions file in its environment")
        if not any(v.startswith("ASAN_OPTIONS=") for v in environment):
            faults.append(f"{name}: no ASAN_OPTIONS in its environment")
    return faults


if __name__ == "__main__":
    sys.exit(run_check(__doc__, limit_faults, "tests"))
