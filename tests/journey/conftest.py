"""Fixtures of the user-journey tests: the local maker server, a game
folder recorded in the registry, a browser stand-in that logs what the
shell hands it, and the real Fontiva.exe in a fresh program folder."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "pylib"))

import os

import pytest

from journey import (Browser, GameFolder, MakerServer, Fontiva, prepared_server_root)


@pytest.fixture(autouse=True)
def _needs_display():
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
    _server_process.reset()
    return _server_process


@pytest.fixture
def browser(tmp_path):
    with Browser(tmp_path / "browser") as stand_in:
        yield stand_in


@pytest.fixture
def game(tmp_path):
    with GameFolder(tmp_path / "LOL") as folder:
        yield folder


@pytest.fixture
def fontiva(tmp_path, server, browser):
    programs = []

    def start(without=(), cwd=None, **env):
        program = Fontiva(tmp_path, server, env, without, cwd)
        programs.append(program)
        return program

    yield start
    for program in programs:
        program.stop()
