"""The tests of a build as CTest itself lists them, with their properties:
what every test really gets after test discovery; and the frame of a check
over them."""

import json
import subprocess
import sys


def ctest_tests(ctest, build):
    """CTest's list of the build folder's tests, as json-v1 records."""
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]


def run_check(usage, faults_of, counted):
    """The program of a check started as `check.py CTEST BUILD_FOLDER`:
    prints each fault faults_of(tests, build) finds and a count of the tests
    and the faults. The exit status is 0 only when there are tests and no
    fault, 2 for a wrong call."""
    if len(sys.argv) != 3:
        print(usage)
        return 2
    ctest, build = sys.argv[1:]
    tests = ctest_tests(ctest, build)
    faults = faults_of(tests, build)
    for fault in faults:
        print(fault)
    print(f"{len(tests)} {counted}, {len(faults)} faults")
    return 1 if faults or not tests else 0
