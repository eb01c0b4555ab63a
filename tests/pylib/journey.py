"""The pieces of a user journey with the real Fontiva.exe under Wine: the
local maker server (tools/maker_server.py) with its control endpoints, a
game folder recorded in the registry the way the game's installer does, a
browser stand-in, and the program with its windows found and clicked
through X."""

import base64
import json
import os
import select
import shutil
import subprocess
import sys
import time
import urllib.request
from pathlib import Path

from winedrive import BUILD_DIR, WineProgram, program_folder, wait_for, window_geometry, xdotool

REPO = Path(__file__).resolve().parents[2]
TYPEFACE = "/LOL/Typeface/"
MAIN_TITLE = "Fontiva  当前版本：v1.0"
DOWNLOAD_TITLE = "Fontiva - 数据正在下载中，请稍候。"
GAME_FONT = b"\x00\x01\x00\x00the game's own font"


def wine_quiet(*args):
    """Runs a Wine command with its output in a file; its exit code."""
    log = BUILD_DIR / "tests" / "journey-wine.log"
    with open(log, "ab") as out:
        return subprocess.run(["wine", *map(str, args)], stdin=subprocess.DEVNULL, stdout=out,
                              stderr=out, timeout=120).returncode


def windows_path(path):
    out = subprocess.run(["winepath", "-w", str(path)], capture_output=True, text=True,
                         timeout=60).stdout.strip()
    return out.splitlines()[-1]


def prepared_server_root():
    root = BUILD_DIR / "journey-server"
    subprocess.run(["bash", str(REPO / "tools" / "prepare_server_root.sh"), str(root)],
                   check=True, stdout=subprocess.DEVNULL, timeout=900)
    return root


class MakerServer:
    def __init__(self, root):
        self.root = Path(root)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(REPO / "tools" / "maker_server.py"), "--port", "0",
             "--root", str(root)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 15)
        self.base = self.process.stdout.readline().strip() if ready else ""
        if not self.base.startswith("http://127.0.0.1:"):
            self.process.kill()
            raise RuntimeError("maker server did not start")

    def control(self, name, payload=None, method="POST"):
        data = json.dumps(payload or {}).encode() if method == "POST" else None
        request = urllib.request.Request(self.base + "/_control/" + name, data=data,
                                         method=method)
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.loads(answer.read() or b"null")

    def reset(self):
        self.control("reset")

    def fault(self, path, fault, **options):
        self.control("fault", dict(path=path, fault=fault, **options))

    def set_file(self, path, data):
        self.control("file", {"path": path, "content_b64": base64.b64encode(data).decode()})

    def remove_file(self, path):
        self.control("file", {"path": path, "remove": True})

    def requests(self, path):
        entries = self.control("log?path=" + path, method="GET")
        return entries if isinstance(entries, list) else entries.get("entries", [])

    def font(self, n):
        return (self.root / "LOL" / "Typeface" / ("%d.TTF" % n)).read_bytes()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Browser:
    """The system browser as Wine's shell finds it: a script that logs the
    addresses it is asked to open."""

    KEY = r"HKCU\Software\Wine\WineBrowser"

    def __init__(self, folder):
        self.folder = Path(folder)

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log = self.folder / "opened.log"
        script = self.folder / "browser.sh"
        script.write_text('#!/bin/sh\necho "$@" >> "%s"\n' % self.log)
        script.chmod(0o755)
        wine_quiet("reg", "add", self.KEY, "/v", "Browsers", "/t", "REG_SZ", "/d", str(script),
                   "/f")
        return self

    def __exit__(self, *exc):
        wine_quiet("reg", "delete", self.KEY, "/v", "Browsers", "/f")

    def opened(self):
        return self.log.read_text().split() if self.log.exists() else []


