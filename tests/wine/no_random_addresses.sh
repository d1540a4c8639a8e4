#!/bin/sh
# Runs a command, and every program it starts, without address randomisation:
# what every start of wine here goes through (the tests' launcher in
# UnderWine.cmake, scripts/windows, bench/exit_time.py).
#
# Debian's wine loader comes without its preloader, which would keep the low
# addresses wine needs free. The loader is linked at 0x7d000000 and Linux
# starts its heap at random within 1 GB above it, so about one start in 5000
# put the heap over the page wine maps at 0x7ffe0000 for the shared user
# data: wine ended at once with status 1 and, with its messages off, said
# nothing. Without randomisation the heap lies right after the loader; the
# programs wine starts inherit that.
exec setarch --addr-no-randomize "$@"
