"""The tests of a build as CTest itself lists them, with their properties:
what every test really gets after test discovery."""

import json
import subprocess


def ctest_tests(ctest, build):
    """CTest's list of the build folder's tests, as json-v1 records."""
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]
