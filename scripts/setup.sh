# Shared by scripts/play and scripts/test: installs what the build needs on
# Debian 12 when it is missing. Sourced, not run.
#
# KRELVINA_SKIP_PACKAGES=1 skips the package step, for a machine that has the
# tools and libraries installed some other way than by dpkg. Where there is no
# dpkg at all, the step names what is needed and goes on.

# What building and running the game needs (the windows are laid out for
# Liberation Sans; the title is drawn in DejaVu Serif); the tests name what
# they need on top.
KRELVINA_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev libxcb-shm0-dev libfontconfig-dev
                   fonts-liberation2 fonts-dejavu-core)

krelvina_missing_packages() {
    local Missing=() Package
    for Package in "${KRELVINA_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q 'install ok installed' \
            || Missing+=("$Package")
    done
    echo "${Missing[@]}"
}

krelvina_install_packages() {
    if [ "${KRELVINA_SKIP_PACKAGES:-0}" = 1 ]; then
        return 0
    fi
    # Without dpkg nothing can be checked or installed here: say what is
    # needed and go on, for the build to tell what it still misses.
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "No dpkg here, so no package is checked or installed. What is needed, as" \
             "Debian 12 packages (install what gives the same on this system):" >&2
        echo "  ${KRELVINA_PACKAGES[*]} $*" >&2
        return 0
    fi
    local Missing
    Missing=$(krelvina_missing_packages "$@")
    [ -z "$Missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $Missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $Missing
    else
        echo "Missing packages. Run:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y $Missing" >&2
        exit 1
    fi
}

# The Debian mirror (and its security and update suites) that this machine's
# apt uses for Debian 12, and nothing else it may list, as one-line sources
# for mmdebstrap; exits when there is none.
krelvina_debian_sources() {
    local Sources
    Sources=$(krelvina_listed_debian_sources)
    if [ -z "$Sources" ]; then
        apt-get update -qq
        Sources=$(krelvina_listed_debian_sources)
    fi
    if [ -z "$Sources" ]; then
        echo "This machine's apt lists no Debian 12 (bookworm) mirror." >&2
        exit 1
    fi
    echo "$Sources"
}

krelvina_listed_debian_sources() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Created-By: Packages' 'Origin: Debian' | sort -u |
        awk '$2 ~ /^bookworm(-|$)/ { Components[$1 " " $2] = Components[$1 " " $2] " " $3 }
             END { for (Suite in Components) print "deb " Suite Components[Suite] }' | sort
}
