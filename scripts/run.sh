#!/usr/bin/env bash
# Builds the window and the tools (no tests) and starts the window. Without a real port
# (TANDREL_COM1 unset) it first starts the simulated inverter on a pseudo-terminal and connects
# "Com1" to it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tandrel tandrel-cli tandrel-file inverter-sim

if [ -z "${TANDREL_COM1:-}" ]; then
    link="${XDG_RUNTIME_DIR:-/tmp}/tandrel-sim-$$"
    build/inverter-sim --link "$link" --station 01 --baud 4800 --reply-delay 10 \
        --log "${link}.log" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null || true; rm -f "$link"' EXIT
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
    export TANDREL_COM1="$link"
    echo "Simulated inverter, station 01, on $link (frame log: ${link}.log)"
fi
build/tandrel "$@"
