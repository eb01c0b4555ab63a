"""The pieces of a user journey with the real Fontiva.exe under Wine: the
local maker server (tools/maker_server.py) with its control endpoints, a
game folder recorded in the registry the way the game's installer does, a
browser stand-in, and the program with its windows found and clicked
through X."""

import base64
import json
import re
import shutil
import subprocess
import urllib.request
from pathlib import Path

from PIL import Image

from local_server import LocalServer
from winedrive import (BUILD_DIR, WineProgram, find_window, probe, program_folder, wait_for,
                       window_geometry, wine_quiet, xdotool)

REPO = Path(__file__).resolve().parents[2]
TYPEFACE = "/LOL/Typeface/"
MAIN_TITLE = "Fontiva  当前版本：v1.0"
DOWNLOAD_TITLE = "Fontiva - 数据正在下载中，请稍候。"
GAME_EXE_DIALOG = "请选择：X:\\英雄联盟\\Game\\League of Leg"
# The file name box of a file dialog (cmb13), and the edit inside it.
FILE_NAME_FIELD = 0x47c
GAME_FONT = b"\x00\x01\x00\x00the game's own font"


def windows_path(path):
    out = subprocess.run(["winepath", "-w", str(path)], capture_output=True, text=True,
                         timeout=60).stdout.strip()
    return out.splitlines()[-1]


def prepared_server_root():
    root = BUILD_DIR / "journey-server"
    subprocess.run(["bash", str(REPO / "tools" / "prepare_server_root.sh"), str(root)],
                   check=True, stdout=subprocess.DEVNULL, timeout=900)
    return root


class MakerServer(LocalServer):
    """The local maker server with the control endpoints a journey uses."""

    def __init__(self, root):
        super().__init__(root, log=BUILD_DIR / "tests" / "journey-server.log")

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
    """A real left click at client position (x, y) of a window, once the
    pointer is there."""
    left, top = window_origin(window)
    xdotool("mousemove", "--sync", left + x, top + y)
    xdotool("click", "1")


def press(window, key):
    """A real key press into a window, as a user would do it: a click on an
    empty spot of the window (its lower left corner, where no box has a
    control) makes it the active window; the key once the window has the
    keyboard focus."""
    click(window, 20, window_geometry(window)[3] - 20)
    xdotool("windowfocus", "--sync", window)
    xdotool("key", key)


def grab(window, path):
    """A screenshot of a window's area of the screen, as an RGB image."""
    left, top, width, height = window_geometry(window)
    crop = "%dx%d+%d+%d" % (width, height, left, top)
    subprocess.run(["import", "-window", "root", "-crop", crop, str(path)], check=True, timeout=30)
    return Image.open(path).convert("RGB")


def button_box(n, origin=(0, 0)):
    """The box (left, top, right, bottom) of font button n, in the main
    window's client coordinates moved by origin."""
    left = origin[0] + 20 + 67 * (n - 1)
    top = origin[1] + 345
    return (left, top, left + 67, top + 30)


def font_button(n):
    """The middle of font button n."""
    left, top, right, bottom = button_box(n)
    return (left + right) // 2, (top + bottom) // 2


def darkest(image, box):
    """The darkest channel sum in a box: a caption drawn at full strength is
    much darker than one drawn in the disabled look."""
    return min(sum(pixel) for pixel in image.crop(box).getdata())


def entry_selected(window, n, path):
    """Whether font button n shows the selected entry's disabled look on
    the screen (compared with another button); path is the scratch file of
    the screenshot."""
    shot = grab(window, path)
    other = 2 if n == 1 else 1
    return darkest(shot, button_box(other)) + 100 < darkest(shot, button_box(n))


def select_entry(window, n, path, timeout=30):
    """Clicks font button n and waits until it shows as selected."""
    click(window, *font_button(n))
    if not wait_for(lambda: entry_selected(window, n, path), timeout):
        raise TimeoutError("entry %d did not show as selected" % n)


def choose_file(title, path, timeout=60):
    """Types path into the file name box of the open-file dialog titled
    title and confirms it, as a user does, checking each step from the
    Windows side: the box has the keyboard focus before the first key, the
    whole name arrived in it before Return, and the dialog is gone after."""
    dialog = find_window(re.escape(title), timeout)

    def field_has_focus():
        code, chain = probe("focus", title)
        return code == 0 and str(FILE_NAME_FIELD) in chain.split()

    def field_text():
        code, text = probe("text", title, FILE_NAME_FIELD)
        return text if code == 0 else None

    if not wait_for(field_has_focus, timeout):
        raise TimeoutError("the file name box of %r never had the focus" % title)
    xdotool("windowfocus", "--sync", dialog)
    xdotool("key", "ctrl+a", "BackSpace")
    # xdotool types a character beyond the keyboard map by binding it to a
    # spare key for the one key press; a program that reads its input late
    # (on a busy machine) may look the key up after the binding is gone and
    # miss the character. So the name goes in piece by piece, each read
    # back; a piece that did not arrive whole is taken back and typed again,
    # such characters slowly.
    pieces = re.findall(r"[\x00-\x7f]+|[^\x00-\x7f]", path)
    typed = ""
    for piece in pieces:
        for _ in range(5):
            delay = "20" if piece.isascii() else "400"
            xdotool("type", "--delay", delay, piece)
            if wait_for(lambda: field_text() == typed + piece, 10):
                break
            arrived = field_text() or ""
            if arrived.startswith(typed) and len(arrived) > len(typed):
                xdotool("key", "--delay", "20", *["BackSpace"] * (len(arrived) - len(typed)))
        typed += piece
    typed = field_text()
    if typed != path:
        raise AssertionError("the file name box holds %r, not %r" % (typed, path))
    xdotool("key", "Return")
    if not wait_for(lambda: probe("rect", title)[0] == 2, timeout):
        raise AssertionError("the dialog %r stayed open after Return" % title)


class Fontiva:
    """Fontiva.exe started from a fresh program folder against the server;
    the siblings named in without left out, the files in planted put beside
    it."""

    def __init__(self, tmp_path, server, env, without=(), planted=(), cwd=None):
        self.folder = program_folder(tmp_path)
        for name in without:
            (self.folder / name).unlink()
        for path in planted:
            shutil.copy(path, self.folder)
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
