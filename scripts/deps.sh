# Sourced by the set-up scripts: installs the Debian packages a step needs
# when they are missing (with sudo unless running as root).
zyl_need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the library, the tool and the data package needs.
ZYL_BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config)
# What the test suites add: glibc's charmaps (locales, read through gzip) let
# the charsets test compare the committed charset sources with their origin.
ZYL_TEST_PACKAGES=(googletest libgtest-dev locales gzip)
