import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "pylib"))

import os
import subprocess
import time

import pytest

REPO = Path(__file__).resolve().parents[2]
MAIN_TITLE = "Fontiva  当前版本：v1.0"
SIZES = ["9.55 M", "4.20 M", "3.10 M", "5 M", "6 M", "7 M", "8 M", "10 M"]
UPDATE_FILE = (b"v1.0[%SERVER_BASE%/forum.php?mod=viewthread&tid=126"
               b"[%SERVER_BASE%/forum.php?mod=viewthread&tid=129")


@pytest.fixture(autouse=True)
def _needs_display():
    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        pytest.fail("run through tools/test.sh: DISPLAY and WINEPREFIX must be set")


@pytest.fixture
def maker_server(tmp_path):
    """The local maker server with a catalogue of eight size texts and the
    update file of the current version."""
    root = tmp_path / "server"
    typeface = root / "LOL" / "Typeface"
    typeface.mkdir(parents=True)
    (typeface / "data.txt").write_bytes("[".join(SIZES).encode("gbk"))
    (typeface / "paizi.txt").write_bytes(UPDATE_FILE)
    port_file = tmp_path / "server.port"
    log = open(tmp_path / "server.log", "wb")
    server = subprocess.Popen([sys.executable, str(REPO / "tools" / "maker_server.py"), "--port", "0",
                               "--root", str(root), "--port-file", str(port_file),
                               "--lifetime", "600"],
                              stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    for _ in range(100):
        if port_file.exists() and port_file.read_text().strip():
            break
        time.sleep(0.1)
    base = port_file.read_text().strip()
    yield {"FONTIVA_DOWNLOAD_SERVER": base, "FONTIVA_WEB_SERVER": base}
    server.terminate()
    server.wait(timeout=10)
    log.close()
