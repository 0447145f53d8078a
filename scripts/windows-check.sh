#!/usr/bin/env bash
# The Windows compile check: every source file that a Windows build compiles (the window, the two
# tools, the tests that run on Windows) is compiled for x86_64-w64-mingw32 with Debian's MinGW-w64
# cross compiler, against the installed Qt 6 headers with Qt's win32-g++ mkspec, so that Qt's own
# Windows branches are taken. Syntax only: there is no Qt for Windows here to link against.
#   scripts/windows-check.sh [TREE]   TREE: the configure-only tree (default build-windows-check)
# A file that fails is named with its first errors, and the check exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-windows-check}
compiler=x86_64-w64-mingw32-g++-posix
jobs=${JOBS:-$(nproc)}

# Configured as a Windows build chooses its sources and targets, and never built: only moc runs,
# for the sources that include its output.
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_WERROR=ON \
    -DTANDREL_WINDOWS_COMPILE_CHECK=ON >/dev/null
mapfile -t autogen < <(cmake --build "$tree" --target help | sed -n 's/^\.\.\. \(.*_autogen\)$/\1/p')
cmake --build "$tree" -j"$jobs" --target "${autogen[@]}" >/dev/null

# One compile command of the database, made a syntax check with the cross compiler.
check_one() {
    local directory=$1 file=${2#"$PWD/"} command=$3 log
    command=$(sed -E -e "s#^[^ ]+ #$compiler #" -e 's#/mkspecs/linux-g\+\+( |$)#/mkspecs/win32-g++\1#' \
        -e 's# -fPIC( |$)# #' -e 's# -o [^ ]+# -fsyntax-only#' <<<"$command")
    if ! log=$(cd "$directory" && eval "$command" 2>&1); then
        printf 'windows-check: %s does not compile for Windows\n%s\n' "$file" \
            "$(grep -m 12 -E 'error|required from' <<<"$log")"
        return 1
    fi
}
export -f check_one
export compiler

# The hand-written files only; moc's output is made by the Windows build's own moc.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
jq -j --arg src "$(pwd)/" --arg tree "$(realpath "$tree")/" \
    '.[] | select((.file | startswith($src)) and (.file | startswith($tree) | not))
         | .directory, "\u0000", .file, "\u0000", .command, "\u0000"' \
    "$tree/compile_commands.json" >"$list"
total=$(($(tr -cd '\0' <"$list" | wc -c) / 3))
if ! xargs -0 -n 3 -P "$jobs" bash -c 'check_one "$@"' _ <"$list"; then
    echo "windows-check: some of the $total files do not compile for Windows"
    exit 1
fi
echo "windows-check: all $total files compile for Windows"
