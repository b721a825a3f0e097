#!/usr/bin/env bash
# Content cache: vorlane-server answering the order request for one app, for APP_COUNT apps
# (each with its own content file) in turn, and for random app ids that have no file. Each run
# prints the three req/s and the ratios rotate/one and unknown/one; then min/median/max of the
# ratios and of the one-app req/s. With BASELINE, each run measures both builds one after the
# other. Each run starts each server afresh (its event database removed after the run) and has
# it read every app once before timing. Goal: both ratios >= 0.9 (no cliff past the cache's
# size, made-up ids evict nothing).
# Beside each req/s ratio comes the same ratio from the server's CPU time per request (its
# process's user + system time over the requests wrk counted): one-app cost / other cost. It
# leaves out the time other processes take on the server's core, though not how much they slow
# the server's own work down on a shared machine.
#
# usage: bench/server/content_cache.sh [BUILD_DIR]
# env:   APP_COUNT=10000, RUNS=5, DURATION=5s (in seconds), CONNS=64, THREADS=1, SERVER_CORES,
#        LOAD_CORES, BASELINE (lib.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need wrk taskset python3

app_count=${APP_COUNT:-10000}
runs=${RUNS:-5}
duration=${DURATION:-5s}
conns=${CONNS:-64}
threads=${THREADS:-1}
cores=$(first_cores "$server_cores" "$threads")
order_path=/android/ad/videoad/videoad_quorvel_android.pl
export ORDER_BODY_FILE=$here/order_body.txt APP_COUNT=$app_count

# The demo content plus APP_COUNT apps, each with an order of its own.
cp -r "$content_dir" "$work/content"
python3 - "$work/content/apps" "$app_count" <<'PY'
import json, sys
for n in range(int(sys.argv[2])):
    with open(f"{sys.argv[1]}/com.bench.app{n}.json", "w") as out:
        json.dump({"videoad": {"order": [f"bench{n}", "admobinterstitial"], "played_gap_seconds": n % 90}}, out)
PY
content_dir=$work/content
clock_ticks=$(getconf CLK_TCK)

# The CPU time a process has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

targets=(server)
declare -A bins=([server]=$server_bin)
if [ -n "$baseline" ]; then
  targets+=(baseline)
  bins[baseline]=$baseline
fi

echo "== $app_count apps, $threads thread(s) on cores $cores, wrk on $load_cores, $conns connections, $duration per run"
for target in "${targets[@]}"; do : >"$work/$target.ratios"; done
# Each run measures every target in turn, so a baseline meets the same machine load as this build.
for run in $(seq "$runs"); do
  for target in "${targets[@]}"; do
    # A fresh server and database each run: every order request is logged, and a whole bench
    # would otherwise leave gigabytes of events on the disk.
    start_server "$target" "${bins[$target]}" "$cores" --threads "$threads"
    port_var=port_$target pid_var=pid_$target
    # Every app's content read once before the timed runs, as in a server that has been up.
    APP_MODE=rotate wrk_run "http://127.0.0.1:${!port_var}$order_path" "$here/apps.lua" "$conns" 1s >/dev/null
    modes=(one rotate unknown)
    (( run % 2 == 0 )) && modes=(unknown rotate one)
    declare -A rps=() cost=()
    for mode in "${modes[@]}"; do
      before=$(cpu_ticks "${!pid_var}")
      read -r rps[$mode] _ < <(APP_MODE=$mode wrk_run "http://127.0.0.1:${!port_var}$order_path" "$here/apps.lua" \
        "$conns" "$duration")
      cost[$mode]=$(awk -v t=$(( $(cpu_ticks "${!pid_var}") - before )) -v hz="$clock_ticks" -v r="${rps[$mode]}" \
        -v d="${duration%s}" 'BEGIN { printf "%.2f", t / hz * 1e6 / (r * d) }')
    done
    printf "run %d %-8s: one app %s req/s %s us | %d apps in turn %s req/s %s us (ratio %s, cpu %s) | unknown ids %s req/s %s us (ratio %s, cpu %s)\n" \
      "$run" "$target" "${rps[one]}" "${cost[one]}" "$app_count" "${rps[rotate]}" "${cost[rotate]}" \
      "$(ratio "${rps[rotate]}" "${rps[one]}")" "$(ratio "${cost[one]}" "${cost[rotate]}")" \
      "${rps[unknown]}" "${cost[unknown]}" "$(ratio "${rps[unknown]}" "${rps[one]}")" \
      "$(ratio "${cost[one]}" "${cost[unknown]}")"
    echo "$(ratio "${rps[rotate]}" "${rps[one]}") $(ratio "${rps[unknown]}" "${rps[one]}") ${rps[one]}" \
      "$(ratio "${cost[one]}" "${cost[rotate]}") $(ratio "${cost[one]}" "${cost[unknown]}") ${cost[one]}" \
      >>"$work/$target.ratios"
    stop_server "$target"
  done
done
for target in "${targets[@]}"; do
  echo "   $target rotate/one:  $(cut -d' ' -f1 "$work/$target.ratios" | spread)"
  echo "   $target unknown/one: $(cut -d' ' -f2 "$work/$target.ratios" | spread)"
  echo "   $target one app req/s: $(cut -d' ' -f3 "$work/$target.ratios" | spread %.0f)"
  echo "   $target rotate/one by cpu per request:  $(cut -d' ' -f4 "$work/$target.ratios" | spread)"
  echo "   $target unknown/one by cpu per request: $(cut -d' ' -f5 "$work/$target.ratios" | spread)"
  echo "   $target one app cpu us per request: $(cut -d' ' -f6 "$work/$target.ratios" | spread %.2f)"
done
