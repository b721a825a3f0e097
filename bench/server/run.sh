#!/usr/bin/env bash
# Side-by-side figures for vorlane-server (not run by the tests):
#  1. wrk POSTing the order request to vorlane-server and to nginx serving the same reply from a
#     file, keep-alive, 64 and 512 connections;
#  2. event-store rows/s beside the sqlite3 CLI inserting the same rows in one transaction.
#
# usage: bench/server/run.sh [BUILD_DIR]   (default: build/ of the repository)
# env:   THREADS (server threads = nginx workers, default 1), DURATION (default 5s),
#        ROWS (event-store rows, default 200000), SERVER_CORES, LOAD_CORES (lib.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need wrk nginx sqlite3 curl taskset python3

threads=${THREADS:-1}
duration=${DURATION:-5s}
rows=${ROWS:-200000}
store_bin=$build/bench/server/bench_event_store
cores=$(first_cores "$server_cores" "$threads")
order_path=/android/ad/videoad/videoad_quorvel_android.pl
export ORDER_BODY_FILE=$here/order_body.txt

start_server events "$server_bin" "$cores" --threads "$threads"
server_url=http://127.0.0.1:$port_events$order_path
mkdir -p "$work/www$(dirname $order_path)"
curl -s --data-binary @"$ORDER_BODY_FILE" "$server_url" >"$work/www$order_path"
start_nginx "$threads" "$cores"
nginx_url=http://127.0.0.1:$port_nginx$order_path
[ "$(curl -s --data-binary @"$ORDER_BODY_FILE" "$nginx_url")" = "$(cat "$work/www$order_path")" ] ||
  { echo "run.sh: nginx reply differs" >&2; exit 1; }

echo "reply: $(cat "$work/www$order_path")   threads/workers: $threads   duration: $duration"
declare -A rate
for conns in 64 512; do
  read -r rate[server$conns] _ < <(wrk_run "$server_url" "$here/order.lua" "$conns" "$duration")
  read -r rate[nginx$conns] _ < <(wrk_run "$nginx_url" "$here/order.lua" "$conns" "$duration")
  echo "connections $conns: vorlane-server ${rate[server$conns]} req/s, nginx ${rate[nginx$conns]} req/s"
done
awk -v s64="${rate[server64]}" -v n64="${rate[nginx64]}" -v s512="${rate[server512]}" 'BEGIN {
  printf "server/nginx at 64 connections: %.2f (goal >= 0.8)\n", s64 / n64
  printf "server 512/64 connections:      %.2f (goal >= 0.8)\n", s512 / s64 }'
stored=$(sqlite3 "$work/events.sqlite" 'SELECT COUNT(*) FROM events')
echo "events stored during the HTTP runs: $stored"

# Event store against the sqlite3 CLI, same schema and rows.
store_line=$("$store_bin" --db "$work/store.sqlite" --rows "$rows")
echo "$store_line"
"$store_bin" --db "$work/cli.sqlite" --rows 0
"$store_bin" --sql "$work/rows.sql" --rows "$rows"
start=$(date +%s.%N)
sqlite3 "$work/cli.sqlite" <"$work/rows.sql"
end=$(date +%s.%N)
cli_rate=$(awk -v r="$rows" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", r / (b - a) }')
echo "sqlite3 CLI: $rows rows in one transaction = $cli_rate rows/s"
store_rate=$(echo "$store_line" | sed -n 's/.*= \([0-9]*\) rows\/s/\1/p')
awk -v s="$store_rate" -v c="$cli_rate" 'BEGIN { printf "event store/CLI: %.2f (goal >= 0.5)\n", s / c }'
