"""Whatever the server answers for its three kinds of file (the update
file, the catalogue, a font), the real program keeps running: its window
is up while the server still withholds its answer, every read ends, and a
page or garbage is never taken for the file it stands in for."""

import shutil
import subprocess
import time

import pytest
from PIL import Image, ImageChops

from journey import (DOWNLOAD_TITLE, GAME_FONT, MAIN_TITLE, TYPEFACE, click, find_box, find_sized_window,
                     press, wait_for, window_origin)
from test_install_journey import start_download
from winedrive import BUILD_DIR, probe, screenshot, xdotool

UPDATE = TYPEFACE + "paizi.txt"
CATALOGUE = TYPEFACE + "data.txt"
FONT = TYPEFACE + "6.TTF"

PAGE = (b"<!DOCTYPE html><html><head><title>Portal</title></head><body>"
        b"<p>Please sign in [here] to use the network.</p></body></html>\r\n")
GARBAGE = bytes((n * 37 + 11) % 256 for n in range(4096))
MEGABYTE_FIELD = b"v" + b"9" * (1 << 20) + b"[http://a/dl[http://a/fb"

# Each answer as (name, replacement content or None, fault or None); the
# last three keep the server from ever completing the answer.
ANSWERS = [
    ("page", PAGE, None),
    ("garbage", GARBAGE, None),
    ("megabyte_field", MEGABYTE_FIELD, None),
    ("redirect_to_a_page", None, {"fault": "redirect"}),
    ("headers_never_come", None, {"fault": "silent", "hold": 60}),
    ("one_byte_a_second", None, {"fault": "trickle", "rate": 1}),
    ("endless_body", None, {"fault": "endless", "rate": 100, "hold": 60}),
]
WITHHELD = ("headers_never_come", "one_byte_a_second", "endless_body")
# A font's endless body comes as fast as the line takes it: the 64 MB a font
# transfer may reach are there in seconds.
FONT_ANSWERS = [a if a[0] != "endless_body" else (a[0], None, {"fault": "endless", "hold": 120})
                for a in ANSWERS]


def serve(server, path, content, fault):
    if content is not None:
        server.set_file(path, content)
    if fault:
        server.fault(path, **fault)


def answered(server, path):
    """Whether every request for path has been answered or hung up."""
    entries = server.requests(path)
    return bool(entries) and all(entry.get("finished") for entry in entries)


def main_window_while_withheld(program, server, path, name):
    """The main window, found while the server has not finished answering
    (for the answers that withhold): the window never waits for it."""
    main = program.main_window(title="Fontiva.*", timeout=40)
    if name in WITHHELD:
        assert not answered(server, path), "the window came only after the answer"
    return main


def size_label(main, path):
    xdotool("mousemove", 0, 0)
    left, top = window_origin(main)
    subprocess.run(["import", "-window", "root", "-crop", "107x25+%d+%d" % (left + 20, top + 428),
                    str(path)], check=True, timeout=30)
    return Image.open(path).convert("RGB")


def same_picture(a, b):
    return ImageChops.difference(a, b).getbbox() is None


@pytest.mark.parametrize("name,content,fault", ANSWERS, ids=[a[0] for a in ANSWERS])
def test_an_update_file_that_is_none_takes_the_offline_path(fontiva, server, game, browser, name,
                                                            content, fault):
    serve(server, UPDATE, content, fault)
    program = fontiva()
    main = main_window_while_withheld(program, server, UPDATE, name)
    box = find_box(timeout=60)
    assert answered(server, UPDATE) or name in WITHHELD
    press(box, "Return")
    assert wait_for(lambda: not xdotool("search", "--onlyvisible", "--name", "^Terravel$",
                                        check=False))
    time.sleep(1)
    assert program.running()
    # Offline: no version in the caption, no sibling, nothing opened.
    assert program.main_window(title="Fontiva", timeout=5) == main
    assert program.sibling_calls() == []
    assert browser.opened() == []


@pytest.fixture(scope="module")
def unknown_size_label(tmp_path_factory, _server_process, server_root):
    """How the size label looks with no catalogue ("字体大小： N/A M"),
    taken from the program with the catalogue missing."""
    from journey import Browser, Fontiva, GameFolder
    folder = tmp_path_factory.mktemp("reference")
    _server_process.reset()
    _server_process.fault(CATALOGUE, "404")
    with Browser(folder / "browser"), GameFolder(folder / "LOL"):
        program = Fontiva(folder, _server_process, {})
        try:
            main = program.main_window()
            assert wait_for(lambda: answered(_server_process, CATALOGUE))
            time.sleep(1)
            return size_label(main, folder / "unknown.png")
        finally:
            program.stop()


