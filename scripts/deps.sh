# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs, once, and only those that are missing. As root it installs them
# without asking; otherwise it prints the one command that does and stops.
# usage: vz_install_packages pkg...
vz_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with this command, then run this script again:" >&2
        echo "  sudo sh -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
        exit 1
    fi
    echo "Installing the missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # On a fresh machine another apt (the first boot's updates) often holds
    # the package lock for some minutes: wait for it rather than fail.
    local wait=${VZ_APT_LOCK_WAIT:-600}
    if vz_apt_busy; then
        echo "Another apt or dpkg process holds the package lock; waiting up to $wait seconds for it"
    fi
    # The timeout covers dpkg's lock; the lists' lock of "update" is waited
    # for here too, where fuser can tell who holds it.
    local waited=0
    until apt-get -o DPkg::Lock::Timeout="$wait" update; do
        if ! vz_apt_busy || [ "$waited" -ge "$wait" ]; then
            echo "apt-get update failed" >&2
            exit 1
        fi
        echo "The package lists are locked by another apt process; trying again in 10 seconds"
        sleep 10
        waited=$((waited + 10))
    done
    apt-get -o DPkg::Lock::Timeout="$wait" install -y "${missing[@]}"
}

# True while another process holds one of apt's or dpkg's locks.
vz_apt_busy() {
    local lock
    command -v fuser >/dev/null || return 1
    for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
        /var/cache/apt/archives/lock; do
        [ -e "$lock" ] && fuser "$lock" >/dev/null 2>&1 && return 0
    done
    return 1
}

# What building the editor needs (librsvg2-bin draws the icons).
VZ_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev librsvg2-bin)
# What running it on a desktop adds: a font for the Japanese window.
VZ_RUN_PACKAGES=(fonts-noto-cjk)
# What the tests, the benchmarks, the fuzzer and the package check add
# (util-linux gives setpriv, for writes that must fail even for root; acl and
# attr give setfacl and setfattr, for the attributes a store keeps).
VZ_TEST_PACKAGES=(libbenchmark-dev util-linux acl attr clang clang-format libclang-rt-dev dpkg-dev file
    appstream desktop-file-utils)
