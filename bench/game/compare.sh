#!/usr/bin/env bash
# The game frame (autopilot, null renderer) of this build beside an older build of the same
# benchmarks, run alternately in one session, and the engine frame beside the plain loop over
# the same data in each build. Prints each round, then every ratio as min / median / max, and
# this build's allocations (per frame, share of frames that allocate, share of steady frames,
# per steady frame).
#
# Usage: bench/game/compare.sh OLD_BUILD_DIR [NEW_BUILD_DIR]
#   OLD_BUILD_DIR: a build of the older code, for example
#     git archive REV | tar -x -C /tmp/old && cmake -S /tmp/old -B /tmp/old/build -G Ninja \
#       -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build /tmp/old/build --target bench_game bench_frame
#   environment: ROUNDS=5, CPU=N to pin every run to one core (taskset)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
old=${1:?usage: compare.sh OLD_BUILD_DIR [NEW_BUILD_DIR]}
new=${2:-$repo/build}
rounds=${ROUNDS:-5}
pin=()
[[ -n ${CPU:-} ]] && pin=(taskset -c "$CPU")
for dir in "$old" "$new"; do
    for bin in bench/game/bench_game bench/frame/bench_frame; do
        [[ -x $dir/$bin ]] || { echo "compare.sh: $dir/$bin not built" >&2; exit 2; }
    done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One benchmark run as JSON: compare.sh reads the times and counters from it.
run() {
    "${pin[@]}" "$1" --benchmark_format=json "${@:2}" 2>/dev/null
}

for ((r = 1; r <= rounds; r++)); do
    run "$old/bench/game/bench_game" >"$work/old-game-$r.json"
    run "$new/bench/game/bench_game" >"$work/new-game-$r.json"
    run "$old/bench/frame/bench_frame" --benchmark_filter='EngineFrame|PlainLoop' >"$work/old-frame-$r.json"
    run "$new/bench/frame/bench_frame" --benchmark_filter='EngineFrame|PlainLoop' >"$work/new-frame-$r.json"
done

python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys

work, rounds = sys.argv[1], int(sys.argv[2])

def results(name):
    return {b["name"].split("/")[0]: b for b in json.load(open(f"{work}/{name}.json"))["benchmarks"]}

def ns(b):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
    return b["real_time"] * scale

rows, game, engine_new, engine_old = [], [], [], []
print(f"{'round':<6} {'game old us':>12} {'game new us':>12} {'new/old':>8} {'engine/plain old':>17} {'engine/plain new':>17}")
for r in range(1, rounds + 1):
    og, ng = results(f"old-game-{r}")["BM_GameFrame"], results(f"new-game-{r}")["BM_GameFrame"]
    of, nf = results(f"old-frame-{r}"), results(f"new-frame-{r}")
    game.append(ns(ng) / ns(og))
    engine_old.append(ns(of["BM_EngineFrame"]) / ns(of["BM_PlainLoop"]))
    engine_new.append(ns(nf["BM_EngineFrame"]) / ns(nf["BM_PlainLoop"]))
    rows.append(ng)
    print(f"{r:<6} {ns(og) / 1e3:12.1f} {ns(ng) / 1e3:12.1f} {game[-1]:8.2f} {engine_old[-1]:17.2f} {engine_new[-1]:17.2f}")

def summary(label, values, digits=2):
    v = sorted(values)
    print(f"{label}: min {v[0]:.{digits}f} median {statistics.median(v):.{digits}f} max {v[-1]:.{digits}f}")

summary("game frame new / old (goal <= 0.5)", game)
summary("engine frame / plain loop, new (goal <= 2)", engine_new)
summary("engine frame / plain loop, old", engine_old)
for key in ("allocs_per_frame", "allocating_frames", "steady_frames", "allocs_per_steady_frame"):
    summary(f"new game frame {key}", [b.get(key, float("nan")) for b in rows], 4)
PY
