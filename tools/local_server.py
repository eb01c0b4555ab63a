#!/usr/bin/env python3
"""Starts the local maker server (tools/maker_server.py) on a free port of
127.0.0.1 and waits until it listens: the one way the run command, the
benchmarks and every test suite start it.

The server prints its base address once its socket listens; that line is
what is waited for, so a busy machine only makes the wait longer.

As a module:
    server = LocalServer(root, log=path)    # root holds LOL/Typeface/
    server.base                             # "http://127.0.0.1:PORT"
    server.stop()                           # the server's exit code

As a command:
    local_server.py [--root DIR] [--log FILE] [--lifetime S] -- COMMAND [ARG...]
        runs COMMAND with the base address in FONTIVA_TEST_SERVER,
        FONTIVA_DOWNLOAD_SERVER and FONTIVA_WEB_SERVER, stops the server
        when COMMAND ends and exits with COMMAND's code. Without --root the
        server serves an empty LOL/Typeface/ folder of its own.
    local_server.py --detach --root DIR [--log FILE] [--lifetime S]
        prints "PID BASE" and leaves the server running for the caller,
        who ends it with kill PID.
"""

import argparse
import os
import select
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

SERVER = Path(__file__).resolve().parent / "maker_server.py"
# Long enough for a slow machine, short enough that a server nobody stops
# (its starter killed) does not stay for long.
LIFETIME = 1800
START_LIMIT = 60


class ServerDidNotStart(RuntimeError):
    pass


class LocalServer:
    """A maker server process serving root, with its messages in log (a
    file; the caller's stderr when None) and any extra arguments of its own."""

    def __init__(self, root, log=None, lifetime=LIFETIME, extra=(), python=None):
        self.root = Path(root)
        self.log_path = Path(log) if log else None
        errors = open(self.log_path, "ab") if self.log_path else None
        try:
            self.process = subprocess.Popen(
                [python or sys.executable, str(SERVER), "--port", "0", "--root", str(root),
                 "--lifetime", str(lifetime), *map(str, extra)],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors)
        finally:
            if self.log_path:
                errors.close()
        self.base = self._first_line()
        if not self.base.startswith("http://127.0.0.1:"):
            self.process.kill()
            self.process.wait()
            self.process.stdout.close()
            said = self.log_path.read_text(errors="replace") if self.log_path else ""
            raise ServerDidNotStart("maker server did not start (it printed %r) %s"
                                    % (self.base, said))

    def _first_line(self):
        """The first line the server prints, or "" when it ends or says
        nothing within the limit."""
        deadline = time.monotonic() + START_LIMIT
        line = b""
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if not ready:
                break
            piece = os.read(self.process.stdout.fileno(), 1)
            if not piece:
                break
            line += piece
        return line.decode("ascii", "replace").strip()

    @property
    def port(self):
        return int(self.base.rsplit(":", 1)[1])

    def stop(self):
        """Asks the server to stop, kills it when it does not; its exit code."""
        if self.process.poll() is None:
            try:
                request = urllib.request.Request(self.base + "/_control/shutdown", data=b"{}",
                                                 method="POST")
                urllib.request.urlopen(request, timeout=10).read()
            except OSError:
                self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if not self.process.stdout.closed:
            self.process.stdout.close()
        return self.process.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def server_environment(base):
    """The variables that point a test executable and Fontiva at base."""
    return {"FONTIVA_TEST_SERVER": base, "FONTIVA_DOWNLOAD_SERVER": base,
            "FONTIVA_WEB_SERVER": base}


def run_with_server(root, log, lifetime, command):
    server = LocalServer(root, log=log, lifetime=lifetime)
    try:
        sys.stdout.flush()
        code = subprocess.call(command, env=dict(os.environ, **server_environment(server.base)),
                               stdin=subprocess.DEVNULL)
    finally:
        server.stop()
    if code != 0 and log and Path(log).exists() and Path(log).read_text().strip():
        sys.stderr.write("maker server said:\n%s\n" % Path(log).read_text(errors="replace"))
    return code


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", help="folder holding LOL/Typeface/")
    parser.add_argument("--log", help="file for the server's messages")
    parser.add_argument("--lifetime", type=float, default=LIFETIME,
                        help="seconds after which the server stops by itself (0: never)")
    parser.add_argument("--detach", action="store_true",
                        help='print "PID BASE" and leave the server running')
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    try:
        if args.detach:
            if not args.root or command:
                parser.error("--detach needs --root and no command")
            server = LocalServer(args.root, log=args.log, lifetime=args.lifetime)
            server.process.stdout.close()
            print(server.process.pid, server.base, flush=True)
            return 0
        if not command:
            parser.error("no command to run")
        if args.root:
            return run_with_server(args.root, args.log, args.lifetime, command)
        with tempfile.TemporaryDirectory(prefix="fontiva-server-") as scratch:
            root = Path(scratch) / "root"
            (root / "LOL" / "Typeface").mkdir(parents=True)
            return run_with_server(root, args.log or Path(scratch) / "server.log", args.lifetime,
                                   command)
    except ServerDidNotStart as error:
        sys.stderr.write("%s\n" % error)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
