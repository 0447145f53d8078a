#!/usr/bin/env bash
# Builds Tandrel and runs every test twice: in the normal build and in the Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Here warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for config in "build RelWithDebInfo" "build-asan Debug"; do
    read -r dir type <<<"$config"
    echo "== $dir ($type)"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTANDREL_WERROR=ON >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done

# Windows: every file of a Windows build compiles for it, and the branches free of Qt pass their
# tests under Wine.
scripts/windows-check.sh
scripts/wine-tests.sh build
