#!/usr/bin/python3
"""Draws the mark the main window puts on the font button of the entry the
game uses now: a 12 x 12 green tick on a light halo, so it reads on the
button's face in every state.

Run from anywhere:  /usr/bin/python3 tools/gen_installed_mark.py [REPO_ROOT]

Writes app/assets/installed_mark.png under the repository root (the parent
of tools/ by default). Drawn at 8 times the size and reduced, which gives
clean anti-aliased edges; the output is the same on every run with the same
Pillow. Needs python3-pil.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

SIZE = 12
SS = 8
TICK = [(2.3, 6.2), (4.9, 8.8), (9.7, 3.2)]
GREEN = (24, 150, 52)


def stroke_mask(width):
    big = Image.new("L", (SIZE * SS, SIZE * SS), 0)
    draw = ImageDraw.Draw(big)
    points = [(x * SS, y * SS) for x, y in TICK]
    draw.line(points, fill=255, width=round(width * SS), joint="curve")
    radius = width * SS / 2
    for x, y in (points[0], points[-1]):
        draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=255)
    return big.resize((SIZE, SIZE), Image.BOX)


def make_mark():
    tick = stroke_mask(2.2)
    halo = stroke_mask(4.0).filter(ImageFilter.GaussianBlur(0.4))
    mark = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    mark.paste(Image.new("RGBA", (SIZE, SIZE), (255, 255, 255, 255)), (0, 0),
               halo.point(lambda a: a * 7 // 10))
    mark.alpha_composite(Image.merge("RGBA", (*(Image.new("L", (SIZE, SIZE), c) for c in GREEN),
                                             tick)))
    return mark


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1]
    target = root / "app" / "assets" / "installed_mark.png"
    make_mark().save(target, optimize=True)
    print(target)


if __name__ == "__main__":
    main()
