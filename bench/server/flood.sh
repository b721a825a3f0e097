#!/usr/bin/env bash
# Hostile load (bench/server/flood.py): 1 MiB POSTs from CLIENTS clients for SECONDS while
# /health is timed and the server's memory sampled, then TRICKLERS connections sending a byte a
# second. Goals: memory bounded, /health within 100 ms throughout, every trickling connection
# closed within the header deadline (10 s) while /health keeps answering.
#
# usage: bench/server/flood.sh [BUILD_DIR]
# env:   SECONDS_FLOOD=30, CLIENTS=16, TRICKLERS=1000, THREADS=1, SERVER_CORES, LOAD_CORES (lib.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need taskset python3

threads=${THREADS:-1}
cores=$(first_cores "$server_cores" "$threads")
start_server flood "$server_bin" "$cores" --threads "$threads"
echo "== $threads server thread(s) on cores $cores, load on $load_cores"
taskset -c "$load_cores" python3 "$here/flood.py" --port "$port_flood" --pid "$pid_flood" \
  --clients "${CLIENTS:-16}" --seconds "${SECONDS_FLOOD:-30}" --tricklers "${TRICKLERS:-1000}"
