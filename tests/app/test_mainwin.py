"""The real Fontiva.exe driven as a user drives it: the main window with its
catalogue from the local maker server, a real click on a font button, and
the game-folder dialog when the registry names no game folder."""

import re

from PIL import Image

from journey import GAME_EXE_DIALOG, MAIN_TITLE, button_box, choose_file, darkest, windows_path
from winedrive import BUILD_DIR, find_window, screenshot, wait_for, windows_rect, xdotool

WINDOW = (50, 50)  # the main window's place on the screen


def find_dialog():
    """The X window of GameExeDialog (its title holds regular-expression
    characters, so it is searched escaped)."""
    return find_window(re.escape(GAME_EXE_DIALOG))


def grab_screen(tmp_path, name):
    path = tmp_path / name
    screenshot(path)
    return Image.open(path).convert("RGB")


def button_on_screen(n):
    return button_box(n, WINDOW)


def test_click_on_third_button_selects_it(tmp_path, fontiva, game):
    program = fontiva()
    try:
        find_window(MAIN_TITLE)
        assert windows_rect(MAIN_TITLE) == (50, 50, 580, 474)
        # Button 1 is the disabled one from the first paint.
        assert wait_for(lambda: darkest(grab_screen(tmp_path, "before.png"), button_on_screen(1)) >
                        darkest(grab_screen(tmp_path, "before.png"), button_on_screen(3)) + 100)
        before = grab_screen(tmp_path, "before.png")

        x0, y0, x1, y1 = button_on_screen(3)
        xdotool("mousemove", "--sync", (x0 + x1) // 2, (y0 + y1) // 2, "click", "1")
        xdotool("mousemove", "--sync", 600, 900)  # away, so no hover look remains
        assert wait_for(lambda: darkest(grab_screen(tmp_path, "after.png"), button_on_screen(3)) >
                        darkest(grab_screen(tmp_path, "after.png"), button_on_screen(1)) + 100)
        after = grab_screen(tmp_path, "after.png")
        # Buttons other than 1 and 3 look as before.
        for n in (2, 4, 5, 6, 7, 8):
            box = button_on_screen(n)
            assert abs(darkest(after, box) - darkest(before, box)) < 60, n
        # With the folder known no dialog opened.
        assert not xdotool("search", "--onlyvisible", "--name", "^请选择", check=False)
        after.crop((40, 40, 640, 534)).save(BUILD_DIR / "tests" / "mainwin-third-button.png")
    finally:
        program.stop()


def test_click_on_preview_opens_the_forum_list_page(tmp_path, fontiva, server, browser,
                                                    install_path):
    install_path("C:\\")
    program = fontiva()
    try:
        find_window(MAIN_TITLE)
        assert wait_for(lambda: darkest(grab_screen(tmp_path, "shown.png"), button_on_screen(1)) >
                        darkest(grab_screen(tmp_path, "shown.png"), button_on_screen(3)) + 100)
        xdotool("mousemove", "--sync", WINDOW[0] + 300, WINDOW[1] + 200, "click", "1")
        assert wait_for(browser.opened) == [
            server.base + "/forum.php?mod=forumdisplay&fid=52&page=1"]
        # The selection stays with entry 1.
        shown = grab_screen(tmp_path, "opened.png")
        assert darkest(shown, button_on_screen(1)) > darkest(shown, button_on_screen(3)) + 100
    finally:
        program.stop()


def test_missing_folder_opens_the_dialog_and_cancel_ends_with_zero(fontiva, install_path):
    install_path(None)
    program = fontiva()
    dialog = find_dialog()
    xdotool("windowfocus", "--sync", dialog)
    xdotool("key", "Escape")
    assert program.exit_code(timeout=30) == 0


def test_chosen_executable_keeps_the_program_running(tmp_path, fontiva, install_path):
    install_path(None)
    game = tmp_path / "英雄联盟" / "Game"
    game.mkdir(parents=True)
    (game / "League of Legends.exe").write_bytes(b"MZ")
    program = fontiva()
    choose_file(GAME_EXE_DIALOG, windows_path(game / "League of Legends.exe"))
    assert program.running()
    find_window(MAIN_TITLE)
