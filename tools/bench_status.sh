#!/usr/bin/env bash
# Builds the project and runs the status-tick benchmark under Wine, printing
# its rows. Usage: tools/bench_status.sh [display number] [ticks]
set -eu
source "$(dirname "$0")/lib.sh"
cleanup() {
    fontiva_stop_wine
    if [ -n "${FONTIVA_XVFB_PID:-}" ]; then kill "$FONTIVA_XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
fontiva_start_xvfb "${1:-96}"
fontiva_prepare_prefix
fontiva_build
out="$FONTIVA_CACHE/status_tick_bench.out"
# Wine's output goes to files: its services would keep a pipe open.
wine "$FONTIVA_BUILD_DIR/bench/status_tick_bench.exe" ${2:-2000} >"$out" \
    2>"$FONTIVA_CACHE/status_tick_bench.err" </dev/null || true
cat "$out"
