#!/usr/bin/env bash
# Side-by-side figures for vorlane-server (not run by the tests):
#  1. wrk POSTing the order request to vorlane-server and to nginx serving the same reply from a
#     file, keep-alive, 64 and 512 connections;
#  2. event-store rows/s beside the sqlite3 CLI inserting the same rows in one transaction.
#
# usage: bench/server/run.sh [BUILD_DIR]   (default: build/ of the repository)
# env:   THREADS (server threads = nginx workers, default 1), DURATION (default 5s),
#        ROWS (event-store rows, default 200000)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
threads=${THREADS:-1}
duration=${DURATION:-5s}
rows=${ROWS:-200000}
server_bin=$build/server/vorlane-server
store_bin=$build/bench/server/bench_event_store
"$here/setup.sh"
for tool in wrk nginx sqlite3 curl; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
ulimit -n 8192 2>/dev/null || true

work=$(mktemp -d)
chmod 755 "$work"  # nginx workers may run as another user
[ -n "${KEEP:-}" ] && echo "work dir: $work"
server_pid=
nginx_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
rps() { awk '/Requests\/sec/ {print $2}'; }

order_path=/android/ad/videoad/videoad_quorvel_android.pl
export ORDER_BODY_FILE=$here/order_body.txt
body=$(cat "$ORDER_BODY_FILE")

# vorlane-server
"$server_bin" --content "$build/server-content" --listen 127.0.0.1:0 --db "$work/events.sqlite" \
  --threads "$threads" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 50); do grep -q listening "$work/server.out" && break; sleep 0.1; done
server_port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.out")
server_url=http://127.0.0.1:$server_port$order_path

# nginx with the same reply as a static file; POST to a static file is answered through error_page.
mkdir -p "$work/www$(dirname $order_path)" "$work/nginx/logs"
curl -s -d "$body" "$server_url" >"$work/www$order_path"
nginx_port=$(free_port)
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  default_type "text/plain; charset=utf-8";
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    error_page 405 =200 \$uri;
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
sleep 0.5
nginx_url=http://127.0.0.1:$nginx_port$order_path
[ "$(curl -s -d "$body" "$nginx_url")" = "$(cat "$work/www$order_path")" ] || { echo "run.sh: nginx reply differs" >&2; exit 1; }

echo "reply: $(cat "$work/www$order_path")   threads/workers: $threads   duration: $duration"
declare -A rate
for conns in 64 512; do
  wrk_threads=$(( conns < 4 ? conns : 4 ))
  rate[server$conns]=$(wrk -t$wrk_threads -c$conns -d$duration -s "$here/order.lua" "$server_url" | rps)
  rate[nginx$conns]=$(wrk -t$wrk_threads -c$conns -d$duration -s "$here/order.lua" "$nginx_url" | rps)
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
