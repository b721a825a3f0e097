#!/usr/bin/env bash
# What big replies cost the app: one VLWeb retrieval per case through net_big_reply (a process
# each, so every peak is its own), against bench/net/reply_server.py on loopback. Prints, per
# case, the outcome, the process's peak memory and the longest main-thread frame.
#
# Usage: bench/net/reply_costs.sh [BUILD_DIR]
#   environment: SIZE=1073741824 (bytes of the big replies), NET_BIG_REPLY=path of net_big_reply
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
size=${SIZE:-1073741824}
bench=${NET_BIG_REPLY:-$build/bench/net/net_big_reply}
[[ -x $bench ]] || { echo "reply_costs.sh: $bench not built (cmake --build $build --target net_big_reply)" >&2; exit 2; }

work=$(mktemp -d)
server_pid=
cleanup() {
    [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$repo/bench/net/reply_server.py" > "$work/port" &
server_pid=$!
for _ in $(seq 100); do [[ -s $work/port ]] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$work/port")"

echo "With the client's reply limits:"
"$bench" "$base/sized/$size" binary
"$bench" "$base/streamed/$size" binary
"$bench" "$base/sized/$size" text
"$bench" "$base/valid.png" image
"$bench" "$base/bomb.png" image
echo "With every limit raised to twice the size, so that the big replies pass:"
"$bench" "$base/sized/$size" binary $((2 * size))
"$bench" "$base/streamed/$size" binary $((2 * size))
"$bench" "$base/sized/$size" text $((2 * size))
