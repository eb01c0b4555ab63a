"""The game's font file guarded, with real clicks on the real Fontiva.exe
against the local maker server: answers that are not fonts never reach the
game, a damaged local copy is refused, the game's own font is kept and
comes back without the server, the installed entry is marked on its font
button, and a failed install says why."""

import shutil
import subprocess
from pathlib import Path

import pytest
from PIL import Image

from journey import (GAME_FONT, TYPEFACE, Fontiva, MakerServer, click, find_box, press, select_entry,
                     window_origin, windows_path)
from test_install_journey import (FEEDBACK_PAGE, MODIFY_BUTTON, font_button, is_green, is_red,
                                  start_download, status_colour)
from winedrive import BUILD_DIR, wait_for, window_geometry

# The game's own font in these tests: a real font the server does not serve.
OWN_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf").read_bytes()
KEPT_NAME = "FZDHTK.game.TTF"
HTML_PAGE = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>登录</title></head>"
             "<body><p>请先登录网络</p></body></html>").encode("utf-8")
HOLD_FILE = BUILD_DIR / "tests" / "install" / "hold_file.exe"


def greenish(rgb):
    r, g, b = rgb
    return g > 100 and g > r + 40 and g > b + 40


def marked_buttons(main, tmp_path):
    """The font buttons that carry the green tick, from the screen."""
    shot = tmp_path / "row.png"
    left, top = window_origin(main)
    subprocess.run(["import", "-window", "root", "-crop", "%dx30+%d+%d" % (67 * 8, left + 20,
                    top + 345), str(shot)], check=True, timeout=30)
    row = Image.open(shot).convert("RGB")
    marked = []
    for n in range(1, 9):
        button = row.crop((67 * (n - 1), 0, 67 * n, 30))
        if sum(1 for rgb in button.getdata() if greenish(rgb)) >= 8:
            marked.append(n)
    return marked


def mark_shows(main, tmp_path, entries):
    return wait_for(lambda: marked_buttons(main, tmp_path) == entries, timeout=3)


def press_return(box):
    press(box, "Return")


def install_from_local_copy(main, entry, seen, scratch):
    select_entry(main, entry, scratch)
    click(main, *MODIFY_BUTTON)
    return find_box(exclude=seen, timeout=30)


@pytest.mark.parametrize("answer", ["html page", "empty", "no length, cut half-way",
                                    "redirect to a page"])
def test_an_answer_that_is_not_a_font_ends_as_a_failed_download(fontiva, server, game, browser,
                                                                  tmp_path, answer):
    path = TYPEFACE + "6.TTF"
    if answer == "html page":
        server.set_file(path, HTML_PAGE)
    elif answer == "empty":
        server.set_file(path, b"")
    elif answer == "no length, cut half-way":
        server.fault(path, "nolength")
    else:
        server.fault(path, "redirect")
    program = fontiva()
    main = program.main_window()
    offer, _ = start_download(program, main, 6)
    failed = find_box(exclude=[offer], timeout=60)
    assert game.font.read_bytes() == GAME_FONT
    press_return(failed)
    assert wait_for(browser.opened) == [server.base + FEEDBACK_PAGE]
    assert not program.local_copy(6).exists()
    assert not (program.work_folder / "6.tmp.tmp").exists()
    assert game.font.read_bytes() == GAME_FONT
    assert is_red(status_colour(main, tmp_path))


def test_a_damaged_local_copy_is_removed_and_never_installed(fontiva, server, game, tmp_path):
    program = fontiva()
    main = program.main_window()
    program.work_folder.mkdir(exist_ok=True)
    program.local_copy(3).write_bytes(b"\x00\x01\x00\x00" + b"\xa5garbage" * 4000)
    click(main, *font_button(3))
    assert wait_for(lambda: is_green(status_colour(main, tmp_path)), timeout=5)
    click(main, *MODIFY_BUTTON)
    refused = find_box(timeout=30)
    assert not program.local_copy(3).exists()
    assert wait_for(lambda: is_red(status_colour(main, tmp_path)), timeout=1)
    assert game.font.read_bytes() == GAME_FONT
    press_return(refused)
    assert not (program.work_folder / KEPT_NAME).exists()
    assert server.requests(TYPEFACE + "3.TTF") == []


def test_the_game_font_is_kept_marked_and_restored_without_the_server(server_root, game, browser,
                                                                       tmp_path):
    game.font.write_bytes(OWN_FONT)
    private = MakerServer(server_root)
    program = Fontiva(tmp_path, private, {})
    try:
        main = program.main_window()
        kept = program.work_folder / KEPT_NAME
        assert mark_shows(main, tmp_path, [])  # a font Fontiva did not install

        offer, _ = start_download(program, main, 3)
        done = find_box(exclude=[offer], timeout=60)
        assert kept.read_bytes() == OWN_FONT
        assert game.font.read_bytes() == private.font(3)
        press_return(done)
        assert mark_shows(main, tmp_path, [3])

        offer2, _ = start_download(program, main, 4, seen=[offer, done])
        done2 = find_box(exclude=[offer, done, offer2], timeout=60)
        press_return(done2)
        assert game.font.read_bytes() == private.font(4)
        assert kept.read_bytes() == OWN_FONT
        assert mark_shows(main, tmp_path, [4])
        seen = [offer, done, offer2, done2]

        # A copy by hand of entry 3's file, then a game update that puts
        # the game's own font back: the mark follows each within a second.
        shutil.copyfile(program.local_copy(3), game.font)
        assert mark_shows(main, tmp_path, [3])
        game.font.write_bytes(OWN_FONT)
        assert mark_shows(main, tmp_path, [1])
        subprocess.run(["import", "-window", "root", str(BUILD_DIR / "tests" / "installed-mark.png")],
                       check=True, timeout=30)

        # Without the server, 官方默认 comes from the kept copy.
        shutil.copyfile(program.local_copy(4), game.font)
        assert mark_shows(main, tmp_path, [4])
        private.stop()
        click(main, *font_button(1))
        assert wait_for(lambda: is_green(status_colour(main, tmp_path)), timeout=5)
        click(main, *MODIFY_BUTTON)
        restored = find_box(exclude=seen, timeout=30)
        assert game.font.read_bytes() == OWN_FONT
        assert kept.read_bytes() == OWN_FONT
        assert not program.local_copy(1).exists()
        press_return(restored)
        assert mark_shows(main, tmp_path, [1])
    finally:
        program.stop()
        if private.process.poll() is None:
            private.stop()