@pytest.mark.parametrize("name,content,fault", ANSWERS, ids=[a[0] for a in ANSWERS])
def test_a_catalogue_that_is_none_leaves_the_sizes_unknown(fontiva, server, game, tmp_path,
                                                         unknown_size_label, name, content, fault):
    serve(server, CATALOGUE, content, fault)
    program = fontiva()
    main = main_window_while_withheld(program, server, CATALOGUE, name)
    if name in WITHHELD:
        assert not same_picture(size_label(main, tmp_path / "pending.png"), unknown_size_label)
    # The read ends (the program hangs up a withheld one), then the label
    # shows the unknown size.
    assert wait_for(lambda: answered(server, CATALOGUE), timeout=40)
    assert wait_for(lambda: same_picture(size_label(main, tmp_path / "size.png"),
                                         unknown_size_label), timeout=10)
    assert program.running()
    program.main_window()  # the update check went on as usual


@pytest.mark.parametrize("name,content,fault", FONT_ANSWERS, ids=[a[0] for a in FONT_ANSWERS])
def test_a_font_transfer_ends_whatever_the_server_sends(fontiva, server, game, browser, tmp_path,
                                                        name, content, fault):
    serve(server, FONT, content, fault)
    program = fontiva()
    main = program.main_window()
    offer, window = start_download(program, main, 6)
    if name == "one_byte_a_second":
        # Bytes keep coming, so the transfer goes on; the user ends it by
        # closing the window, and the connection goes with it.
        time.sleep(3)
        assert not answered(server, FONT)
        assert probe("close", DOWNLOAD_TITLE)[0] == 0
        assert wait_for(lambda: answered(server, FONT), timeout=20)
        assert not program.local_copy(6).exists()
        assert game.font.read_bytes() == GAME_FONT
    else:
        # Ends in a box: the failure box for what never completes, the
        # completion's verdict on any other file.
        box = find_box(exclude=[offer], timeout=60)
        # Nothing that is not a font reaches the game.
        assert game.font.read_bytes() == GAME_FONT
        if name in WITHHELD:
            assert not program.local_copy(6).exists()
        press(box, "Return")
    assert wait_for(lambda: answered(server, FONT), timeout=20)
    time.sleep(1)
    assert program.running()
    assert program.main_window()


def test_siblings_come_from_the_program_folder_not_the_current_one(fontiva, server, game,
                                                                    tmp_path):
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    for stranger in ("Herald.dll", "Rapid.exe"):
        shutil.copy(BUILD_DIR / "siblings" / "foreign" / stranger, elsewhere)
    program = fontiva(cwd=elsewhere)
    program.main_window()
    assert wait_for(lambda: len(program.sibling_calls()) >= 2), program.sibling_calls()
    time.sleep(1)
    assert sorted(program.sibling_calls()) == ["Rapid started", "公告 called"]
    assert program.running()


def test_closing_the_main_window_under_the_splash_ends_the_program_with_nothing_after(
        fontiva, server, browser, tmp_path):
    # No game folder recorded: a dialog asking for it would follow the check.
    server.fault(UPDATE, "trickle", duration=6)
    program = fontiva()
    find_sized_window("Terravel", 116, 95)
    screenshot(tmp_path / "splash.png")
    assert probe("close", "Fontiva")[0] == 0
    assert program.exit_code(timeout=30) == 0
    time.sleep(7)  # past the check's answer
    assert program.sibling_calls() == []
    assert browser.opened() == []


def test_the_splash_holds_the_main_window_while_the_check_runs(fontiva, server, game):
    server.fault(UPDATE, "trickle", duration=5)
    program = fontiva()
    find_sized_window("Terravel", 116, 95)
    main = program.main_window(title="Fontiva", timeout=10)
    click(main, 160 + 64, 392 + 20)  # 一键修改: would offer the download
    program.main_window()  # the check is done
    time.sleep(1)
    with pytest.raises(TimeoutError):
        find_box(timeout=2)
    assert program.running()
