# Shared by windows_qt.sh and web_qt.sh: unpacks Debian's own qt6-base source
# into the folder given and prints the source folder. Sourced, not run.
#
# It is the source of the very version the host's Qt tools (moc, rcc, uic)
# come from, with Debian's patches applied. Where apt has no source entry, one
# is made from the machine's own deb entries for its release, so the source
# comes from the same mirror as its packages.
krelvina_qt_source() {
    local Work=$1
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
       ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        local Suite Entries
        Suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        Entries=$(python3 scripts/deb_src_sources.py "$Suite")
        if [ -z "$Entries" ]; then
            echo "No apt entry for $Suite to take Qt's source from; add a deb-src entry." >&2
            exit 1
        fi
        echo "$Entries" >/etc/apt/sources.list.d/krelvina-deb-src.sources
        apt-get update -qq
    fi
    (cd "$Work" && apt-get source -qq qt6-base >source.log 2>&1) || {
        cat "$Work/source.log" >&2
        exit 1
    }
    find "$Work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*'
}