class HeldOpen:
    """hold_file.exe holding a file open with no sharing, as a running game
    may hold its font."""

    def __init__(self, path, tmp_path):
        ready = tmp_path / "held.ready"
        self.log = open(tmp_path / "hold_file.log", "wb")
        self.process = subprocess.Popen(["wine", str(HOLD_FILE), windows_path(path),
                                         windows_path(ready)], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        if not wait_for(ready.exists, timeout=60):
            self.close()
            raise RuntimeError("hold_file.exe did not take the file")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.log.close()


def text_lines(box, tmp_path):
    """How many lines of dark text a message box shows beside its symbol."""
    left, top, width, height = window_geometry(box)
    shot = tmp_path / "box.png"
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
        width - 80, height - 70, left + 70, top + 30), str(shot)], check=True, timeout=30)
    text = Image.open(shot).convert("L")
    rows = [any(text.getpixel((x, y)) < 110 for x in range(text.width))
            for y in range(text.height)]
    return sum(1 for y, inked in enumerate(rows) if inked and (y == 0 or not rows[y - 1]))


def chattr(flag, path):
    subprocess.run(["chattr", flag, str(path)], check=True, timeout=30)


def small_disk(folder):
    """Mounts a 256 KB file system over folder (its files hidden meanwhile);
    the undo, or a skip where mounting is not allowed."""
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", str(folder)],
                      capture_output=True, timeout=30).returncode != 0:
        pytest.skip("cannot mount a small file system here")
    return lambda: subprocess.run(["umount", str(folder)], check=True, timeout=30)


@pytest.mark.parametrize("cause", ["game running", "read-only game folder", "game folder moved",
                                   "disk full", "work folder read-only"])
def test_a_failed_install_keeps_every_file_and_says_why(fontiva, server, game, tmp_path, cause):
    program = fontiva()
    main = program.main_window()
    program.work_folder.mkdir(exist_ok=True)
    local = server.font(2)
    program.local_copy(2).write_bytes(local)
    before = GAME_FONT
    undo = lambda: None
    if cause == "game running":
        held = HeldOpen(game.font, tmp_path)
        undo = held.close
    elif cause == "read-only game folder":
        chattr("+i", game.font.parent)
        undo = lambda: chattr("-i", game.font.parent)
    elif cause == "disk full":
        undo = small_disk(game.font.parent)
        game.font.write_bytes(GAME_FONT)
    elif cause == "game folder moved":
        moved = game.folder.with_name("LOL-moved")
        game.folder.rename(moved)
        undo = lambda: moved.rename(game.folder)
    else:
        before = OWN_FONT  # a font worth keeping, which cannot be kept
        game.font.write_bytes(OWN_FONT)
        chattr("+i", program.work_folder)
        undo = lambda: chattr("-i", program.work_folder)
    try:
        failed = install_from_local_copy(main, 2, seen=[], scratch=tmp_path / "entry.png")
        # The box is found once its window exists; its text is read once
        # it has been drawn (a screenshot may come before the first push).
        seen_lines = []
        wait_for(lambda: seen_lines.append(text_lines(failed, tmp_path)) or seen_lines[-1] >= 2,
                 timeout=10)
        lines = seen_lines[-1]
        press_return(failed)
        if cause == "disk full":  # the small disk's files, before they go
            assert game.font.read_bytes() == before
            assert [p.name for p in game.font.parent.iterdir()] == ["FZDHTK.TTF"]
    finally:
        undo()
    assert program.local_copy(2).read_bytes() == local
    assert game.font.read_bytes() == before
    assert [p.name for p in game.font.parent.iterdir()] == ["FZDHTK.TTF"]
    assert not (program.work_folder / KEPT_NAME).exists()
    # 修改字体失败, and the reason on the lines below it.
    assert lines >= 2, cause


def test_a_damaged_kept_copy_stays_and_entry_1_can_be_downloaded(fontiva, server, game, tmp_path):
    program = fontiva()
    main = program.main_window()
    program.work_folder.mkdir(exist_ok=True)
    kept = program.work_folder / KEPT_NAME
    damaged = b"\x00\x01\x00\x00" + b"\x5adamaged" * 2000
    kept.write_bytes(damaged)
    assert wait_for(lambda: is_green(status_colour(main, tmp_path)), timeout=5)
    click(main, *MODIFY_BUTTON)
    failed = find_box(timeout=30)
    assert wait_for(lambda: is_red(status_colour(main, tmp_path)), timeout=1)
    press_return(failed)
    assert kept.read_bytes() == damaged
    assert game.font.read_bytes() == GAME_FONT

    # The next click offers the download of the game's own font.
    click(main, *MODIFY_BUTTON)
    offer = find_box(exclude=[failed], timeout=30)
    assert text_lines(offer, tmp_path) == 1  # 当前地图未下载，现在是否立刻下载。
    press_return(offer)
    done = find_box(exclude=[failed, offer], timeout=60)
    assert game.font.read_bytes() == server.font(1)
    assert kept.read_bytes() == damaged
    press_return(done)
