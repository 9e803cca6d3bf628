#!/usr/bin/env python3
"""Captures the game's sound output while every star of level 107 lights up
within a second, and prints its peak: the pile-up that the effects' headroom
(sound.py, check_overlap) is for.

The built game runs offscreen with SDL's disk audio driver. Progress is
seeded up to spot 117 (level 107); a script scrolls the map there, opens the
level, takes the one ring whose link already covers a star off it, then drags
all eight rings to their answer places in 40 frames. Offscreen frames are not
held to 60 a second, so the burst comes even faster than a player's would.

Usage: star_overlap_capture.py [GAME]   (default build/release/nolva_sky)
"""
import math
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

SPOT = 117
# Level 107 in design units (a 320 x 568 window): where each ring starts and
# where its answer puts it; ring 0 waits at OFF_LINK until the burst.
START = [(142.8, 263.35), (192.13, 305.18), (265.18, 271.65), (271.35, 185.25),
         (197.45, 168.2), (197.73, 237.2), (160.15, 116.4), (93.53, 318.55)]
ANSWER = [(163.15, 109.3), (121.6, 232.98), (272.23, 350.73), (160.83, 322.03),
          (49.53, 292.18), (262.9, 153.93), (204.4, 240.48), (94.88, 169.1)]
OFF_LINK = (300.0, 60.0)
ORDER = (5, 6, 0, 1, 2, 3, 4, 7)  # none lands where a ring still to move lies


def script_lines():
    lines = ["120 down 160 200", "124 up 160 200"]  # home: touch the sky
    f = 260
    for _ in range(12):  # the map opens at spot 1: scroll to its top
        lines.append(f"{f} down 160 540")
        lines += [f"{f + k} move 160 {540 - k * 100}" for k in range(1, 6)]
        lines.append(f"{f + 6} up 160 40")
        f += 40
    f += 150
    lines += [f"{f} down 150 170", f"{f + 4} up 150 170"]  # the current spot
    f += 220
    x, y = START[0]
    lines += [f"{f} down {x} {y}", f"{f + 10} move 220 160", f"{f + 20} move {OFF_LINK[0]} {OFF_LINK[1]}",
              f"{f + 25} up {OFF_LINK[0]} {OFF_LINK[1]}"]
    f += 90
    start = list(START)
    start[0] = OFF_LINK
    for r in ORDER:
        (x0, y0), (x1, y1) = start[r], ANSWER[r]
        lines += [f"{f} down {x0} {y0}", f"{f + 1} move {(x0 + x1) / 2:.2f} {(y0 + y1) / 2:.2f}",
                  f"{f + 2} move {x1} {y1}", f"{f + 3} up {x1} {y1}"]
        f += 5
    lines.append(f"{f + 200} quit")
    return lines


def seed(data_dir, game):
    subprocess.run([game, "--headless", "--frames", "1", "--data-dir", data_dir], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    db = sqlite3.connect(os.path.join(data_dir, "settings.sqlite"))
    rows = [("LastLevel", str(SPOT))] + [(f"levelStar{s}", "3") for s in range(1, SPOT) if s % 11]
    db.executemany("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", rows)
    db.commit()
    db.close()


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/release/nolva_sky"
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.makedirs(data)
        seed(data, game)
        script = os.path.join(work, "burst.txt")
        with open(script, "w") as f:
            f.write("\n".join(script_lines()) + "\n")
        capture = os.path.join(work, "out.raw")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture)
        subprocess.run([game, "--data-dir", data, "--script", script], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(capture, "rb") as f:
            raw = f.read()
    # SDL_mixer opens 44.1 kHz signed 16-bit stereo
    samples = struct.unpack(f"<{len(raw) // 2}h", raw[:len(raw) // 2 * 2])
    if not samples:
        raise SystemExit("nothing captured")
    peak = max(abs(v) for v in samples)
    full = sum(1 for v in samples if abs(v) >= 32767)
    print(f"captured {len(samples) / 2 / 44100:.1f} s: peak {peak} ({20 * math.log10(max(peak, 1) / 32768):.2f} dBFS), "
          f"{full} samples at full scale")


if __name__ == "__main__":
    main()
