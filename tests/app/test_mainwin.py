"""The real Fontiva.exe driven as a user drives it: the main window with its
catalogue from the local maker server, a real click on a font button, and
the game-folder dialog when the registry names no game folder."""

import os
import re
import subprocess
import sys
import time
from pathlib import Path

import pytest
from PIL import Image

from winedrive import (BUILD_DIR, WineProgram, find_window, program_folder, screenshot,
                       wait_for, windows_rect, xdotool)

REPO = Path(__file__).resolve().parents[2]
INSTALL_KEY = r"HKLM\SOFTWARE\Tencent\LOL"
DIALOG_TITLE = "请选择：X:\\英雄联盟\\Game\\League of Leg"
from conftest import MAIN_TITLE, SIZES
WINDOW = (50, 50)  # the main window's place on the screen


def wine_reg(*args):
    """Runs wine reg with the 32-bit view; returns (exit code, output)."""
    out_path = BUILD_DIR / "tests" / f"reg-{os.getpid()}.out"
    with open(out_path, "wb") as out:
        code = subprocess.run(["wine", "reg", *args, "/reg:32"], stdin=subprocess.DEVNULL,
                              stdout=out, stderr=subprocess.STDOUT, timeout=60).returncode
    text = out_path.read_bytes().decode("utf-8", "replace")
    out_path.unlink()
    return code, text


@pytest.fixture
def install_path():
    """Sets or removes InstallPath for one test and puts the old value back."""
    code, text = wine_reg("query", INSTALL_KEY, "/v", "InstallPath")
    old = None
    if code == 0:
        for line in text.splitlines():
            if "REG_SZ" in line:
                old = line.split("REG_SZ", 1)[1].strip()

    def set_value(value):
        if value is None:
            wine_reg("delete", INSTALL_KEY, "/v", "InstallPath", "/f")
        else:
            wine_reg("add", INSTALL_KEY, "/v", "InstallPath", "/t", "REG_SZ", "/d", value, "/f")

    yield set_value
    set_value(old)


def find_dialog():
    """The X window of GameExeDialog (its title holds regular-expression
    characters, so it is searched escaped)."""
    return find_window(re.escape(DIALOG_TITLE))


def start_fontiva(tmp_path, env):
    folder = program_folder(tmp_path)
    return WineProgram(folder / "Fontiva.exe", folder, env=env)


def grab(tmp_path, name):
    path = tmp_path / name
    screenshot(path)
    return Image.open(path).convert("RGB")


def button_box(n):
    """Screen box (left, top, right, bottom) of font button n."""
    left = WINDOW[0] + 20 + 67 * (n - 1)
    top = WINDOW[1] + 345
    return (left, top, left + 67, top + 30)


def darkest(image, box):
    """The darkest channel sum in a box: a caption drawn at full strength is
    much darker than one drawn in the disabled look."""
    return min(sum(pixel) for pixel in image.crop(box).getdata())


def test_click_on_third_button_selects_it(tmp_path, maker_server, install_path):
    game = tmp_path / "LOL"
    (game / "Game").mkdir(parents=True)
    install_path(subprocess.run(["winepath", "-w", str(game)], capture_output=True, text=True,
                                env=dict(os.environ)).stdout.strip())
    program = start_fontiva(tmp_path, maker_server)
    try:
        find_window(MAIN_TITLE)
        assert windows_rect(MAIN_TITLE) == (50, 50, 580, 474)
        # Button 1 is the disabled one from the first paint.
        assert wait_for(lambda: darkest(grab(tmp_path, "before.png"), button_box(1)) >
                        darkest(grab(tmp_path, "before.png"), button_box(3)) + 100)
        before = grab(tmp_path, "before.png")

        x0, y0, x1, y1 = button_box(3)
        xdotool("mousemove", "--sync", (x0 + x1) // 2, (y0 + y1) // 2, "click", "1")
        xdotool("mousemove", "--sync", 600, 900)  # away, so no hover look remains
        assert wait_for(lambda: darkest(grab(tmp_path, "after.png"), button_box(3)) >
                        darkest(grab(tmp_path, "after.png"), button_box(1)) + 100)
        after = grab(tmp_path, "after.png")
        # Buttons other than 1 and 3 look as before.
        for n in (2, 4, 5, 6, 7, 8):
            assert abs(darkest(after, button_box(n)) - darkest(before, button_box(n))) < 60, n
        # With the folder known no dialog opened.
        assert not xdotool("search", "--onlyvisible", "--name", "^请选择", check=False)
        after.crop((40, 40, 640, 534)).save(BUILD_DIR / "tests" / "mainwin-third-button.png")
    finally:
        program.kill()


def test_click_on_preview_opens_the_forum_list_page(tmp_path, maker_server, install_path):
    install_path("C:\\")
    # The browser Wine hands web addresses to, standing in for the user's.
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    opened = tmp_path / "opened.txt"
    for name in ("xdg-open", "x-www-browser", "www-browser", "firefox"):
        browser = bin_dir / name
        browser.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{opened}'\n")
        browser.chmod(0o755)
    env = dict(maker_server, PATH=f"{bin_dir}:{os.environ['PATH']}")
    program = start_fontiva(tmp_path, env)
    try:
        find_window(MAIN_TITLE)
        assert wait_for(lambda: darkest(grab(tmp_path, "shown.png"), button_box(1)) >
                        darkest(grab(tmp_path, "shown.png"), button_box(3)) + 100)
        xdotool("mousemove", "--sync", WINDOW[0] + 300, WINDOW[1] + 200, "click", "1")
        assert wait_for(opened.exists)
        assert wait_for(lambda: "forum.php" in opened.read_text())
        assert opened.read_text().split() == [
            maker_server["FONTIVA_WEB_SERVER"] + "/forum.php?mod=forumdisplay&fid=52&page=1"]
        # The selection stays with entry 1.
        shown = grab(tmp_path, "opened.png")
        assert darkest(shown, button_box(1)) > darkest(shown, button_box(3)) + 100
    finally:
        program.kill()


def test_missing_folder_opens_the_dialog_and_cancel_ends_with_zero(tmp_path, maker_server,
                                                                     install_path):
    install_path(None)
    program = start_fontiva(tmp_path, maker_server)
    try:
        dialog = find_dialog()
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "Escape")
        assert program.wait(timeout=30) == 0
    finally:
        program.kill()


def test_chosen_executable_keeps_the_program_running(tmp_path, maker_server, install_path):
    install_path(None)
    game = tmp_path / "英雄联盟" / "Game"
    game.mkdir(parents=True)
    (game / "League of Legends.exe").write_bytes(b"MZ")
    executable = subprocess.run(["winepath", "-w", str(game / "League of Legends.exe")],
                                capture_output=True, text=True).stdout.strip()
    program = start_fontiva(tmp_path, maker_server)
    try:
        dialog = find_dialog()
        # Keys typed while the dialog is still setting itself up can be
        # lost: type the name again, over what is there, until it is taken.
        for _ in range(3):
            xdotool("windowfocus", "--sync", dialog)
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "20", executable)
            xdotool("key", "Return")
            if wait_for(lambda: not xdotool("search", "--onlyvisible", "--name", "^请选择",
                                            check=False), timeout=8):
                break
        assert not xdotool("search", "--onlyvisible", "--name", "^请选择", check=False)
        assert program.process.poll() is None
        find_window(MAIN_TITLE)
    finally:
        program.kill()
