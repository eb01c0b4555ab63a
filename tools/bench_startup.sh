#!/usr/bin/env bash
# Start-up benchmark: the real Fontiva.exe from process start to the first
# paint of its main window, with its catalogue on the local maker server,
# against a minimal Win32 window with one line of text, started the same
# way in the same run; then the CPU the idle main window uses over 20 s
# (bench/startup_bench.py).
#
# Usage: tools/bench_startup.sh [display number] [rounds]   (default 96, 40)
#
# The registry value InstallPath (32-bit view) is pointed at a demo game
# folder, as tools/run.sh does, so that no dialog opens at first activation.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${2:-40}

fontiva_start_xvfb "${1:-96}"
fontiva_prepare_prefix
fontiva_build

work=$(mktemp -d /tmp/fontiva-bench-startup.XXXXXX)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    if [ -n "${FONTIVA_XVFB_PID:-}" ]; then kill "$FONTIVA_XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/root/LOL/Typeface" "$work/Fontiva" "$work/LOL/Game/DATA/Fonts"
printf '%s' '9.55 M[4.20 M[3.10 M[5.00 M[6.00 M[7.00 M[8.00 M[10.00 M' >"$work/root/LOL/Typeface/data.txt"
# A current update file and the siblings beside the program: the idle
# window is then the main window alone, with no box over it.
printf '%s' 'v1.0[%SERVER_BASE%/forum.php?mod=viewthread&tid=126[%SERVER_BASE%/forum.php?mod=viewthread&tid=129' \
    >"$work/root/LOL/Typeface/paizi.txt"
cp "$FONTIVA_BUILD_DIR/Fontiva.exe" "$FONTIVA_BUILD_DIR/siblings/Rapid.exe" \
    "$FONTIVA_BUILD_DIR/siblings/Herald.dll" "$work/Fontiva/"
fontiva_start_server "$work/root" "$work/server.log"
server_pid=$FONTIVA_SERVER_PID base=$FONTIVA_SERVER_BASE
export FONTIVA_DOWNLOAD_SERVER="$base" FONTIVA_WEB_SERVER="$base"

fontiva_wine_quiet wine reg add 'HKLM\SOFTWARE\Tencent\LOL' /v InstallPath /t REG_SZ \
    /d "$(winepath -w "$work/LOL" 2>/dev/null)" /f /reg:32

/usr/bin/python3 "$FONTIVA_ROOT/bench/startup_bench.py" "$FONTIVA_BUILD_DIR" "$work/Fontiva" "$rounds"
