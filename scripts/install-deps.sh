#!/usr/bin/env bash
# Installs what Tandrel needs, only what is missing.
#   scripts/install-deps.sh --run   building and running the window and the tools: compiler,
#                                   Qt 6 and its Japanese texts, a Japanese font, bash completion
#   scripts/install-deps.sh         also testing and packaging: mdbtools, Xvfb, help2man,
#                                   desktop-file-utils, dpkg-dev, man, clang-format, clang with
#                                   its sanitizer and libFuzzer runtimes, Ninja, the MinGW-w64
#                                   cross compiler and Wine, and the npm test tools
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
          qt6-translations-l10n fonts-ipafont-gothic bash-completion)
full=true
[ "${1:-}" = "--run" ] && full=false
if $full; then
    packages+=(mdbtools xvfb xauth help2man desktop-file-utils dpkg-dev man-db
               clang-format clang libclang-rt-dev ninja-build)
    # The Windows compile check and the Wine tests (scripts/windows-check.sh, wine-tests.sh).
    packages+=(g++-mingw-w64-x86-64-posix jq wine wine64)
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# The independent Jet reader the tests compare against.
if $full && [ -f tests/tools/package-lock.json ] && [ ! -d tests/tools/node_modules/mdb-reader ]; then
    npm ci --prefix tests/tools --no-audit --no-fund --loglevel=error
fi
