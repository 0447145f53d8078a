#!/bin/sh
# Builds a libFuzzer target of the Jet engine in its own folder and runs it for a given time,
# seeded with the reader fixtures (Jackcess's index trees of three levels among them) and with
# databases our writer makes.
#   bench/fuzz-jet-reader.sh [SECONDS] [BUILD_DIR] [TARGET] [CORPUS_DIR]
# Defaults: 600, build-fuzz, jet_reader_fuzz (the reader); jet_verify_fuzz fuzzes the verification.
# Findings (crash-*, leak-*, timeout-*, oom-*) land in BUILD_DIR/findings-TARGET; the grown corpus
# is kept in CORPUS_DIR (BUILD_DIR/corpus-TARGET) so a later run continues from it.
set -eu

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
target=${3:-jet_reader_fuzz}
corpus=${4:-$build/corpus-$target}
fixtures=$root/../shared/fixtures

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTANDREL_FUZZ=ON -DTANDREL_SANITIZE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "$target" jet_fuzz_seeds
mkdir -p "$corpus" "$build/seeds" "$build/findings-$target"
build=$(cd "$build" && pwd) # the fuzzer runs from its findings folder
corpus=$(cd "$corpus" && pwd)
cp "$fixtures"/jet4/*.mdb "$fixtures"/paramfile/*.mdb "$fixtures"/jackcess/*.mdb "$build/seeds/"
"$build/jet_fuzz_seeds" "$build/seeds"

cd "$build/findings-$target"
exec "$build/$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "$build/seeds"
