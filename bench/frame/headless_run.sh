#!/usr/bin/env bash
# A headless game run drawn offscreen beside the same run without drawing (--no-render): the
# longest frame after the first against the median frame of the drawn run, and the peak memory
# of the drawn run against the undrawn one. Runs are alternated; prints each pair and the
# ratios as min / median / max over ROUNDS.
#
# Usage: bench/frame/headless_run.sh [BUILD_DIR]
#   environment: SECONDS_RUN=60 ROUNDS=3 SIZE=540x960, VANTORIX=path of the app if not in BUILD_DIR,
#   CORES=2-5 to pin both runs to those cores (and give the software rasteriser as many threads)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
seconds=${SECONDS_RUN:-60}
rounds=${ROUNDS:-3}
size=${SIZE:-540x960}
app=${VANTORIX:-$build/app/vantorix}
[[ -x $app ]] || { echo "headless_run.sh: $app not built" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "headless_run.sh: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

pin=()
if [[ -n ${CORES:-} ]]; then
    pin=(taskset -c "$CORES")
    LP_NUM_THREADS=$(taskset -c "$CORES" nproc)
    export LP_NUM_THREADS
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: prints "maxAfterFirstMs medianMs peakKiB" (max over every frame where the summary
# has no after-first figure).
run() {
    local name=$1
    shift
    "${pin[@]}" /usr/bin/time -f '%M' -o "$work/$name.rss" "$app" --headless "$@" --scene game --autopilot --seconds "$seconds" \
        --size "$size" --data-dir "$work/data-$name" --summary "$work/$name.json" >/dev/null 2>"$work/$name.err" ||
        { cat "$work/$name.err" >&2; exit 1; }
    python3 - "$work/$name.json" "$(cat "$work/$name.rss")" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))["timing"]
print(t.get("frameMsMaxAfterFirst", t["frameMsMax"]), t["frameMsP50"], sys.argv[2])
PY
}

printf '%-6s %14s %12s %8s %14s %14s %8s\n' round "max frame ms" "median ms" ratio "peak MiB" "no-render MiB" ratio
frame_ratios=()
memory_ratios=()
for ((r = 1; r <= rounds; r++)); do
    read -r max median drawn_kib < <(run drawn)
    read -r _ _ plain_kib < <(run plain --no-render)
    frame_ratio=$(python3 -c "print(f'{$max / $median:.2f}')")
    memory_ratio=$(python3 -c "print(f'{$drawn_kib / $plain_kib:.2f}')")
    frame_ratios+=("$frame_ratio")
    memory_ratios+=("$memory_ratio")
    printf '%-6s %14.2f %12.3f %8s %14.1f %14.1f %8s\n' "$r" "$max" "$median" "$frame_ratio" \
        "$(python3 -c "print($drawn_kib / 1024)")" "$(python3 -c "print($plain_kib / 1024)")" "$memory_ratio"
done

summary() {
    python3 -c 'import sys, statistics; v = sorted(map(float, sys.argv[2:])); print(f"{sys.argv[1]}: min {v[0]:.2f} median {statistics.median(v):.2f} max {v[-1]:.2f}")' "$@"
}
summary "longest frame / median frame (goal <= 3)" "${frame_ratios[@]}"
summary "peak memory drawn / no-render (goal <= 1.5)" "${memory_ratios[@]}"