class GameFolder:
    """A game folder with its font file, recorded under HKLM\\SOFTWARE\\Tencent\\LOL
    in the registry view a 32-bit program reads."""

    KEY = r"HKLM\SOFTWARE\Tencent\LOL"

    def __init__(self, folder):
        self.folder = Path(folder)
        self.font = self.folder / "Game" / "DATA" / "Fonts" / "FZDHTK.TTF"

    def __enter__(self):
        self.font.parent.mkdir(parents=True, exist_ok=True)
        self.font.write_bytes(GAME_FONT)
        wine_quiet("reg", "add", self.KEY, "/v", "InstallPath", "/t", "REG_SZ", "/d",
                   windows_path(self.folder), "/f", "/reg:32")
        return self

    def __exit__(self, *exc):
        wine_quiet("reg", "delete", self.KEY, "/v", "InstallPath", "/f", "/reg:32")
        if self.font.exists():
            self.font.chmod(0o644)


MAIN_SIZE = (580, 474)
SPLASH_SIZE = (116, 95)


def visible_windows(name):
    """(id, width, height) of every visible X window whose title matches name."""
    out = xdotool("search", "--onlyvisible", "--name", name, check=False)
    found = []
    for window in out.splitlines():
        geometry = window_geometry(window, check=False)
        if geometry:
            found.append((window, geometry[2], geometry[3]))
    return found


def find_sized_window(name, width, height, timeout=30):
    """The X window titled name with the given size (a box titled like the
    main window is told apart by its size)."""
    def search():
        for window, w, h in visible_windows("^%s$" % name):
            if (w, h) == (width, height):
                return window
        return None

    window = wait_for(search, timeout)
    if not window:
        raise TimeoutError("no %dx%d window named %r appeared" % (width, height, name))
    return window


def find_box(title="Fontiva", exclude=(), timeout=30):
    """A message box titled exactly title (a regular expression), told apart
    from the main window and the splash by its size; a box grows with its
    text, so its size is not known in advance. Windows in exclude (boxes
    seen before) are passed over."""
    pattern = "^%s$" % title
    screen = xdotool("getdisplaygeometry", check=False).split()

    def search():
        for window, width, height in visible_windows(pattern):
            size = (width, height)
            if window in exclude or size in (MAIN_SIZE, SPLASH_SIZE):
                continue
            if screen and size == (int(screen[0]), int(screen[1])):
                continue  # the root window
            if width >= 320 and height >= 150:
                return window
        return None

    window = wait_for(search, timeout)
    if not window:
        raise TimeoutError("no message box titled %r appeared" % title)
    return window


def window_origin(window):
    return window_geometry(window)[:2]


def click(window, x, y):
    """A real left click at client position (x, y) of a window."""
    left, top = window_origin(window)
    xdotool("mousemove", left + x, top + y)
    time.sleep(0.15)
    xdotool("click", "1")


def press(window, key):
    """A real key press into a window, as a user would do it: a click on an
    empty spot of the window (its lower left corner, where no box has a
    control) makes it the active window, then the key."""
    click(window, 20, window_geometry(window)[3] - 20)
    time.sleep(0.2)
    xdotool("key", key)


class Fontiva:
    """Fontiva.exe started from a fresh program folder against the server."""

    def __init__(self, tmp_path, server, env, without=(), cwd=None):
        self.folder = program_folder(tmp_path)
        for name in without:
            (self.folder / name).unlink()
        self.sibling_log = Path(tmp_path) / "siblings.log"
        full_env = {"FONTIVA_DOWNLOAD_SERVER": server.base, "FONTIVA_WEB_SERVER": server.base,
                    "FONTIVA_SIBLING_LOG": windows_path(self.sibling_log)}
        full_env.update(env)
        self.program = WineProgram(self.folder / "Fontiva.exe", cwd or self.folder, full_env)

    @property
    def work_folder(self):
        return self.folder / "configuration"

    def local_copy(self, n):
        return self.work_folder / ("%d.tmp" % n)

    def main_window(self, title=MAIN_TITLE, timeout=40):
        return find_sized_window(title, *MAIN_SIZE, timeout)

    def sibling_calls(self):
        return self.sibling_log.read_text().splitlines() if self.sibling_log.exists() else []

    def exit_code(self, timeout=30):
        return self.program.wait(timeout=timeout)

    def running(self):
        return self.program.process.poll() is None

    def stop(self):
        self.program.kill()
