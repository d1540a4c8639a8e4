#!/usr/bin/env python3
"""Prints llvm-cov's report of one source file and fails unless every line of
every function in it was reached.

Usage: check_coverage.py LLVM_COV PROGRAM PROFDATA SOURCE

SOURCE is the end of the file's path (game/SavedGame.cpp): the path the
compiler recorded may be relative or hold "..".
"""

import json
import os
import re
import subprocess
import sys

# A line of `llvm-cov show`: its number, how often it ran (blank where there
# is no code) and the source.
SHOWN_LINE = re.compile(r"^\s*(\d+)\|\s*([0-9.]+[kMGTPE]?)?\|(.*)$")


def llvm_cov(tool, *arguments):
    return subprocess.run([tool, *arguments], check=True, capture_output=True,
                          text=True).stdout


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    tool, program, profile, source = sys.argv[1:]
    common = [program, f"-instr-profile={profile}"]
    data = json.loads(llvm_cov(tool, "export", "-format=text", *common))["data"][0]
    recorded = [f["filename"] for f in data["files"]
                if os.path.normpath(f["filename"]).endswith(os.path.normpath(source))]
    if len(recorded) != 1:
        print(f"{source}: not once in the coverage data ({recorded})")
        return 1
    recorded = recorded[0]

    print(llvm_cov(tool, "report", *common, recorded).rstrip())
    demangler = [f"-Xdemangler={d}" for d in ("llvm-cxxfilt", "c++filt")
                 if subprocess.run(["sh", "-c", f"command -v {d}"],
                                   capture_output=True).returncode == 0][:1]
    print(llvm_cov(tool, "report", "-show-functions", *demangler, *common, recorded).rstrip())

    counts = {}
    for line in llvm_cov(tool, "show", *common, recorded).splitlines():
        match = SHOWN_LINE.match(line)
        if match and match.group(2) is not None:
            counts[int(match.group(1))] = (match.group(2), match.group(3))

    functions = [f for f in data["functions"] if f["filenames"][0] == recorded]
    missed = 0
    for function in functions:
        # The first region of a function is its whole body.
        first, last = function["regions"][0][0], function["regions"][0][2]
        for number in range(first, last + 1):
            count, text = counts.get(number, (None, ""))
            if count == "0":
                missed += 1
                print(f"{source}:{number}: never reached ({function['name']}):{text}")
    print(f"{source}: {len(functions)} functions, {missed} of their lines never reached")
    return 1 if missed or not functions else 0


if __name__ == "__main__":
    sys.exit(main())
