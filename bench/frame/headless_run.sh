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

pin=()
if [[ -n ${CORES:-} ]]; then
    pin=(taskset -c "$CORES")
    LP_NUM_THREADS=$(taskset -c "$CORES" nproc)
    export LP_NUM_THREADS
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: prints "maxAfterFirstMs medianMs peakKiB peakAnonKiB peakFileKiB" (max over every
# frame where the summary has no after-first figure). The peak is the kernel's high-water mark of
# the whole resident set; the anonymous (heap, driver buffers) and file-backed (mapped libraries)
# parts are the highest each reached, sampled every 20 ms, since a drawn run maps a software
# rasteriser's libraries that an undrawn one never loads.
run() {
    local name=$1
    shift
    python3 - "$work/$name" "${pin[@]}" "$app" --headless "$@" --scene game --autopilot --seconds "$seconds" \
        --size "$size" --data-dir "$work/data-$name" --summary "$work/$name.json" <<'PY' || exit 1
import json, resource, subprocess, sys, time
out = sys.argv[1]
with open(out + ".err", "w") as err:
    child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=err)
peak = {"RssAnon": 0, "RssFile": 0}
while child.poll() is None:
    try:
        with open(f"/proc/{child.pid}/status") as status:
            for line in status:
                key, _, value = line.partition(":")
                if key in peak:
                    peak[key] = max(peak[key], int(value.split()[0]))
    except (FileNotFoundError, ProcessLookupError):
        pass
    time.sleep(0.02)
if child.returncode != 0:
    sys.stderr.write(open(out + ".err").read())
    sys.exit(1)
maxrss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
t = json.load(open(out + ".json"))["timing"]
print(t.get("frameMsMaxAfterFirst", t["frameMsMax"]), t["frameMsP50"], maxrss, peak["RssAnon"], peak["RssFile"])
PY
}

mib() { python3 -c "print(f'{$1 / 1024:.1f}')"; }
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
printf '%-6s %13s %10s %6s   %-22s %-22s %-22s\n' round "max frame ms" "median ms" ratio \
    "peak MiB (no-render)" "anon MiB (no-render)" "file MiB (no-render)"
frame_ratios=() memory_ratios=() anon_ratios=() file_ratios=()
for ((r = 1; r <= rounds; r++)); do
    read -r max median drawn_kib drawn_anon drawn_file < <(run drawn)
    read -r _ _ plain_kib plain_anon plain_file < <(run plain --no-render)
    frame_ratios+=("$(ratio "$max" "$median")")
    memory_ratios+=("$(ratio "$drawn_kib" "$plain_kib")")
    anon_ratios+=("$(ratio "$drawn_anon" "$plain_anon")")
    file_ratios+=("$(ratio "$drawn_file" "$plain_file")")
    printf '%-6s %13.2f %10.3f %6s   %-22s %-22s %-22s\n' "$r" "$max" "$median" "${frame_ratios[-1]}" \
        "$(mib "$drawn_kib") ($(mib "$plain_kib"))" "$(mib "$drawn_anon") ($(mib "$plain_anon"))" \
        "$(mib "$drawn_file") ($(mib "$plain_file"))"
done

summary() {
    python3 -c 'import sys, statistics; v = sorted(map(float, sys.argv[2:])); print(f"{sys.argv[1]}: min {v[0]:.2f} median {statistics.median(v):.2f} max {v[-1]:.2f}")' "$@"
}
summary "longest frame / median frame (goal <= 3)" "${frame_ratios[@]}"
summary "peak memory drawn / no-render (goal <= 1.5)" "${memory_ratios[@]}"
summary "  of which anonymous, drawn / no-render" "${anon_ratios[@]}"
summary "  of which file-backed, drawn / no-render" "${file_ratios[@]}"
