"""Fixtures of the end-to-end suites: the local maker server on a prepared
root, a game folder recorded in the registry, the registry's game folder
value set or removed for one test, a browser stand-in that logs what the
shell hands it, and the real Fontiva.exe in a fresh program folder."""

import os

import pytest

from journey import Browser, GameFolder, MakerServer, Fontiva, prepared_server_root
from winedrive import wine_output, wine_quiet

INSTALL_KEY = r"HKLM\SOFTWARE\Tencent\LOL"


@pytest.fixture(scope="session")
def wine_display():
    """Wine and X as the test command sets them up."""
    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        pytest.fail("run through tools/test.sh: DISPLAY and WINEPREFIX must be set")


@pytest.fixture(scope="session")
def server_root():
    return prepared_server_root()


@pytest.fixture(scope="session")
def _server_process(server_root):
    server = MakerServer(server_root)
    yield server
    server.stop()


@pytest.fixture
def server(_server_process):
    """The session's maker server, its faults and files reset."""
    _server_process.reset()
    return _server_process


@pytest.fixture
def browser(tmp_path, wine_display):
    with Browser(tmp_path / "browser") as stand_in:
        yield stand_in


@pytest.fixture
def game(tmp_path, wine_display):
    with GameFolder(tmp_path / "LOL") as folder:
        yield folder


@pytest.fixture
def install_path(wine_display):
    """Sets (a Windows path) or removes (None) the game folder the registry
    names, for one test; the old value comes back afterwards."""
    code, text = wine_output("reg", "query", INSTALL_KEY, "/v", "InstallPath", "/reg:32")
    old = None
    if code == 0:
        for line in text.splitlines():
            if "REG_SZ" in line:
                old = line.split("REG_SZ", 1)[1].strip()

    def set_value(value):
        if value is None:
            wine_quiet("reg", "delete", INSTALL_KEY, "/v", "InstallPath", "/f", "/reg:32")
        else:
            wine_quiet("reg", "add", INSTALL_KEY, "/v", "InstallPath", "/t", "REG_SZ", "/d",
                       value, "/f", "/reg:32")

    yield set_value
    set_value(old)


@pytest.fixture
def fontiva(tmp_path, server, browser, wine_display):
    """Starts Fontiva.exe: fontiva(without=(sibling names...), planted=(files
    to put beside it...), cwd=current folder (default: the program's),
    **environment)."""
    programs = []

    def start(without=(), planted=(), cwd=None, **env):
        program = Fontiva(tmp_path, server, env, without, planted, cwd)
        programs.append(program)
        return program

    yield start
    for program in programs:
        program.stop()
