#!/usr/bin/env bash
# Download benchmark: the download facility (bench/download_bench.exe under
# Wine) against curl and against WinINet alone (bench/wininet_floor.exe), on
# the same files from the local maker server in the same run, for a 10 MB
# and a 50 MB file, so that any growth of memory with the file size shows.
#
# The three readers take turns for ROUNDS rounds, so a change of load on
# the machine weighs on all of them alike. In a round curl fetches the file
# once, and each Wine program, started anew, fetches it five times: the
# first transfer of a Wine process (loading WinINet, the first connection)
# is a warm-up and is not counted. A 10 MB transfer lasts 15 to 30 ms
# here, so a scheduling hiccup of a few milliseconds moves one transfer by
# a third: the medians need many transfers. Prints the load average, each
# reader's median throughput, the facility's ratios to curl and to WinINet
# alone (of the medians, then of the best transfers), and the facility's
# working set before its first transfer and its peaks.
#
# Usage: tools/bench_download.sh [ROUNDS]    (default 5; without DISPLAY it
# starts an Xvfb on FONTIVA_DISPLAY, else on 96)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-5}
transfers=5  # per Wine program and round, the first of them a warm-up

build_dir="${FONTIVA_BUILD_DIR:-$FONTIVA_ROOT/build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$FONTIVA_ROOT" -B "$build_dir" \
        -DCMAKE_TOOLCHAIN_FILE="$FONTIVA_ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
mkdir -p "$FONTIVA_CACHE"
cmake --build "$build_dir" --target download_bench wininet_floor -j "$(nproc)" >"$FONTIVA_CACHE/bench_download_build.log" 2>&1 ||
    { cat "$FONTIVA_CACHE/bench_download_build.log" >&2; exit 1; }
bench_exe="$build_dir/bench/download_bench.exe"
floor_exe="$build_dir/bench/wininet_floor.exe"

work=$(mktemp -d /tmp/fontiva-bench-download.XXXXXX)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    if [ -n "${FONTIVA_XVFB_PID:-}" ]; then kill "$FONTIVA_XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

typeface="$work/root/LOL/Typeface"
mkdir -p "$typeface"
head -c $((10 * 1000 * 1000)) /dev/urandom >"$typeface/1.TTF"
head -c $((50 * 1000 * 1000)) /dev/urandom >"$typeface/2.TTF"

fontiva_start_server "$work/root" "$work/server.log"
server_pid=$FONTIVA_SERVER_PID base=$FONTIVA_SERVER_BASE

if [ -z "${DISPLAY:-}" ]; then fontiva_start_xvfb "${FONTIVA_DISPLAY:-96}"; fi
fontiva_prepare_prefix || true  # a running wineserver answers -p with a failure

value() { sed -n "s/^$1 //p" "$2" | tr -d '\r'; }

echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { sort -g | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The transfers of a Wine program's output after its warm-up.
counted() { sed -n 's/^run_mbps //p' "$1" | tr -d '\r' | tail -n +2; }

printf '%-6s %10s %10s %10s %6s %6s %11s %13s %12s %12s\n' file curl_MB/s inet_MB/s ours_MB/s /curl /inet \
    best_/c_/i ws_before_KiB peak_ws_KiB peak_pf_KiB
for entry in 1:10MB 2:50MB; do
    n=${entry%%:*} label=${entry#*:}
    url="$base/LOL/Typeface/$n.TTF"
    : >"$work/curl.mbps"
    : >"$work/ours.mbps"
    : >"$work/inet.mbps"
    : >"$work/memory"
    for _ in $(seq 1 "$rounds"); do
        curl -s -o "$work/curl.bin" -w '%{speed_download}\n' "$url" | awk '{ printf "%.1f\n", $1 / 1e6 }' \
            >>"$work/curl.mbps"
        cmp -s "$work/curl.bin" "$typeface/$n.TTF" || { echo "curl got a different file" >&2; exit 1; }
        out="$work/bench.out"
        wine "$bench_exe" "$url" "Z:${work//\//\\}\\wine.bin" "$transfers" >"$out" 2>"$work/bench.err" </dev/null ||
            { cat "$out" "$work/bench.err" >&2; exit 1; }
        cmp -s "$work/wine.bin" "$typeface/$n.TTF" || { echo "the download facility got a different file" >&2; exit 1; }
        counted "$out" >>"$work/ours.mbps"
        echo "$(value working_set_before_kib "$out") $(value peak_working_set_kib "$out") $(value peak_pagefile_kib "$out")" \
            >>"$work/memory"
        wine "$floor_exe" "$url" "Z:${work//\//\\}\\floor.bin" "$transfers" >"$work/floor.out" 2>/dev/null </dev/null ||
            { echo "wininet_floor failed" >&2; exit 1; }
        counted "$work/floor.out" >>"$work/inet.mbps"
    done
    curl_mbps=$(median <"$work/curl.mbps") ours=$(median <"$work/ours.mbps") inet=$(median <"$work/inet.mbps")
    ours_best=$(best <"$work/ours.mbps")
    best_ratios="$(ratio "$ours_best" "$(best <"$work/curl.mbps")")/$(ratio "$ours_best" "$(best <"$work/inet.mbps")")"
    # Memory: the least before the first transfer, the most at the peaks.
    read -r ws_before peak_ws peak_pf < <(awk 'NR == 1 || $1 < b { b = $1 } $2 > w { w = $2 } $3 > p { p = $3 }
                                               END { print b, w, p }' "$work/memory")
    printf '%-6s %10s %10s %10s %6s %6s %11s %13s %12s %12s\n' "$label" "$curl_mbps" "$inet" "$ours" \
        "$(ratio "$ours" "$curl_mbps")" "$(ratio "$ours" "$inet")" "$best_ratios" "$ws_before" "$peak_ws" "$peak_pf"
done
