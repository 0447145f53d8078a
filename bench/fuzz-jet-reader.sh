#!/bin/sh
# Builds the Jet reader's libFuzzer target in its own folder and runs it for a given time,
# seeded with the reader fixtures and with databases our writer makes.
#   bench/fuzz-jet-reader.sh [SECONDS] [BUILD_DIR]     (defaults: 600, build-fuzz)
# Findings (crash-*, leak-*, timeout-*, oom-*) land in BUILD_DIR/findings; the grown corpus is kept
# in BUILD_DIR/corpus so a later run continues from it.
set -eu

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
fixtures=$root/../shared/fixtures

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTANDREL_FUZZ=ON -DTANDREL_SANITIZE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target jet_reader_fuzz jet_fuzz_seeds

mkdir -p "$build/corpus" "$build/seeds" "$build/findings"
cp "$fixtures"/jet4/*.mdb "$fixtures"/paramfile/*.mdb "$build/seeds/"
"$build/jet_fuzz_seeds" "$build/seeds"

cd "$build/findings"
exec "$build/jet_reader_fuzz" -max_total_time="$seconds" -max_len=1048576 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$build/corpus" "$build/seeds"
