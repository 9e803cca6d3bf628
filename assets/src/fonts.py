#!/usr/bin/env python3
"""Cuts the game's two fonts down to the characters it draws (run by scripts/assets).

Both come from Debian's font packages under the SIL Open Font License, whose
Reserved Font Names ("Quicksand", "Comfortaa") a modified font may not
carry: the cut-down copies get names of their own, and their licence texts,
written beside them, say what was changed. Kept: printable ASCII and the
ellipsis, with the outlines, metrics and kerning untouched; hinting goes
(stb_truetype draws without it). font_check.cpp then proves, with the
game's own rasteriser, that every kept character draws exactly as before.

Usage: fonts.py OUT_DIR
Prints one line per font for font_check: "ORIGINAL CUT RANGES".
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Every text the game draws is ASCII; later features add plain ASCII too.
KEEP = [(0x20, 0x7E), (0x2026, 0x2026)]

# (Debian's file, the package it comes from, the name it ships under here)
FONTS = [
    ("/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf", "fonts-quicksand", "Nolva Sans"),
    ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa", "Nolva Round"),
]
OFL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "OFL-1.1.txt")  # the licence itself

# Name records that name the font itself; the others (copyright, designer,
# licence) stay as they are.
SPACED_NAMES = {1, 4, 16, 18, 21}
PLAIN_NAMES = {3, 6, 20}  # PostScript-like: no spaces


def reserved_names(font):
    copyright_text = font["name"].getDebugName(0) or ""
    return re.findall(r'Reserved Font Names? ["“]([^"”]+)["”]', copyright_text)


def rename(font, reserved, new):
    for record in font["name"].names:
        text = record.toUnicode()
        for old in reserved:
            if record.nameID in SPACED_NAMES:
                text = text.replace(old, new)
            elif record.nameID in PLAIN_NAMES:
                text = text.replace(old, new.replace(" ", ""))
        record.string = text
    for record in font["name"].names:
        if record.nameID in SPACED_NAMES | PLAIN_NAMES:
            for old in reserved:
                if old in record.toUnicode():
                    raise SystemExit(f"name record {record.nameID} still carries the reserved name {old}")


def cut(path, new_family):
    font = TTFont(path, recalcTimestamp=False)
    reserved = reserved_names(font)
    original = font["name"].getDebugName(4)
    version = font["name"].getDebugName(5)
    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = False
    options.notdef_outline = True  # a character outside the set still draws the same box
    options.name_IDs = ["*"]
    options.drop_tables += ["GSUB", "GDEF", "DSIG", "gasp"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[cp for first, last in KEEP for cp in range(first, last + 1)])
    subsetter.subset(font)
    rename(font, reserved, new_family)
    font["name"].setName(f"Cut down from {original} for Nolva Sky: printable ASCII and the ellipsis, no hinting.",
                         10, 3, 1, 0x409)
    return font, original, version, reserved


def licence(shipped, family, original, version, package, copyright_text):
    with open(OFL, encoding="utf-8") as f:
        body = f.read()
    return (f"{shipped} ({family}) is {original} {version.replace('Version ', '')} from Debian's {package},\n"
            f"cut down for Nolva Sky to printable ASCII and the ellipsis, without hinting.\n"
            f"As a Modified Version it carries a name of its own, as the licence below asks.\n\n"
            f"{copyright_text}\n"
            "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n"
            "This license is copied below, and is also available with a FAQ at:\n"
            "http://scripts.sil.org/OFL\n\n\n" + body)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "assets/gfx"
    for path, package, family in FONTS:
        font, original, version, reserved = cut(path, family)
        style = os.path.splitext(os.path.basename(path))[0].split("-", 1)[1]
        shipped = f"{family.replace(' ', '')}-{style}.ttf"
        font.save(os.path.join(out_dir, shipped))
        text = licence(shipped, family, original, version, package, font["name"].getDebugName(0))
        with open(os.path.join(out_dir, f"{family.replace(' ', '')}-OFL.txt"), "w", encoding="utf-8") as f:
            f.write(text)
        ranges = ",".join(f"{a:X}" if a == b else f"{a:X}-{b:X}" for a, b in KEEP)
        print(path, os.path.join(out_dir, shipped), ranges)


if __name__ == "__main__":
    main()
