#!/usr/bin/env bash
# Checks the formatting of the C++ sources, builds Tandrel and runs every test twice: in the
# normal build and in the Debug build with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs each fuzz target of the Jet engine briefly; last the Windows compile check and the Windows
# branches' tests under Wine. Here warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=30
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Formatting first: it takes a second and needs no build, so a run that fails on it fails at once.
echo "== clang-format"
mapfile -d '' sources < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    names=$(grep -Eo '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u || true)
    echo "Not formatted as .clang-format says (clang-format -i mends them):" >&2
    printf '%s\n' "${names:-$report}" >&2
    exit 1
fi

for config in "build RelWithDebInfo" "build-asan Debug"; do
    read -r dir type <<<"$config"
    echo "== $dir ($type)"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTANDREL_WERROR=ON >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done

# Each fuzz target from the seeds alone, into a corpus of this run's own that the next run drops
# (a grown corpus of a longer fuzzing stays untouched). The fuzzers print every input that finds
# new code: their log is shown only when one fails.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
for target in jet_reader_fuzz jet_verify_fuzz; do
    echo "== build-fuzz ($target, $fuzz_seconds s)"
    corpus=build-fuzz/test-corpus-$target
    log=build-fuzz/test-$target.log
    rm -rf "$corpus"
    mkdir -p "$corpus"
    if ! bench/fuzz-jet-reader.sh "$fuzz_seconds" build-fuzz "$target" "$corpus" >"$log" 2>&1; then
        tail -n 120 "$log" # a sanitizer's report runs to some 80 lines
        echo "$target failed: its input is in build-fuzz/findings-$target, its log in $log" >&2
        exit 1
    fi
    grep '^Done' "$log"
done

# Windows: every file of a Windows build compiles for it, and the branches free of Qt pass their
# tests under Wine.
scripts/windows-check.sh
scripts/wine-tests.sh build
