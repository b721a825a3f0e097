#!/usr/bin/env bash
# vorlane-server with --threads T beside nginx with T workers on the same T cores, wrk on other
# cores, POSTing the order request the game sends (every POST is logged and answered only after
# its event is committed). For each T: RUNS alternated runs, each printing the pair and the ratio,
# then min/median/max of the ratios. Each server starts afresh for each of its runs, on an empty
# database that is deleted after it: every run measures the same store, and a run at 150 000
# req/s leaves no gigabyte of events behind. Goals: at 4 threads >= 0.8x nginx's req/s and p99 <= 1.5x;
# at 1 thread on one core (the event-store writer included) >= 0.9x and p99 <= 2x.
#
# usage: bench/server/scaling.sh [BUILD_DIR]
# env:   THREADS="1 4", RUNS=5, DURATION=5s, CONNS=64, SERVER_CORES, LOAD_CORES, BASELINE (lib.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need wrk nginx curl taskset python3

runs=${RUNS:-5}
duration=${DURATION:-5s}
conns=${CONNS:-64}
order_path=/android/ad/videoad/videoad_quorvel_android.pl
export ORDER_BODY_FILE=$here/order_body.txt

# measure TARGET CORES THREADS: prints "REQ_PER_S P99_MS" of one run against new, old or nginx.
measure() {
  local target=$1 cores=$2 threads=$3
  if [ "$target" = nginx ]; then
    wrk_run "http://127.0.0.1:$port_nginx$order_path" "$here/order.lua" "$conns" "$duration"
    return
  fi
  local bin=$server_bin
  [ "$target" = old ] && bin=$baseline
  start_server "$target" "$bin" "$cores" --threads "$threads"
  local port_var=port_$target
  wrk_run "http://127.0.0.1:${!port_var}$order_path" "$here/order.lua" "$conns" "$duration"
  stop_server "$target"
}

for threads in ${THREADS:-1 4}; do
  cores=$(first_cores "$server_cores" "$threads")
  start_server new "$server_bin" "$cores" --threads "$threads"
  mkdir -p "$work/www$(dirname $order_path)"
  curl -s --data-binary @"$ORDER_BODY_FILE" "http://127.0.0.1:$port_new$order_path" >"$work/www$order_path"
  stop_server new
  start_nginx "$threads" "$cores"
  reply=$(curl -s --data-binary @"$ORDER_BODY_FILE" "http://127.0.0.1:$port_nginx$order_path")
  [ "$reply" = "$(cat "$work/www$order_path")" ] || { echo "nginx reply differs: $reply" >&2; exit 1; }

  echo "== $threads thread(s) / worker(s) on cores $cores, wrk on $load_cores, $conns connections, $duration per run"
  echo "   reply: $reply"
  : >"$work/ratios"
  for run in $(seq "$runs"); do
    targets=(new nginx)
    [ -n "$baseline" ] && targets+=(old)
    (( run % 2 == 0 )) && targets=($(printf '%s\n' "${targets[@]}" | tac))
    declare -A rps=() p99=()
    for target in "${targets[@]}"; do
      # Through a file, not a pipe: the server it starts must stay in this shell's cleanup list.
      measure "$target" "$cores" "$threads" >"$work/run.out"
      read -r rps[$target] p99[$target] <"$work/run.out"
    done
    line=$(printf "run %d: server %s req/s p99 %s ms | nginx %s req/s p99 %s ms | ratio req/s %s p99 %s" "$run" \
      "${rps[new]}" "${p99[new]}" "${rps[nginx]}" "${p99[nginx]}" \
      "$(ratio "${rps[new]}" "${rps[nginx]}")" "$(ratio "${p99[new]}" "${p99[nginx]}")")
    if [ -n "$baseline" ]; then
      line+=$(printf " | baseline %s req/s p99 %s ms (server/baseline %s; baseline/nginx req/s %s p99 %s)" \
        "${rps[old]}" "${p99[old]}" "$(ratio "${rps[new]}" "${rps[old]}")" \
        "$(ratio "${rps[old]}" "${rps[nginx]}")" "$(ratio "${p99[old]}" "${p99[nginx]}")")
    fi
    echo "$line"
    baseline_ratios="0 0"
    [ -n "$baseline" ] && baseline_ratios="$(ratio "${rps[old]}" "${rps[nginx]}") $(ratio "${p99[old]}" "${p99[nginx]}")"
    echo "$(ratio "${rps[new]}" "${rps[nginx]}") $(ratio "${p99[new]}" "${p99[nginx]}") ${rps[new]} ${rps[nginx]} ${rps[old]:-0} $baseline_ratios" >>"$work/ratios"
  done
  echo "   server/nginx req/s: $(cut -d' ' -f1 "$work/ratios" | spread)"
  echo "   server/nginx p99:   $(cut -d' ' -f2 "$work/ratios" | spread)"
  echo "   server req/s:       $(cut -d' ' -f3 "$work/ratios" | spread)"
  echo "   nginx req/s:        $(cut -d' ' -f4 "$work/ratios" | spread)"
  if [ -n "$baseline" ]; then
    echo "   baseline req/s:     $(cut -d' ' -f5 "$work/ratios" | spread)"
    echo "   baseline/nginx req/s: $(cut -d' ' -f6 "$work/ratios" | spread)"
    echo "   baseline/nginx p99:   $(cut -d' ' -f7 "$work/ratios" | spread)"
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
done
