# Shared helpers of the server benches (sourced, not run). Each bench pins the server and the
# load generator to separate cores with taskset and gives nginx the same cores as the server.
#
# Environment every bench reads:
#   SERVER_CORES  cores of the server (and of nginx), default 1-4; a bench with T threads takes
#                 the first T of them
#   LOAD_CORES    cores of the load generator, default 8-13
#   BASELINE      another vorlane-server binary (an older build) measured beside this one
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${BUILD_DIR:-${1:-$here/../../build}}
server_bin=${SERVER_BIN:-$build/server/vorlane-server}
content_dir=${CONTENT_DIR:-$build/server-content}
server_cores=${SERVER_CORES:-1-4}
load_cores=${LOAD_CORES:-8-13}
baseline=${BASELINE:-}

[ -x "$server_bin" ] || { echo "$(basename "$0"): $server_bin is not built" >&2; exit 2; }
ulimit -n 20000 2>/dev/null || ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d /tmp/vx-server-bench.XXXXXX)
chmod 755 "$work"  # nginx workers may run as another user
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "work dir kept: $work" || rm -rf "$work"
}
trap cleanup EXIT

# Installs the bench tools when one is missing (bench/server/setup.sh), then checks again.
need() {
  for tool in "$@"; do command -v "$tool" >/dev/null || { "$here/setup.sh"; break; }; done
  for tool in "$@"; do command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is missing" >&2; exit 2; }; done
}

# The first N cores of a taskset list such as "1-4" or "1,3,5".
first_cores() {
  python3 - "$1" "$2" <<'PY'
import sys
cores = []
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    cores += range(int(a), int(b or a) + 1)
print(",".join(map(str, cores[:int(sys.argv[2])])))
PY
}
core_count() { first_cores "$1" 1000 | tr ',' '\n' | wc -l; }

# start_server NAME BIN CORES ARGS...: starts a vorlane-server in the background on a free port;
# sets port_NAME and pid_NAME.
start_server() {
  local name=$1 bin=$2 cores=$3
  shift 3
  taskset -c "$cores" "$bin" --content "$content_dir" --listen 127.0.0.1:0 --db "$work/$name.sqlite" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do grep -q '^listening on' "$work/$name.out" && break; sleep 0.05; done
  local port
  port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/$name.out")
  [ -n "$port" ] || { echo "$name did not start: $(cat "$work/$name.err")" >&2; exit 1; }
  printf -v "port_$name" %s "$port"
  printf -v "pid_$name" %s "$pid"
}

# stop_server NAME: stops the server started as NAME and deletes its database.
stop_server() {
  local pid_var=pid_$1
  kill "${!pid_var}" 2>/dev/null || true
  wait "${!pid_var}" 2>/dev/null || true
  rm -f "$work/$1.sqlite" "$work/$1.sqlite-wal" "$work/$1.sqlite-shm"
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# start_nginx WORKERS CORES: nginx serving $work/www, answering a POST to a file with the file
# (through error_page), keep-alive without a request limit; sets port_nginx.
start_nginx() {
  local workers=$1 cores=$2
  port_nginx=$(free_port)
  mkdir -p "$work/nginx/logs" "$work/www"
  cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $workers;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 8192; }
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
    listen 127.0.0.1:$port_nginx;
    root $work/www;
    error_page 405 =200 \$uri;
  }
}
CONF
  taskset -c "$cores" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
  pids+=("$!")
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port_nginx/" && break; sleep 0.05; done
}

# wrk_run URL SCRIPT CONNECTIONS DURATION: prints "REQ_PER_S P99_MS" (wrk on LOAD_CORES).
wrk_run() {
  local url=$1 script=$2 conns=$3 duration=$4
  local threads
  threads=$(core_count "$load_cores")
  (( threads > conns )) && threads=$conns
  taskset -c "$load_cores" wrk -t"$threads" -c"$conns" -d"$duration" --latency -s "$script" "$url" | awk '
    function ms(text) {
      if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
      if (text ~ /ms$/) return substr(text, 1, length(text) - 2)
      if (text ~ /s$/) return substr(text, 1, length(text) - 1) * 1000
      return text
    }
    /Requests\/sec/ { rps = $2 }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx or 3xx responses:/ { bad = $NF }
    END { if (bad > 0) printf "wrk: %d non-2xx replies\n", bad > "/dev/stderr"; printf "%.0f %.3f\n", rps, p99 }'
}

# min / median / max of the numbers on stdin, each printed with FORMAT (default %.3g).
spread() {
  sort -g | awk -v f="${1:-%.3g}" '{ v[NR] = $1 } END {
    printf "min " f "  median " f "  max " f, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
