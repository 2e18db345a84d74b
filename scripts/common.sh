# Shared by scripts/run and scripts/test.
set -euo pipefail

QUILLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages USE...: installs the listed packages of those uses that are missing.
install_packages() {
    local uses="$*" missing=() use pkg
    while read -r use pkg; do
        [[ -z "$use" || "$use" == \#* ]] && continue
        [[ " $uses " == *" $use "* ]] || continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$QUILLO_ROOT/scripts/packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0

    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing and this is not root: ${missing[*]}" >&2
            echo "Install them as root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_jobs() {
    nproc 2>/dev/null || echo 2
}
