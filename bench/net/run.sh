#!/usr/bin/env bash
# Times 1000 retrievals of small files from a loopback nginx: the engine's HttpClient polled in a
# loop (bench/net/NetBench.cpp) beside one curl process fetching the same URLs, both serially on a
# reused connection and with CONCURRENCY transfers in parallel. Prints the wall times and the
# ratio client / curl (whole processes, best of ROUNDS).
#
# Usage: bench/net/run.sh [BUILD_DIR]
#   environment: COUNT=1000 CONCURRENCY=16 ROUNDS=5, NET_BENCH=path of net_bench if not in BUILD_DIR
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
count=${COUNT:-1000}
concurrency=${CONCURRENCY:-16}
rounds=${ROUNDS:-5}
bench=${NET_BENCH:-$build/bench/net/net_bench}
[[ -x $bench ]] || { echo "run.sh: $bench not built (cmake --build $build --target net_bench)" >&2; exit 2; }
command -v nginx >/dev/null || { echo "run.sh: nginx is not installed" >&2; exit 2; }

work=$(mktemp -d)
nginx_pid=
cleanup() {
    [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/www" "$work/logs"
head -c 1024 /dev/zero | tr '\0' 'x' > "$work/item"
for ((i = 0; i < count; i++)); do
    ln "$work/item" "$work/www/item$i.txt"
    echo "http://127.0.0.1:$port/item$i.txt" >> "$work/urls"
    printf 'url = "http://127.0.0.1:%s/item%d.txt"\noutput = "/dev/null"\n' "$port" "$i" >> "$work/curl.cfg"
done
cat > "$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 4096; }
http {
    access_log off;
    keepalive_requests 1000000;
    client_body_temp_path $work/logs;
    proxy_temp_path $work/logs;
    fastcgi_temp_path $work/logs;
    uwsgi_temp_path $work/logs;
    scgi_temp_path $work/logs;
    server {
        listen 127.0.0.1:$port;
        root $work/www;
    }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log" &
nginx_pid=$!
for _ in $(seq 50); do curl -sf -o /dev/null "http://127.0.0.1:$port/item0.txt" && break; sleep 0.1; done

# Best wall time in seconds of a command over the rounds.
best_of() {
    local best=
    for ((r = 0; r < rounds; r++)); do
        local start=$EPOCHREALTIME
        "$@" > /dev/null 2>&1
        local end=$EPOCHREALTIME
        best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; print (best == "" || t < best) ? t : best }')
    done
    printf '%.3f' "$best"
}

report() {
    local label=$1 client=$2 curl=$3
    printf '%-28s client %6s s   curl %6s s   ratio %s\n' "$label" "$client" "$curl" \
        "$(awk -v a="$client" -v b="$curl" 'BEGIN { printf "%.2f", a / b }')"
}

"$bench" "$work/urls" "$concurrency"
serial_client=$(best_of "$bench" "$work/urls" 1)
serial_curl=$(best_of curl -s --no-progress-meter -K "$work/curl.cfg")
parallel_client=$(best_of "$bench" "$work/urls" "$concurrency")
parallel_curl=$(best_of curl -s --no-progress-meter --parallel --parallel-max "$concurrency" -K "$work/curl.cfg")
echo "$count retrievals of 1 KiB from nginx on loopback, best of $rounds:"
report "one at a time" "$serial_client" "$serial_curl"
report "$concurrency at a time" "$parallel_client" "$parallel_curl"
