#!/bin/sh
# Runs a Windows program under wine with the folders of the libraries it
# loads on its path: run.sh QT_BIN_FOLDER RUNTIME_FOLDER PROGRAM [ARGUMENT...]
# Wine's own messages are left out unless WINEDEBUG asks for them.
#
# Wine's server kills a process with SIGKILL when it is still there half a
# second after its last thread ended; on a machine whose cores are busy the
# process's own exit can take longer, and the kill lands on a program whose
# work is done. One case, and only this, is run again, at most twice, each
# time said on the error output: one GoogleTest test (--gtest_filter) ended
# by a signal although its XML report, written before the program ends,
# records it as passed. A test that failed, or was killed before it passed,
# is never run again.
WINEPATH="Z:$1;Z:$2"
WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH WINEDEBUG
shift 2

Reruns=2
Program=$1
Mode=plain
for Argument in "$@"; do
    case $Argument in
    --gtest_list_tests)
        Mode=plain
        break
        ;;
    --gtest_filter=*) Mode=test ;;
    esac
done
[ "$Mode" = plain ] && exec wine "$@"

Scratch=$(mktemp -d)
trap 'rm -rf "$Scratch"' EXIT

# Ends this script as the program ended: by the same signal, or the status.
end_as() {
    rm -rf "$Scratch"
    trap - EXIT
    if [ "$1" -gt 128 ]; then
        kill -s "$(kill -l "$1")" $$
    fi
    exit "$1"
}

# The XML report records one test, passed: run to completion, no failure.
passed_in_report() {
    [ -s "$1" ] &&
        grep -q '<testsuites tests="1" failures="0" disabled="[0-9]*" errors="0"' "$1" &&
        grep -q 'result="completed"' "$1" &&
        ! grep -q '<failure' "$1" &&
        ! grep -q '<skipped' "$1"
}

Try=0
while :; do
    Report="$Scratch/report-$Try.xml"
    Status=0
    wine "$@" "--gtest_output=xml:Z:$Report" || Status=$?
    if [ "$Try" -lt "$Reruns" ] && [ "$Status" -gt 128 ] && passed_in_report "$Report"; then
        Try=$((Try + 1))
        echo "run.sh: $Program ended by signal $(kill -l "$Status") after GoogleTest" \
            "recorded the test as passed; running it again ($Try of $Reruns)" >&2
        continue
    fi
    end_as "$Status"
done
