#!/usr/bin/env python3
"""Prints, for every pair of toolkit folders (and msgbox/), how many
#include lines run each way, and says whether every pair runs one way only.

    python3 tools/include_graph.py            the table
    python3 tools/include_graph.py --check    the same; exit status 1 when a
                                              pair includes both ways
    python3 tools/include_graph.py --list A B the include lines from A to B

A folder is a directory holding sources directly: toolkit/ itself (its own
files only), each folder under it, and msgbox/. Includes are matched by
their path from the repository root ("toolkit/controls/Control.h")."""

import re
import sys
from itertools import combinations
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folders():
    found = set()
    for top in ("toolkit", "msgbox"):
        for path in (ROOT / top).rglob("*"):
            if path.suffix in SOURCE_SUFFIXES:
                found.add(path.parent.relative_to(ROOT).as_posix())
    return sorted(found)


def includes():
    """(from folder, to folder, file, line) for every include between folders."""
    known = folders()
    edges = []
    for folder in known:
        for path in sorted((ROOT / folder).iterdir()):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                to = target.rsplit("/", 1)[0] if "/" in target else folder
                if to in known and to != folder:
                    edges.append((folder, to, path.relative_to(ROOT).as_posix(), target))
    return known, edges


def main(argv):
    known, edges = includes()
    if len(argv) == 4 and argv[1] == "--list":
        for source, target, path, line in edges:
            if source == argv[2].rstrip("/") and target == argv[3].rstrip("/"):
                print(f"{path}: {line}")
        return 0
    counts = {}
    for source, target, _, _ in edges:
        counts[(source, target)] = counts.get((source, target), 0) + 1
    width = max(len(f) for f in known)
    both_ways = 0
    print(f"{'folder A':<{width}}  {'folder B':<{width}}  A->B  B->A")
    for a, b in combinations(known, 2):
        forward, backward = counts.get((a, b), 0), counts.get((b, a), 0)
        if not forward and not backward:
            continue
        mark = "  both ways" if forward and backward else ""
        both_ways += 1 if mark else 0
        print(f"{a:<{width}}  {b:<{width}}  {forward:>4}  {backward:>4}{mark}")
    print(f"pairs including each other: {both_ways}")
    if len(argv) > 1 and argv[1] == "--check":
        return 1 if both_ways else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
