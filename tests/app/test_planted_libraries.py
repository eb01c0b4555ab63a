"""A system library planted beside Fontiva.exe is never loaded.

Wine is told to prefer native DLLs from the program's folder, as Windows
does for libraries that are not known DLLs; the planted DLLs leave a marker
file when loaded and refuse to load.
"""

from journey import MAIN_TITLE
from winedrive import BUILD_DIR, find_window, probe

PLANTED = ("gdiplus", "wininet", "dwmapi", "comctl32")


def test_planted_system_libraries_are_not_loaded(fontiva, game):
    overrides = ",".join(PLANTED) + "=n,b;mscoree,mshtml="
    program = fontiva(planted=[BUILD_DIR / "tests" / "planted" / f"{name}.dll"
                               for name in PLANTED], WINEDLLOVERRIDES=overrides)
    find_window(MAIN_TITLE)
    assert probe("close", MAIN_TITLE)[0] == 0
    assert program.exit_code(timeout=30) == 0
    loaded = sorted(p.name for p in program.folder.glob("*.loaded"))
    assert loaded == []
