"""The update check of every start, against the local maker server: the
update file's version decides whether the program goes on, and an
unreachable server leaves it running offline."""

import pytest

from journey import (MAIN_TITLE, TYPEFACE, click, find_box, find_sized_window, press,
                     visible_windows, wait_for, window_origin)
from winedrive import window_geometry, xdotool

UPDATE = TYPEFACE + "paizi.txt"
DOWNLOAD_PAGE = "/forum.php?mod=viewthread&tid=126"
FEEDBACK_PAGE = "/forum.php?mod=viewthread&tid=129"


def update_file(server, first_field):
    text = first_field + "[%s%s[%s%s" % (server.base, DOWNLOAD_PAGE, server.base, FEEDBACK_PAGE)
    server.set_file(UPDATE, text.encode("gbk"))


def test_current_version_goes_on_with_siblings_and_feedback_address(fontiva, server, game,
                                                                     browser):
    update_file(server, "v1.0")
    program = fontiva()
    main = program.main_window()
    assert wait_for(lambda: len(program.sibling_calls()) == 2), program.sibling_calls()
    assert sorted(program.sibling_calls()) == ["Rapid started", "公告 called"]
    # The feedback link now opens the update file's third field.
    click(main, 452 + 20, 8 + 10)
    assert wait_for(browser.opened) == [server.base + FEEDBACK_PAGE]
    assert program.running()


@pytest.mark.parametrize("first_field", ["v2.0", "v1.0\r\n", ""])
def test_any_other_version_sends_the_user_to_the_download_page(fontiva, server, game, browser,
                                                               first_field):
    update_file(server, first_field)
    program = fontiva()
    # The box is titled with the version, whatever it is.
    box = find_box(".*")
    press(box, "Return")
    assert program.exit_code() == 0
    assert wait_for(browser.opened) == [server.base + DOWNLOAD_PAGE]
    assert program.sibling_calls() == []


def test_missing_announcement_library_ends_after_its_box(fontiva, server, game, browser, tmp_path):
    update_file(server, "v1.0")
    program = fontiva(without=("Herald.dll",))
    box = find_box()
    press(box, "Return")
    assert program.exit_code() == 0
    assert wait_for(browser.opened) == [server.base + DOWNLOAD_PAGE]


@pytest.mark.parametrize("fault", [{"fault": "500"}, {"fault": "404"}, {"fault": "reset"}])
def test_unreachable_update_file_leaves_the_program_running_offline(fontiva, server, game,
                                                                     browser, fault):
    server.fault(UPDATE, **fault)
    program = fontiva()
    box = find_box()
    press(box, "Return")
    main = program.main_window(title="Fontiva")
    assert program.running()
    assert xdotool("search", "--onlyvisible", "--name", "^Terravel$", check=False) == ""
    assert program.sibling_calls() == []
    assert main


def test_splash_sits_over_the_main_window_and_cannot_be_dragged(fontiva, server, game):
    update_file(server, "v1.0")
    server.fault(UPDATE, "trickle", duration=8)
    program = fontiva()
    splash = find_sized_window("Terravel", 116, 95)
    assert window_origin(splash) == (282, 219)
    xdotool("mousemove", "--sync", 282 + 58, 219 + 47)
    xdotool("mousedown", "1")
    for step in range(1, 6):
        xdotool("mousemove", "--sync", 282 + 58 + 20 * step, 219 + 47 + 10 * step)
    xdotool("mouseup", "1")
    # Until the main window takes over, the splash stays where it was.
    places = {window_origin(splash)}

    def splash_gone():
        if splash not in [window for window, _, _ in visible_windows("^Terravel$")]:
            return True
        geometry = window_geometry(splash, check=False)  # None: gone meanwhile
        if geometry is None:
            return True
        places.add(geometry[:2])
        return False

    assert wait_for(splash_gone, timeout=30)
    assert places == {(282, 219)}, places
    program.main_window(timeout=30)
