#!/usr/bin/env python3
"""What run.sh runs again, and what it never does: a stand-in for wine, first
on the path, plays each attempt as the case's table says.

Usage: reruns_test.py RUN_SH"""

import os
import signal
import subprocess
import sys
import tempfile

# The stand-in: ATTEMPTS lists what each attempt does, the last one repeats;
# every attempt is counted in COUNT.
STAND_IN = r"""#!/bin/sh
echo x >> "$COUNT"
N=$(wc -l < "$COUNT")
Plan=$(echo "$ATTEMPTS" | tr ',' '\n' | sed -n "${N}p")
[ -n "$Plan" ] || Plan=$(echo "$ATTEMPTS" | tr ',' '\n' | tail -n 1)
Report=
for A in "$@"; do
    case $A in --gtest_output=xml:Z:*) Report=${A#--gtest_output=xml:Z:} ;; esac
done
report() {
    cat > "$Report" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="1" failures="$1" disabled="0" errors="0" time="0" timestamp="t" name="AllTests">
  <testsuite name="S" tests="1" failures="$1" disabled="0" skipped="0" errors="0" time="0">
    <testcase name="T" status="run" result="completed" time="0" classname="S">$2
    </testcase>
  </testsuite>
</testsuites>
EOF
}
case $Plan in
pass) echo "[       OK ] S.T" ;;
pass-killed) echo "[       OK ] S.T"; report 0 ""; kill -9 $$ ;;
fail) echo "Failure"; report 1 "<failure message=\"m\" type=\"\"/>"; exit 1 ;;
fail-killed) echo "Failure"; report 1 "<failure message=\"m\" type=\"\"/>"; kill -9 $$ ;;
skip-killed) report 0 "<skipped message=\"m\"/>"; kill -9 $$ ;;
killed) kill -9 $$ ;;
list) echo "S."; echo "  T" ;;
silent) exit 1 ;;
esac
"""

TEST = "--gtest_filter=S.T"
LIST = "--gtest_list_tests"
KILLED = -signal.SIGKILL

# (case, argument, attempts, the exit status, how many runs, how many notices)
CASES = [
    ("a passed test killed once passes", TEST, "pass-killed,pass", 0, 2, 1),
    ("a passed test killed every time ends killed", TEST, "pass-killed", KILLED, 3, 2),
    ("a failed assertion is not run again", TEST, "fail", 1, 1, 0),
    ("a failed test killed later is not run again", TEST, "fail-killed", KILLED, 1, 0),
    ("a skipped test killed later is not run again", TEST, "skip-killed", KILLED, 1, 0),
    ("a test killed before its report is not run again", TEST, "killed", KILLED, 1, 0),
    ("a test that ended silently is not run again", TEST, "silent,pass", 1, 1, 0),
    ("a listing lists as wine does", LIST, "list", 0, 1, 0),
    ("a listing that printed nothing is not listed again", LIST, "silent,list", 1, 1, 0),
]


def run_case(run_sh, folder, argument, attempts):
    count = os.path.join(folder, "count")
    if os.path.exists(count):
        os.remove(count)
    env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"], ATTEMPTS=attempts,
               COUNT=count)
    result = subprocess.run([run_sh, "/qt", "/runtime", "program.exe", argument], env=env,
                            capture_output=True, text=True, timeout=60)
    with open(count) as counted:
        runs = len(counted.readlines())
    return result, runs


def main():
    run_sh = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        wine = os.path.join(folder, "wine")
        with open(wine, "w") as stand_in:
            stand_in.write(STAND_IN)
        os.chmod(wine, 0o755)
        for name, argument, attempts, status, runs, notices in CASES:
            result, ran = run_case(run_sh, folder, argument, attempts)
            said = result.stderr.count("run.sh:")
            problems = []
            if result.returncode != status:
                problems.append(f"ended with {result.returncode}, not {status}")
            if ran != runs:
                problems.append(f"ran {ran} times, not {runs}")
            if said != notices:
                problems.append(f"said {said} reruns, not {notices}")
            if argument == LIST and status == 0 and result.stdout != "S.\n  T\n":
                problems.append(f"listed {result.stdout!r}")
            print(f"{'FAILED' if problems else 'ok    '} {name}"
                  + (": " + "; ".join(problems) if problems else ""))
            failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
