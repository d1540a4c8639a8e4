#!/bin/sh
# Runs a Windows program under wine with the folders of the libraries it
# loads on its path: run.sh QT_BIN_FOLDER RUNTIME_FOLDER PROGRAM [ARGUMENT...]
# Wine's own messages are left out unless WINEDEBUG asks for them.
WINEPATH="Z:$1;Z:$2"
WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH WINEDEBUG
shift 2
exec wine "$@"
