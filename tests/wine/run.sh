#!/bin/sh
# Runs a Windows program under wine with the folders of the libraries it
# loads on its path: run.sh QT_BIN_FOLDER RUNTIME_FOLDER PROGRAM [ARGUMENT...]
# Wine's own messages are left out unless WINEDEBUG asks for them.
#
# Wine's server kills a process with SIGKILL when it is still there half a
# second after its last thread ended; on a machine whose cores are busy the
# process's own exit can take longer, and the kill lands on a program whose
# work is done. Two cases, and only these, are run again, at most twice, each
# time said on the error output:
# - one GoogleTest test (--gtest_filter) ended by a signal although its XML
#   report, written before the program ends, records it as passed;
# - a listing of the tests (--gtest_list_tests) that failed and printed
#   nothing;
# - one test that failed without a word and without its XML report: the
#   program ended before GoogleTest began, as a silent listing does (seen
#   about once in six rounds of the Windows tests on busy cores, cause not
#   yet found in wine).
# A test that failed, or was killed before it passed, is never run again.
WINEPATH="Z:$1;Z:$2"
WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH WINEDEBUG
shift 2

Reruns=2
Program=$1
Mode=plain
for Argument in "$@"; do
    case $Argument in
    --gtest_list_tests) Mode=list ;;
    --gtest_filter=*) [ "$Mode" = plain ] && Mode=test ;;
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
    if [ "$Mode" = list ]; then
        Status=0
        wine "$@" >"$Scratch/list" || Status=$?
        if [ "$Status" -ne 0 ] && [ ! -s "$Scratch/list" ] && [ "$Try" -lt "$Reruns" ]; then
            Try=$((Try + 1))
            echo "run.sh: listing the tests of $Program ended with status $Status and printed" \
                "nothing; listing them again ($Try of $Reruns)" >&2
            continue
        fi
        cat "$Scratch/list"
        end_as "$Status"
    fi
    Report="$Scratch/report-$Try.xml"
    Status=0
    wine "$@" "--gtest_output=xml:Z:$Report" >"$Scratch/out" 2>"$Scratch/err" || Status=$?
    cat "$Scratch/out"
    cat "$Scratch/err" >&2
    if [ "$Try" -lt "$Reruns" ]; then
        if [ "$Status" -gt 128 ] && passed_in_report "$Report"; then
            Try=$((Try + 1))
            echo "run.sh: $Program ended by signal $(kill -l "$Status") after GoogleTest" \
                "recorded the test as passed; running it again ($Try of $Reruns)" >&2
            continue
        fi
        if [ "$Status" -ne 0 ] && [ "$Status" -le 128 ] && [ ! -e "$Report" ] &&
            [ ! -s "$Scratch/out" ] && [ ! -s "$Scratch/err" ]; then
            Try=$((Try + 1))
            echo "run.sh: $Program ended with status $Status before GoogleTest began," \
                "printing nothing; running it again ($Try of $Reruns)" >&2
            continue
        fi
    fi
    end_as "$Status"
done
