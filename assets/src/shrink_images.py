#!/usr/bin/env python3
"""Ships the rasterised images smaller, with no difference a player can see
(run by scripts/assets).

PNGs: every channel is rounded to a multiple of 5, one of 52 levels and at
most 2/255 from the value as drawn; the smooth glows then leave deflate far
less to store, and zopflipng finds the smallest lossless encoding of that.
JPEGs ship as made: a re-encode stays nowhere near 2/255.

Then the check: each shipped file is decoded and every channel of every
pixel compared with the file as made; a difference over 2/255 anywhere, or
another size, fails the run.

Usage: shrink_images.py MADE_DIR OUT_DIR NAME...
"""
import concurrent.futures
import operator
import os
import struct
import subprocess
import sys
import tempfile
import zlib

TOLERANCE = 2  # per channel, out of 255
STEP = 2 * TOLERANCE + 1
# v -> the nearest multiple of STEP; 255 is one, so nothing rounds past it
POSTERISE = bytes(min(255, (v + TOLERANCE) // STEP * STEP) for v in range(256))


def pixels(path):
    """(width, height, RGBA bytes, top row first) as ImageMagick decodes the file."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    w, h = map(int, size.stdout.split())
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return w, h, rgba


def write_png(path, w, h, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def shrink(made, out, work):
    if not made.endswith(".png"):
        with open(made, "rb") as src, open(out, "wb") as dst:
            dst.write(src.read())
        return
    w, h, rgba = pixels(made)
    posterised = os.path.join(work, made.replace(os.sep, "_"))
    write_png(posterised, w, h, rgba.translate(POSTERISE))
    if os.path.exists(out):
        os.remove(out)  # zopflipng keeps an existing output that is smaller
    subprocess.run(["zopflipng", "-y", "-m", posterised, out], check=True, capture_output=True)


def largest_difference(made, out):
    """The largest change of any channel of any pixel; None if the sizes differ."""
    with open(made, "rb") as a, open(out, "rb") as b:
        if a.read() == b.read():
            return 0
    wa, ha, pa = pixels(made)
    wb, hb, pb = pixels(out)
    if (wa, ha) != (wb, hb) or len(pa) != len(pb):
        return None
    return max(map(abs, map(operator.sub, pa, pb)), default=0)


def main():
    made_dir, out_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(shrink, os.path.join(made_dir, n), os.path.join(out_dir, n), work) for n in names]
        for job in jobs:
            job.result()
        diffs = list(pool.map(lambda n: largest_difference(os.path.join(made_dir, n), os.path.join(out_dir, n)), names))
    before = after = 0
    failed = []
    for name, diff in zip(names, diffs):
        b, a = os.path.getsize(os.path.join(made_dir, name)), os.path.getsize(os.path.join(out_dir, name))
        before, after = before + b, after + a
        print(f"{name:36} {b:7} -> {a:7} bytes, largest channel change {diff if diff is not None else 'size!'}")
        if diff is None or diff > TOLERANCE:
            failed.append(name)
    print(f"images: {before} -> {after} bytes")
    if failed:
        raise SystemExit(f"shipped images differ from the drawn ones by more than {TOLERANCE}/255: {' '.join(failed)}")


if __name__ == "__main__":
    main()
