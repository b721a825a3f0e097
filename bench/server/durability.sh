#!/usr/bin/env bash
# Durability trial: CLIENTS clients post logged events to vorlane-server, which is killed with
# SIGKILL at a random moment; it is started again on the same database, and every event that was
# answered 200 must be in it. Prints per trial the acknowledged events, how many of them are
# missing and the acknowledged req/s before the kill; then the totals. The goal is 0 missing
# over all trials. With BASELINE (an older build) the same trials run against it as well.
#
# usage: bench/server/durability.sh [BUILD_DIR]
# env:   TRIALS=10, CLIENTS=16, THREADS=1, KILL_AFTER="1.0 3.0" (random seconds in this range),
#        SERVER_CORES, LOAD_CORES, BASELINE (lib.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need curl taskset python3

trials=${TRIALS:-10}
clients=${CLIENTS:-16}
threads=${THREADS:-1}
read -r kill_low kill_high <<<"${KILL_AFTER:-1.0 3.0}"
cores=$(first_cores "$server_cores" "$threads")

# missing ACKS DB: acknowledged events (lines "CLIENT N") that the database does not hold.
missing() {
  python3 - "$1" "$2" <<'PY'
import json, sqlite3, sys
acks = {tuple(line.split()) for line in open(sys.argv[1])}
db = sqlite3.connect(sys.argv[2])
stored = set()
for (fields,) in db.execute("SELECT fields FROM events"):
    values = dict(json.loads(fields))
    stored.add((values.get("client"), values.get("n")))
print(len(acks - stored))
PY
}

trial() {
  local name=$1 bin=$2 run=$3
  local db=$work/$name.sqlite
  rm -f "$db" "$db-wal" "$db-shm"
  start_server "$name" "$bin" "$cores" --threads "$threads"
  local port_var=port_$name pid_var=pid_$name
  local port=${!port_var} pid=${!pid_var}
  taskset -c "$load_cores" python3 "$here/post_load.py" --port "$port" --clients "$clients" \
    --acks "$work/$name.acks" >"$work/$name.load" &
  local load=$!
  sleep "$(python3 -c "import random; print(random.uniform($kill_low, $kill_high))")"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  wait "$load"
  # Started again on the same database: it must open (recovering its log) and serve.
  start_server "$name" "$bin" "$cores" --threads "$threads"
  port=${!port_var}
  pid=${!pid_var}
  curl -sf "http://127.0.0.1:$port/health" >/dev/null || { echo "$name did not serve after the restart" >&2; exit 1; }
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  local acked lost rate
  acked=$(wc -l <"$work/$name.acks")
  lost=$(missing "$work/$name.acks" "$db")
  rate=$(sed -n 's/.*= \([0-9]*\) req\/s/\1/p' "$work/$name.load")
  printf "trial %2d %-8s acknowledged %7d  missing %5d  %6s req/s\n" "$run" "$name" "$acked" "$lost" "$rate"
  echo "$acked $lost $rate" >>"$work/$name.totals"
  pids=()
}

echo "== $trials trials, $clients clients, $threads server thread(s) on cores $cores, load on $load_cores," \
  "kill -9 after $kill_low-$kill_high s"
targets=(server)
[ -n "$baseline" ] && targets+=(baseline)
for run in $(seq "$trials"); do
  trial server "$server_bin" "$run"
  [ -n "$baseline" ] && trial baseline "$baseline" "$run"
done
for name in "${targets[@]}"; do
  awk -v name="$name" '{ acked += $1; lost += $2; print $3 > "/dev/stderr" }
    END { printf "%-8s acknowledged %d, missing %d over %d trials\n", name, acked, lost, NR }' \
    "$work/$name.totals" 2>"$work/$name.rates"
  echo "         req/s: $(spread <"$work/$name.rates")"
done
