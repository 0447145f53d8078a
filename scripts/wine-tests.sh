#!/usr/bin/env bash
# The Windows branches that need no Qt (tests/windows/), built with MinGW-w64 and run under Wine
# with CTest, no display needed. The code page's test compares against the table that the native
# build's ICU makes.
#   scripts/wine-tests.sh [NATIVE_BUILD [TREE]]   defaults: build, build-wine
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
tree=${2:-build-wine}

cmake --build "$native" --target code_page_932_table >/dev/null
mkdir -p "$tree"
"$native/code_page_932_table" >"$tree/code_page_932.txt"

cmake -S tests/windows -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$PWD/tests/windows/mingw-w64.cmake" \
    -DTANDREL_CODE_PAGE_TABLE="$(realpath "$tree/code_page_932.txt")" >/dev/null
cmake --build "$tree" -j"${JOBS:-$(nproc)}" >/dev/null

# A Wine prefix of the tree's own, made at the first run (some seconds). Wine's server ends by
# itself once the last test has.
WINEPREFIX=$(realpath "$tree")/wine-prefix
export WINEPREFIX WINEDEBUG=-all
ctest --test-dir "$tree" --output-on-failure -j"${JOBS:-$(nproc)}"
