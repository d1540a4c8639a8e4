# Shared by windows_qt.sh and web_qt.sh: unpacks Debian's own qt6-base source
# into the folder given and prints the source folder, and builds it. Sourced,
# not run. bench/web_build.sh takes Google Benchmark's source the same way.
#
# It is the source of the very version the host's Qt tools (moc, rcc, uic)
# come from, with Debian's patches applied. Where apt has no source entry, one
# is made from the machine's own deb entries for its release, so the source
# comes from the same mirror as its packages.
krelvina_qt_source() {
    krelvina_debian_source qt6-base "$1"
}

# Unpacks Debian's source of the package into the folder given and prints
# the source folder.
krelvina_debian_source() {
    local Package=$1 Work=$2
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
       ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        local Suite Entries
        Suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        Entries=$(python3 scripts/deb_src_sources.py "$Suite")
        if [ -z "$Entries" ]; then
            echo "No apt entry for $Suite to take $Package's source from; add a deb-src entry." >&2
            exit 1
        fi
        echo "$Entries" >/etc/apt/sources.list.d/krelvina-deb-src.sources
        apt-get update -qq
    fi
    (cd "$Work" && apt-get source -qq "$Package" >source.log 2>&1) || {
        cat "$Work/source.log" >&2
        exit 1
    }
    find "$Work" -mindepth 1 -maxdepth 1 -type d -name "$Package-*"
}

# Configures Qt's source with this machine's Qt as the host's tools and the
# options given, builds it, installs it into the prefix and marks it
# complete; the work folder goes. Prints the prefix.
krelvina_qt_build() {
    local Source=$1 Work=$2 Prefix=$3
    shift 3
    cmake -S "$Source" -B "$Work/build" -G Ninja -DQT_HOST_PATH=/usr \
          -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
          -DCMAKE_INSTALL_PREFIX="$Prefix" "$@" >"$Work/configure.log" 2>&1 || {
        tail -n 60 "$Work/configure.log" >&2
        exit 1
    }
    cmake --build "$Work/build" -j "$(nproc)" >"$Work/build.log" 2>&1 || {
        grep -B2 -A12 -m3 'error' "$Work/build.log" >&2 || tail -n 60 "$Work/build.log" >&2
        exit 1
    }
    cmake --install "$Work/build" >/dev/null
    touch "$Prefix/.complete"
    rm -rf "$Work"
    echo "$Prefix"
}
