#!/usr/bin/env python3
"""Fails unless the icon's art lies inside the middle 80 % circle, the safe
zone of a maskable icon (run by scripts/assets icons).

Renders the SVG without its badge and looks at every pixel outside that
circle: only faint glow may reach there.

Usage: check_safe_zone.py ICON.svg
"""
import re
import subprocess
import sys

SIZE = 512
SAFE_RADIUS = 0.4 * SIZE
FAINT = 16  # alpha out of 255 that a glow's tail may keep past the circle


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        svg, count = re.subn(r'<rect id="badge"[^>]*/>', "", f.read())
    if count != 1:
        raise SystemExit(f"{path}: expected one badge rect, found {count}")
    png = subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE)], input=svg.encode(), check=True,
                         capture_output=True).stdout
    rgba = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png, check=True,
                          capture_output=True).stdout
    worst = 0
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - SIZE / 2) ** 2 + (y + 0.5 - SIZE / 2) ** 2 > SAFE_RADIUS ** 2:
                worst = max(worst, rgba[(y * SIZE + x) * 4 + 3])
    print(f"{path}: art outside the safe zone reaches alpha {worst}")
    if worst > FAINT:
        raise SystemExit(f"{path}: the art leaves the middle 80 % circle")


if __name__ == "__main__":
    main()
