"""The whole journey of a user installing a font, with real clicks and keys
on the real Fontiva.exe against the local maker server: select an entry,
一键修改, 是(&Y), the download, the success box, the game font replaced by
the server's file; and every way the server or the game folder can fail."""

import subprocess
from pathlib import Path

import pytest
from PIL import Image

from journey import (DOWNLOAD_TITLE, GAME_FONT, TYPEFACE, click, find_box, find_sized_window,
                     font_button, press, select_entry, wait_for, window_origin)
from winedrive import BUILD_DIR, probe, xdotool

# font_button and start_download are also used by the other journey suites.

# The feedback page named by the server's update file.
FEEDBACK_PAGE = "/forum.php?mod=viewthread&tid=129&extra=page%3D1"
# The program's own feedback page on the web server.
OWN_FEEDBACK_PAGE = "/forum.php?mod=viewthread&tid=127&extra=page%3D1"


MODIFY_BUTTON = (160 + 64, 392 + 20)


def status_colour(main, tmp_path):
    """The brightest saturated colour of the status label, as (r, g, b)."""
    shot = tmp_path / "status.png"
    left, top = window_origin(main)
    subprocess.run(["import", "-window", "root", "-crop", "107x25+%d+%d" % (left + 20, top + 408),
                    str(shot)], check=True, timeout=30)
    pixels = list(Image.open(shot).convert("RGB").getdata())
    return max(pixels, key=lambda p: max(p) - min(p))


def is_green(rgb):
    r, g, b = rgb
    return g > 120 and g > r + 60 and g > b + 60


def is_red(rgb):
    r, g, b = rgb
    return r > 120 and r > g + 60 and r > b + 60


def start_download(program, main, entry, seen=()):
    """Selects an entry, clicks 一键修改 and accepts the offer; the offer box
    and the download window."""
    select_entry(main, entry, program.folder.parent / "entry.png")
    click(main, *MODIFY_BUTTON)
    offer = find_box(exclude=seen)
    press(offer, "Return")  # 是(&Y) has the focus
    return offer, find_sized_window(DOWNLOAD_TITLE, 380, 202)


def filled_length(window, tmp_path):
    """How far the download window's progress bar is filled with green, in
    pixels along its middle row."""
    left, top = window_origin(window)
    shot = tmp_path / "bar.png"
    subprocess.run(["import", "-window", "root", "-crop", "348x1+%d+%d" % (left + 15, top + 57),
                    str(shot)], check=True, timeout=30)
    return sum(1 for rgb in Image.open(shot).convert("RGB").getdata() if is_green(rgb))


def test_download_install_and_reinstall_from_the_local_copy(fontiva, server, game, browser,
                                                            tmp_path):
    # A slow server: the progress shows while the bytes come in.
    server.fault(TYPEFACE + "3.TTF", "trickle", duration=5)
    program = fontiva()
    main = program.main_window()
    offer, window = start_download(program, main, 3)
    # The bar fills step by step: seen partly filled, then filled further.
    def grown_from(previous):
        now = filled_length(window, tmp_path)
        return now if now > previous else 0

    filled = [wait_for(lambda: grown_from(0), timeout=30)]
    filled.append(wait_for(lambda: grown_from(filled[0]), timeout=30))
    assert 0 < filled[0] < filled[1] < 348, filled
    done = find_box(exclude=[offer], timeout=60)
    assert game.font.read_bytes() == server.font(3)
    assert program.local_copy(3).read_bytes() == server.font(3)
    press(done, "Return")
    assert wait_for(lambda: not xdotool("search", "--onlyvisible", "--name",
                                        "^%s$" % DOWNLOAD_TITLE, check=False))
    assert wait_for(lambda: is_green(status_colour(main, tmp_path)), timeout=5)
    assert len(server.requests(TYPEFACE + "3.TTF")) == 1

    # Back to the game's own font and again to entry 3: from the local copy.
    game.font.write_bytes(GAME_FONT)
    click(main, *MODIFY_BUTTON)
    again = find_box(exclude=[offer, done])
    assert game.font.read_bytes() == server.font(3)
    press(again, "Return")
    assert len(server.requests(TYPEFACE + "3.TTF")) == 1
    assert browser.opened() == []


@pytest.mark.parametrize("fault", [
    {"fault": "404"},
    {"fault": "500"},
    {"fault": "drop"},
    {"fault": "short"},
    {"fault": "reset"},
    {"fault": "stall"},
])
def test_every_server_fault_ends_in_the_failure_box_and_a_retry_succeeds(
        fontiva, server, game, browser, tmp_path, fault):
    path = TYPEFACE + "5.TTF"
    server.fault(path, **fault)
    program = fontiva()
    main = program.main_window()
    offer, _ = start_download(program, main, 5)
    failed = find_box(exclude=[offer], timeout=60)
    press(failed, "Return")
    assert wait_for(browser.opened) == [server.base + FEEDBACK_PAGE]
    assert game.font.read_bytes() == GAME_FONT
    assert not program.local_copy(5).exists()
    assert is_red(status_colour(main, tmp_path))

    # The download window stays until the user closes it; then a retry works.
    assert probe("close", DOWNLOAD_TITLE)[0] == 0
    server.reset()
    offer, _ = start_download(program, main, 5, seen=[offer, failed])
    done = find_box(exclude=[offer, failed], timeout=60)
    assert game.font.read_bytes() == server.font(5)
    press(done, "Return")


def test_a_read_only_game_font_fails_the_install_and_keeps_the_local_copy(fontiva, server, game,
                                                                          browser):
    game.font.chmod(0o444)
    program = fontiva()
    main = program.main_window()
    offer, _ = start_download(program, main, 2)
    failed = find_box(exclude=[offer], timeout=60)
    press(failed, "Return")
    assert game.font.read_bytes() == GAME_FONT
    assert program.local_copy(2).read_bytes() == server.font(2)
    assert [p.name for p in game.font.parent.iterdir()] == ["FZDHTK.TTF"]


def test_offline_a_local_copy_still_installs_and_a_failed_download_leads_to_feedback(
        fontiva, server, game, browser, tmp_path):
    server.fault(TYPEFACE + "paizi.txt", "500")
    server.fault(TYPEFACE + "4.TTF", "404")
    program = fontiva()
    offline = find_box()
    press(offline, "Return")
    main = program.main_window(title="Fontiva")

    # A font downloaded on an earlier day installs without the server.
    local = Path("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf").read_bytes()
    program.work_folder.mkdir(exist_ok=True)
    program.local_copy(2).write_bytes(local)
    select_entry(main, 2, tmp_path / "entry.png")
    assert wait_for(lambda: is_green(status_colour(main, tmp_path)))
    click(main, *MODIFY_BUTTON)
    installed = find_box(exclude=[offline])
    assert game.font.read_bytes() == local
    press(installed, "Return")

    # A download that fails still sends the user to a feedback page: the
    # program's own, as no update file named one.
    offer, _ = start_download(program, main, 4, seen=[offline, installed])
    failed = find_box(exclude=[offline, installed, offer], timeout=60)
    press(failed, "Return")
    assert wait_for(browser.opened) == [server.base + OWN_FEEDBACK_PAGE]
    assert game.font.read_bytes() == local
