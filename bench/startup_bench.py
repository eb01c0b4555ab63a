#!/usr/bin/env python3
"""Start-up and idle benchmark of the real Fontiva.exe under Wine and Xvfb.

  start-up   wall time from starting the process to the first paint of its
             main window on the screen, with the catalogue served by the
             local maker server; floor: minimal_window.exe, a plain Win32
             program that shows a 580 x 474 window in the same place and
             colour with one line of text drawn by GDI+ in the toolkit's
             default face (so it pays GDI+ start-up and the font system's
             first lookup, as Fontiva does). Both are started by `wine` the
             same way, one after the other, the one that goes first
             turning every round; each time is the median of the rounds,
             the ratio the median of the rounds' ratios.
             Every start comes after half a second of quiet, so that
             neither pays for the clearing up after the other.
  idle CPU   CPU time (user + system, all threads) of the Fontiva process
             over 20 s with its main window shown and left alone, as a
             share of one core.

The first paint is seen on the X screen: a pixel of the window's left
margin (client 8, 200, where neither the preview nor a frame lies, nor the
minimal window's text) turning the main window's background colour
RGB (236, 236, 236) on a black root. Both programs draw their first
picture in one paint, so the pixel turns when the whole of it is there.

Usage: startup_bench.py BUILD_DIR PROGRAM_DIR [ROUNDS]   (run by tools/bench_startup.sh)
"""

import ctypes
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

SPOT = (50 + 8, 50 + 200)
# Quiet time before every start. A program ended at its first paint leaves
# work behind for a while (Wine's server and the X server clearing up after
# it, its own connections to the local server ending); a start right after
# it pays for that work, and the two programs alternate, so each would pay
# for the other's.
SETTLE_SECONDS = 0.5
BACKGROUND = (236, 236, 236)
IDLE_SECONDS = 20
GOAL_RATIO = 1.25
GOAL_IDLE = 0.5  # percent of one core


class Screen:
    """One X connection that reads single pixels of the root window."""

    def __init__(self, name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {name}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        if not image:
            return (0, 0, 0)
        value = self.x11.XGetPixel(image, 0, 0)
        # XDestroyImage is only a macro: free the pixel data (the pointer
        # after the image's four int fields) and the image itself.
        data = ctypes.c_void_p.from_address(image + 4 * ctypes.sizeof(ctypes.c_int))
        self.x11.XFree(data)
        self.x11.XFree(ctypes.c_void_p(image))
        return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def pixel(screen):
    return screen.pixel(*SPOT)


def painted(display):
    return all(abs(a - b) <= 3 for a, b in zip(pixel(display), BACKGROUND))


def wait_cleared(display, timeout=30):
    deadline = time.time() + timeout
    while painted(display):
        if time.time() > deadline:
            raise RuntimeError("the spot never went back to the root colour")
        time.sleep(0.05)


def start(exe, cwd, log):
    return subprocess.Popen(["wine", str(exe)], cwd=cwd, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=log)


def time_to_first_paint(exe, cwd, display, log, keep=False):
    wait_cleared(display)
    time.sleep(SETTLE_SECONDS)
    began = time.perf_counter()
    process = start(exe, cwd, log)
    deadline = time.time() + 60
    try:
        while not painted(display):
            if time.time() > deadline or process.poll() is not None:
                raise RuntimeError(f"{exe.name} showed no window")
            time.sleep(0.002)
    except BaseException:
        stop(process)
        raise
    elapsed = time.perf_counter() - began
    if keep:
        return elapsed, process
    stop(process)
    return elapsed, None


def stop(process):
    process.kill()
    process.wait(timeout=30)


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main(argv):
    build, program_dir = Path(argv[1]), Path(argv[2])
    rounds = int(argv[3]) if len(argv) > 3 else 40
    display = Screen(os.environ["DISPLAY"])
    fontiva = program_dir / "Fontiva.exe"
    minimal = build / "bench" / "minimal_window.exe"
    with open(program_dir / "bench.wine.log", "ab") as log:
        # Wine's desktop process stays up through the rounds, as Windows'
        # desktop does; otherwise a start after it ended pays for a new one.
        holder = subprocess.Popen(["wine", str(minimal), "--hold"], cwd=program_dir,
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            return measure(fontiva, minimal, program_dir, display, log, rounds)
        finally:
            stop(holder)


def measure(fontiva, minimal, program_dir, display, log, rounds):
    """Times the rounds, then the idle CPU; prints the table."""
    # One unmeasured start of each warms the prefix and the file cache;
    # Fontiva's comes last, as the predecessor of the first round.
    for exe in (minimal, fontiva):
        time_to_first_paint(exe, program_dir, display, log)
    # The order turns every round, so that the two starts of a round follow
    # the same program: whatever a start leaves behind for the next one
    # weighs on both alike, not always on the same side.
    costs, floors = [], []
    for round_number in range(rounds):
        order = (fontiva, minimal) if round_number % 2 == 0 else (minimal, fontiva)
        times = {exe: time_to_first_paint(exe, program_dir, display, log)[0] for exe in order}
        costs.append(times[fontiva])
        floors.append(times[minimal])

    _, process = time_to_first_paint(fontiva, program_dir, display, log, keep=True)
    try:
        cmdline = Path(f"/proc/{process.pid}/cmdline").read_bytes()
        if b"Fontiva.exe" not in cmdline:
            raise RuntimeError("the started process is not Fontiva.exe")
        time.sleep(2)  # let the start settle
        before, began = cpu_seconds(process.pid), time.perf_counter()
        time.sleep(IDLE_SECONDS)
        used = cpu_seconds(process.pid) - before
        idle = 100.0 * used / (time.perf_counter() - began)
    finally:
        stop(process)

    cost, floor = statistics.median(costs), statistics.median(floors)
    ratio = statistics.median(c / f for c, f in zip(costs, floors))
    print("                              fontiva   minimal     ratio      goal")
    print(f"    start to first paint (ms) {cost * 1000:8.0f}  {floor * 1000:8.0f}"
          f"  {ratio:7.2f}x  {GOAL_RATIO:7.2f}x  {'ok' if ratio <= GOAL_RATIO else 'MISSED'}")
    print(f"    idle CPU over {IDLE_SECONDS} s      {idle:7.2f}%  of one core"
          f"      goal < {GOAL_IDLE}%  {'ok' if idle < GOAL_IDLE else 'MISSED'}")
    print(f"    rounds {rounds}; fontiva {', '.join(f'{c * 1000:.0f}' for c in costs)} ms;"
          f" minimal {', '.join(f'{f * 1000:.0f}' for f in floors)} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
