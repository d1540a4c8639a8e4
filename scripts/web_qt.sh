#!/usr/bin/env bash
# Builds Qt for WebAssembly from Debian's own qt6-base source with Debian's
# emscripten, once, into a cache outside the clone that every later run and
# every clone on this machine reuses; prints the installation's folder on the
# last line. Beside Qt it holds emsdk/, the folder layout Qt's CMake expects
# of an Emscripten SDK, made of links to Debian's emscripten: point EMSDK at
# it to build with this Qt.
#
# The cache is keyed by Qt's version, the options below, the patches in
# scripts/qt-patches/ and emscripten's version, so changing any of them
# builds a new Qt beside the old one. KRELVINA_CACHE moves the cache
# (default: ~/.cache/krelvina).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/qt_source.sh

# Core, Gui, Widgets, Test and the wasm platform, which draws through WebGL
# and so needs OpenGL. Asyncify lets a modal window run its own event loop,
# as it does on the desktop. Static: the browser loads one program.
# Widgets and features the game never shows are left out: Qt's styles and
# the application object reach them, so the linker would keep them, and the
# page would download and compile them.
QtOptions=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF -DFEATURE_zstd=OFF -DFEATURE_qmake=OFF
    -DFEATURE_accessibility=OFF -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_inputdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
)
Patches=(scripts/qt-patches/*.patch)

QtVersion=$(dpkg-query -W -f='${Version}' qt6-base-dev)
EmVersion=$(dpkg-query -W -f='${Version}' emscripten)
Digest=$( (printf '%s\n' "$QtVersion" "$EmVersion" "${QtOptions[@]}"; cat "${Patches[@]}") |
    sha256sum | cut -c1-12)
Cache=${KRELVINA_CACHE:-$HOME/.cache/krelvina}
Prefix=$Cache/qt-${QtVersion%%+*}-wasm-$Digest

if [ -f "$Prefix/.complete" ]; then
    echo "$Prefix"
    exit 0
fi

# The SDK layout: .emscripten names the compiler's folder below EMSDK, and
# that folder holds Debian's emscripten with the compiler's commands beside.
Sdk=$Prefix/emsdk
Root=$Sdk/upstream/emscripten
rm -rf "$Sdk"
mkdir -p "$Root"
echo "EMSCRIPTEN_ROOT = '/upstream/emscripten'" >"$Sdk/.emscripten"
for Entry in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
    ln -s "$Entry" "$Root/"
done
for Command in emcc em++ emar emranlib emcmake em-config; do
    ln -s /usr/share/emscripten/wrapper "$Root/$Command"
done
# Debian's own Python runs the compiler's scripts: a version manager's
# shim in front of python3 costs a start of its own on every call.
export EMSDK=$Sdk EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs \
    EMSDK_PYTHON=/usr/bin/python3

Work=$Cache/work-$Digest
rm -rf "$Work"
mkdir -p "$Work"
Source=$(krelvina_qt_source "$Work")
for Patch in "${Patches[@]}"; do
    patch -d "$Source" -p1 -s <"$Patch"
done

echo "Building Qt $QtVersion for WebAssembly into $Prefix (about 18 minutes on two free cores)" >&2
krelvina_qt_build "$Source" "$Work" "$Prefix" "${QtOptions[@]}"
