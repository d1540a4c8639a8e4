#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, once, into a
# cache outside the clone that every later run and every clone on this
# machine reuses; prints the installation's folder on the last line.
#
# The cache is keyed by Qt's version and a digest of the options and the
# toolchain below, so changing either builds a new Qt beside the old one.
# KRELVINA_CACHE moves the cache (default: ~/.cache/krelvina).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/qt_source.sh

Toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
# Core, Gui, Widgets, Test, the windows platform and the offscreen platform
# the tests run on (it needs FreeType, which comes bundled, as do zlib, PCRE2,
# HarfBuzz and libpng). OpenGL is turned off at its input: the feature alone
# leaves dynamic OpenGL on. Without Direct2D, DirectWrite 3 must go too, or
# qwindows.dll does not link. Tablet events need wintab.h, which Debian's
# source does not carry.
QtOptions=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DFEATURE_optimize_size=ON
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_qmake=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_doubleconversion=OFF
)

QtVersion=$(dpkg-query -W -f='${Version}' qt6-base-dev)
Digest=$( (printf '%s\n' "$QtVersion" "${QtOptions[@]}"; cat "$Toolchain") | sha256sum | cut -c1-12)
Cache=${KRELVINA_CACHE:-$HOME/.cache/krelvina}
Prefix=$Cache/qt-${QtVersion%%+*}-mingw-$Digest

if [ -f "$Prefix/.complete" ]; then
    echo "$Prefix"
    exit 0
fi

Work=$Cache/work-$Digest
rm -rf "$Work"
mkdir -p "$Work"
Source=$(krelvina_qt_source "$Work")

echo "Building Qt $QtVersion for Windows into $Prefix (about 25 minutes on two cores)" >&2
krelvina_qt_build "$Source" "$Work" "$Prefix" -DCMAKE_TOOLCHAIN_FILE="$Toolchain" "${QtOptions[@]}"
