#!/usr/bin/env python3
"""Writes the SVG source of every image of the game into assets/src/svg/.

One art direction for all of it: a deep-blue night sky, soft neon glows in
the game's three text colours, rounded glass shapes. Pixel sizes are twice
the design size (content scale 2). Run through scripts/assets, which
rasterises the SVGs with rsvg-convert.

Output: one .svg per image and manifest.txt, lines "svg-file out-file w h".
"""
import math
import os
import random
import sys

import text_metrics

BLUE = "#3ec8ff"      # (62, 200, 255)
GREEN = "#0afa3e"     # (10, 250, 62)
YELLOW = "#fed66a"    # (254, 214, 106)
PALE = "#dff4ff"
NAVY = "#0a1640"
FONT = "Comfortaa"    # shipped as Comfortaa-Bold.ttf
COMFORTAA_TTF = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"

OUT = {}  # name -> (svg text, w, h)


def add(name, w, h, body, defs=""):
    # the glow and the core of a text are one box
    TEXT_BOXES[name] = sorted(set((round(x), round(y), round(bw), round(bh), t) for x, y, bw, bh, t in PENDING_TEXT))
    PENDING_TEXT.clear()
    OUT[name] = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n', w, h)


# ---------------------------------------------------------------- helpers ---

def blur(fid, sd):
    return (f'<filter id="{fid}" x="-60%" y="-60%" width="220%" height="220%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


def radial(gid, stops, cx="50%", cy="50%", r="50%"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
                for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
                for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'{s}</linearGradient>')


def star_points(cx, cy, R, r, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rad = R if i % 2 == 0 else r
        pts.append(f"{cx + rad * math.cos(a):.2f},{cy + rad * math.sin(a):.2f}")
    return " ".join(pts)


def rounded_star_path(cx, cy, R, r, n=5, rot=-90.0):
    """A star with softly rounded tips (quadratic corners)."""
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rad = R if i % 2 == 0 else r
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        k = 0.18 if i % 2 == 0 else 0.08
        a = (p1[0] + (p0[0] - p1[0]) * k, p1[1] + (p0[1] - p1[1]) * k)
        b = (p1[0] + (p2[0] - p1[0]) * k, p1[1] + (p2[1] - p1[1]) * k)
        d.append(("M" if i == 0 else "L") + f"{a[0]:.2f},{a[1]:.2f}")
        d.append(f"Q{p1[0]:.2f},{p1[1]:.2f} {b[0]:.2f},{b[1]:.2f}")
    return " ".join(d) + " Z"


def sparkle_path(cx, cy, R, w):
    """Four-pointed twinkle: thin concave rays."""
    return (f"M{cx},{cy - R} Q{cx + w},{cy - w} {cx + R},{cy} "
            f"Q{cx + w},{cy + w} {cx},{cy + R} Q{cx - w},{cy + w} {cx - R},{cy} "
            f"Q{cx - w},{cy - w} {cx},{cy - R} Z")


CAP_CENTRE = 0.395  # Comfortaa's capitals are centred this many ems above the baseline


# Where text is baked into the image being built: (x, y, w, h, text) ink
# boxes in the image's pixels, top left origin. add() files them under the
# image's name; main() writes them all to assets/text_boxes.txt.
PENDING_TEXT = []
TEXT_BOXES = {}
TEXT_MARGIN = 2  # pixels round the ink: rounding, kerning left out, antialiasing
_FONT = None


def comfortaa():
    global _FONT
    if _FONT is None:
        _FONT = text_metrics.Font(COMFORTAA_TTF)
    return _FONT


def text(x, y, s, size, fill, family=FONT, weight=700, extra="", spacing=0):
    """Text whose capitals are centred on (x, y)."""
    assert family == FONT, "text boxes are measured in Comfortaa only"
    baseline = y + CAP_CENTRE * size
    ink, advance = comfortaa().box(s, size, spacing)
    if ink:
        left = x - advance / 2
        m = TEXT_MARGIN
        PENDING_TEXT.append((left + ink[0] - m, baseline + ink[1] - m,
                             ink[2] - ink[0] + 2 * m, ink[3] - ink[1] + 2 * m, s))
    ls = f' letter-spacing="{spacing}"' if spacing else ""
    return (f'<text x="{x}" y="{baseline:.1f}" font-family="{family}" font-weight="{weight}" '
            f'font-size="{size}" fill="{fill}" text-anchor="middle"{ls} {extra}>{s}</text>')


def neon_text(x, y, s, size, colour, core="#ffffff", glow=6, spacing=2):
    return (f'<g filter="url(#tg)" opacity="0.9">{text(x, y, s, size, colour, spacing=spacing)}</g>'
            + text(x, y, s, size, core, spacing=spacing)), blur("tg", glow)


def gem_shape(cx, cy, w, h, uid):
    """Cut gem: a crown of facets over a pointed pavilion."""
    l, r = cx - w / 2, cx + w / 2
    t, mid, b = cy - h * 0.42, cy - h * 0.12, cy + h * 0.5
    tl, tr = cx - w * 0.27, cx + w * 0.27
    defs = (linear(f"gm{uid}", [(0, "#b8ffc8", 1), (0.45, GREEN, 1), (1, "#047a22", 1)])
            + linear(f"gd{uid}", [(0, "#0bd03a", 1), (1, "#02501a", 1)]))
    body = (
        f'<polygon points="{l},{mid} {tl},{t} {tr},{t} {r},{mid} {cx},{b}" '
        f'fill="url(#gm{uid})" stroke="#eafff0" stroke-width="{max(1.2, w / 30):.2f}" '
        f'stroke-linejoin="round"/>'
        f'<polygon points="{l},{mid} {r},{mid} {cx},{b}" fill="url(#gd{uid})" opacity="0.55"/>'
        f'<polyline points="{l},{mid} {r},{mid}" stroke="#eafff0" stroke-width="{w / 40:.2f}" '
        f'opacity="0.8" fill="none"/>'
        f'<polyline points="{tl},{t} {cx - w * 0.12},{mid} {cx},{b} {cx + w * 0.12},{mid} {tr},{t}" '
        f'stroke="#eafff0" stroke-width="{w / 50:.2f}" opacity="0.6" fill="none"/>'
        f'<polyline points="{cx - w * 0.12},{mid} {cx},{t} {cx + w * 0.12},{mid}" '
        f'stroke="#eafff0" stroke-width="{w / 50:.2f}" opacity="0.5" fill="none"/>'
        f'<polygon points="{tl + 2},{t + 2} {cx - 2},{t + 2} {cx - w * 0.14},{mid - 2}" '
        f'fill="#ffffff" opacity="0.55"/>')
    return body, defs


def glass_pill(w, h, m, colour, pressed=False, uid="p"):
    """Rounded dark-glass plate with a neon edge; returns (body, defs)."""
    x, y, pw, ph = m, m, w - 2 * m, h - 2 * m
    rx = ph / 2
    top = "#1f4a92" if not pressed else "#2b6fc0"
    bot = "#0a1846" if not pressed else "#123a80"
    defs = (linear(f"f{uid}", [(0, top, 0.96), (1, bot, 0.96)])
            + linear(f"h{uid}", [(0, "#ffffff", 0.28), (1, "#ffffff", 0.0)])
            + blur(f"e{uid}", m / 2.2))
    body = (
        f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" rx="{rx}" fill="none" '
        f'stroke="{colour}" stroke-width="{m * 0.9:.1f}" opacity="0.75" filter="url(#e{uid})"/>'
        f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" rx="{rx}" fill="url(#f{uid})"/>'
        + (f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" rx="{rx}" fill="{colour}" '
           f'opacity="0.28"/>' if pressed else "")
        + f'<rect x="{x + ph * 0.25}" y="{y + ph * 0.07}" width="{pw - ph * 0.5}" '
        f'height="{ph * 0.42}" rx="{ph * 0.21}" fill="url(#h{uid})"/>'
        f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" rx="{rx}" fill="none" '
        f'stroke="{colour}" stroke-width="3"/>'
        f'<rect x="{x + 3}" y="{y + 3}" width="{pw - 6}" height="{ph - 6}" rx="{rx - 3}" '
        f'fill="none" stroke="#ffffff" stroke-width="1" opacity="0.25"/>')
    return body, defs


def button(name, wu, hu, label, colour, pressed=False, size=None, dx=0, icon=""):
    w, h = wu * 2, hu * 2
    m = 8
    body, defs = glass_pill(w, h, m, colour, pressed, uid="b")
    fs = size or round((h - 2 * m) * 0.42)
    t, tdefs = neon_text(w / 2 + dx, h / 2 + 1, label, fs, colour, glow=5)
    add(name, w, h, body + icon + t, defs + tdefs)


def glass_disc(cx, cy, r, colour, uid="d", pressed=False, fill=0.97):
    defs = (radial(f"df{uid}", [(0, "#2a5aa8", fill), (1, "#0a1846", fill)], cy="35%")
            + linear(f"dh{uid}", [(0, "#ffffff", 0.3), (1, "#ffffff", 0)])
            + blur(f"de{uid}", 3.5))
    body = (
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" stroke-width="6" '
        f'opacity="0.7" filter="url(#de{uid})"/>'
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#df{uid})"/>'
        f'<ellipse cx="{cx}" cy="{cy - r * 0.5}" rx="{r * 0.62}" ry="{r * 0.36}" fill="url(#dh{uid})"/>'
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" stroke-width="3"/>')
    return body, defs


# ------------------------------------------------------------ backgrounds ---

def hex_rgb(c):
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


class ValueNoise:
    """Smooth seeded lattice noise in [0, 1]."""

    def __init__(self, seed):
        rnd = random.Random(seed)
        self.perm = list(range(256))
        rnd.shuffle(self.perm)
        self.perm += self.perm
        self.vals = [rnd.random() for _ in range(256)]

    def at(self, x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        p, v = self.perm, self.vals
        ix &= 255
        iy &= 255
        a = v[p[p[ix] + iy]]
        b = v[p[p[ix + 1] + iy]]
        c = v[p[p[ix] + iy + 1]]
        d = v[p[p[ix + 1] + iy + 1]]
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy

    def fbm(self, x, y, octaves=5):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += amp * self.at(x, y)
            norm += amp
            amp *= 0.5
            x, y = x * 2.03 + 17.1, y * 2.03 + 5.3
        return total / norm


# Low-resolution base pictures (gradient + nebula) in 16-bit PPM, written
# beside the SVGs' work files and upscaled by ImageMagick: the smooth
# colours never band and need no blur filter.
BASES = {}


def nebula_base(name, w, h, seed, top, mid, bottom, clouds, calm=(0.3, 0.72)):
    lw, lh = w // 4, h // 4
    noise = ValueNoise(seed)
    t, m, b = hex_rgb(top), hex_rgb(mid), hex_rgb(bottom)
    rows = []
    for j in range(lh):
        v = j / (lh - 1)
        if v < 0.55:
            k = v / 0.55
            base = [t[i] + (m[i] - t[i]) * k for i in range(3)]
        else:
            k = (v - 0.55) / 0.45
            base = [m[i] + (b[i] - m[i]) * k for i in range(3)]
        # clouds fade out over the calm middle band
        if calm[0] < v < calm[1]:
            mid_v = (calm[0] + calm[1]) / 2
            calm_k = 0.35 + 0.65 * (abs(v - mid_v) / ((calm[1] - calm[0]) / 2)) ** 2
        else:
            calm_k = 1.0
        row = []
        for i in range(lw):
            u = i / (lw - 1)
            px = list(base)
            for ci, (col, amount, cx, cy, rad) in enumerate(clouds):
                dx, dy = (u - cx) * w / h, v - cy
                fall = max(0.0, 1.0 - (dx * dx + dy * dy) / (rad * rad))
                if fall <= 0:
                    continue
                n = noise.fbm(u * 3.0 + ci * 7.7, v * 5.3 + ci * 3.1)
                wisp = max(0.0, n - 0.35) / 0.65
                a = amount * fall * fall * wisp * wisp * calm_k
                cc = hex_rgb(col)
                for k in range(3):
                    px[k] += cc[k] * a
            row.append(px)
        rows.append(row)
    BASES[name] = (lw, lh, rows)


def write_ppm(path, lw, lh, rows):
    out = bytearray(f"P6 {lw} {lh} 65535\n".encode())
    for row in rows:
        for px in row:
            for c in px:
                val = max(0, min(65535, int(c * 65535)))
                out += bytes((val >> 8, val & 255))
    with open(path, "wb") as f:
        f.write(out)


def sky(name, w, h, seed, top, mid, bottom, clouds, stars=90, calm=(0.3, 0.72)):
    """A night sky: the nebula base, plus the stars drawn as SVG over it."""
    nebula_base(name, w, h, seed, top, mid, bottom, clouds, calm)
    rnd = random.Random(seed)
    defs = radial("st", [(0, "#ffffff", 1), (0.3, "#dff2ff", 0.6), (1, "#9fd0ff", 0)])
    body = []
    for _ in range(stars):
        x, y = rnd.random() * w, rnd.random() * h
        # the middle of the screen stays calm: stars and rings live there
        if calm[0] * h < y < calm[1] * h and rnd.random() < 0.85:
            continue
        r = 1.4 + rnd.random() ** 4 * 5.0
        op = 0.2 + rnd.random() * 0.55
        body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="url(#st)" opacity="{op:.2f}"/>')
    add(name, w, h, "\n".join(body), defs)


def backgrounds():
    # clouds: (colour, strength, centre u, centre v, radius in heights)
    sky("home_bg", 640, 1136, 11, "#02051a", "#071641", "#12306c",
        [("#5a4ad0", 0.9, 0.15, 0.1, 0.45), ("#1f8ad0", 0.7, 0.95, 0.28, 0.35),
         ("#3a3ab8", 0.8, 0.2, 0.92, 0.45), ("#21a0c8", 0.7, 0.85, 0.98, 0.35)], stars=110)
    sky("game_bg", 640, 1136, 23, "#02041a", "#06123a", "#0e265c",
        [("#4a40c0", 0.7, 0.05, 0.08, 0.4), ("#1a70b0", 0.6, 0.95, 0.18, 0.32),
         ("#3438a8", 0.7, 0.15, 0.95, 0.45), ("#1b80b0", 0.55, 0.9, 0.88, 0.3)], stars=80)
    sky("over_bg", 640, 1136, 37, "#030720", "#0a1a4a", "#153a78",
        [("#2080d0", 0.75, 0.2, 0.12, 0.45), ("#6048c0", 0.7, 0.9, 0.32, 0.35),
         ("#20a0c8", 0.7, 0.5, 0.95, 0.5)], stars=100)
    sky("over_perfect_bg", 640, 1136, 41, "#0c0820", "#221847", "#43284a",
        [("#f0a030", 0.55, 0.5, 0.08, 0.5), ("#a040a0", 0.45, 0.05, 0.4, 0.35),
         ("#e07030", 0.4, 0.95, 0.55, 0.35), ("#ffc050", 0.55, 0.5, 1.0, 0.5)], stars=120)


# -------------------------------------------------------------- home/logo ---

def logo_body(ox, oy, scale=1.0):
    """The title with a constellation; drawn in a 520 x 300 box."""
    s = scale
    stars = [(40, 70), (120, 40), (205, 62), (300, 30), (400, 52), (480, 88)]
    low = [(70, 250), (160, 268), (300, 276), (430, 258)]
    lines = "".join(
        f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}"/>'
        for a, b in zip(stars, stars[1:])) + "".join(
        f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}"/>'
        for a, b in zip(low, low[1:]))
    dots = "".join(
        f'<circle cx="{x}" cy="{y}" r="12" fill="url(#lg)"/><circle cx="{x}" cy="{y}" r="3.2" fill="#ffffff"/>'
        for x, y in stars + low)
    big = f'<path d="{sparkle_path(300, 30, 20, 3)}" fill="#ffffff"/>'
    first = len(PENDING_TEXT)
    title = (f'<g filter="url(#lb)">'
             + text(260, 94, "Nolva", 112, BLUE, spacing=2)
             + text(330, 190, "Sky", 76, "#f0a030", spacing=6) + '</g>'
             + text(260, 94, "Nolva", 112, "url(#lt)", spacing=2)
             + text(330, 190, "Sky", 76, YELLOW, spacing=6))
    # the title is drawn under the group's transform
    PENDING_TEXT[first:] = [(ox + x * s, oy + y * s, bw * s, bh * s, t) for x, y, bw, bh, t in PENDING_TEXT[first:]]
    body = (f'<g transform="translate({ox},{oy}) scale({s})">'
            f'<g stroke="{PALE}" stroke-width="1.6" opacity="0.5">{lines}</g>'
            f'{dots}{big}{title}</g>')
    defs = (radial("lg", [(0, BLUE, 0.9), (1, BLUE, 0)]) + blur("lb", 9)
            + linear("lt", [(0, "#ffffff", 1), (1, "#a9e6ff", 1)]))
    return body, defs


def home():
    b, d = logo_body(0, 0)
    add("home_logo", 520, 300, b, d)
    # exit warning panel: full window width band
    w, h = 640, 520
    defs = (linear("pf", [(0, "#13306a", 0.94), (1, "#081338", 0.94)]) + blur("pe", 5)
            + linear("ph", [(0, "#ffffff", 0.14), (1, "#ffffff", 0)]))
    body = (f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="36" fill="none" '
            f'stroke="{BLUE}" stroke-width="7" opacity="0.6" filter="url(#pe)"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="36" fill="url(#pf)"/>'
            f'<rect x="40" y="20" width="{w - 80}" height="150" rx="30" fill="url(#ph)"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="36" fill="none" '
            f'stroke="{BLUE}" stroke-width="2.5"/>'
            f'<rect x="20" y="20" width="{w - 40}" height="{h - 40}" rx="29" fill="none" '
            f'stroke="#ffffff" stroke-width="1" opacity="0.15"/>')
    add("warn_bg", w, h, body, defs)
    # close: round X
    b, d = glass_disc(44, 44, 34, BLUE, uid="c")
    x = (f'<g stroke="{PALE}" stroke-width="6" stroke-linecap="round">'
         f'<line x1="32" y1="32" x2="56" y2="56"/><line x1="56" y1="32" x2="32" y2="56"/></g>')
    add("btn_warn_close", 88, 88, b + x, d)
    button("warn_ok", 120, 48, "OK", BLUE)


# ------------------------------------------------------------------- game ---

def glow(name, px, colour, core=0.85, white=True):
    stops = [(0, "#ffffff" if white else colour, core), (0.18, colour, core * 0.75),
             (0.5, colour, core * 0.25), (1, colour, 0)]
    add(name, px, px, f'<circle cx="{px / 2}" cy="{px / 2}" r="{px / 2}" fill="url(#g)"/>',
        radial("g", stops))


def round_icon(name, colour, icon, extra_defs="", lit=False):
    b, d = glass_disc(44, 44, 34, colour, uid="i")
    add(name, 88, 88, b + icon, d + extra_defs)


def game():
    # top bar: thin glowing line with a gap for the number, fading at its ends
    w, h = 640, 24
    gap = 58
    # ends stay clear: the answer dialog's 300-unit panel is narrower than the line
    defs = linear("tl", [(0, BLUE, 0), (0.055, BLUE, 0), (0.22, BLUE, 0.9), (0.5 - gap / w, BLUE, 1),
                         (0.5 - gap / w, BLUE, 0), (0.5 + gap / w, BLUE, 0),
                         (0.5 + gap / w, BLUE, 1), (0.78, BLUE, 0.9), (0.945, BLUE, 0), (1, BLUE, 0)],
                  x2=1, y2=0) + blur("tb", 2.5)
    line = f'<rect x="0" y="{h / 2 - 1.5}" width="{w}" height="3" fill="url(#tl)"/>'
    dia = "".join(
        f'<polygon points="{x},{h / 2 - 5} {x + 5},{h / 2} {x},{h / 2 + 5} {x - 5},{h / 2}" fill="{PALE}"/>'
        for x in (w / 2 - gap - 6, w / 2 + gap + 6))
    add("game_top_line", w, h, f'<g filter="url(#tb)">{line}</g>{line}{dia}', defs)

    pause = (f'<g fill="{PALE}"><rect x="33" y="29" width="8" height="30" rx="4"/>'
             f'<rect x="47" y="29" width="8" height="30" rx="4"/></g>')
    round_icon("game_btn_pause", BLUE, pause)

    def bulb(fill, stroke, rays=""):
        return (rays + f'<path d="M44,22 a15,15 0 0 1 9,27 q-2,2 -2,6 h-14 q0,-4 -2,-6 a15,15 0 0 1 9,-27 z" '
                f'fill="{fill}" stroke="{stroke}" stroke-width="3" stroke-linejoin="round"/>'
                f'<rect x="37" y="57" width="14" height="4" rx="2" fill="{stroke}"/>'
                f'<rect x="39" y="63" width="10" height="4" rx="2" fill="{stroke}"/>'
                f'<path d="M40,41 q4,4 8,0" stroke="{stroke}" stroke-width="2" fill="none" opacity="0.7"/>')
    round_icon("game_btn_share", BLUE, bulb("none", PALE))
    rays = "".join(
        f'<line x1="{44 + 20 * math.cos(math.radians(a)):.1f}" y1="{36 + 20 * math.sin(math.radians(a)):.1f}" '
        f'x2="{44 + 26 * math.cos(math.radians(a)):.1f}" y2="{36 + 26 * math.sin(math.radians(a)):.1f}" '
        f'stroke="{YELLOW}" stroke-width="3" stroke-linecap="round"/>'
        for a in (-160, -125, -90, -55, -20))
    lit = (f'<circle cx="44" cy="37" r="22" fill="url(#by)"/>' + bulb(YELLOW, "#fff6d8", rays))
    round_icon("game_btn_share_light", YELLOW, lit,
               radial("by", [(0, "#fff3c0", 0.9), (1, YELLOW, 0)]))

    glow("game_starlight_yellow_1", 120, YELLOW)
    glow("game_starlight_green", 120, GREEN, core=0.55, white=False)
    glow("game_starlight_bule_1", 80, BLUE)

    # done light: faint vignette glow, transparent in the middle
    w, h = 320, 568
    defs = radial("v", [(0, BLUE, 0), (0.45, BLUE, 0), (0.75, "#9fe6ff", 0.12), (1, "#dff6ff", 0.32)],
                  r="72%")
    add("game_donelight", w, h, f'<rect width="{w}" height="{h}" fill="url(#v)"/>', defs)

    button("btn_done", 150, 50, "DONE", GREEN)
    button("btn_done_on", 150, 50, "DONE", GREEN, pressed=True)

    # rings: 80 x 80 px, the width enters the link test. Glows are radial
    # gradients so they end inside the square instead of being clipped.
    def ring_glow(gid, col, peak, inner=0.55, at=0.825):
        return radial(gid, [(0, col, 0), (inner, col, 0), (at, col, peak), (1, col, 0)])
    ring_defs = blur("rg", 1.5) + ring_glow("rw", BLUE, 0.55) + ring_glow("rt", GREEN, 0.45)
    ring = (f'<circle cx="40" cy="40" r="40" fill="url(#rw)"/>'
            f'<circle cx="40" cy="40" r="33" fill="none" stroke="{BLUE}" stroke-width="4"/>'
            f'<circle cx="40" cy="40" r="33" fill="none" stroke="#ffffff" stroke-width="1.4" opacity="0.9"/>')
    add("game_hand", 80, 80, ring, ring_defs)
    halo = (f'<circle cx="40" cy="40" r="40" fill="url(#hw)"/>'
            f'<circle cx="40" cy="40" r="33" fill="none" stroke="#ffffff" stroke-width="3" filter="url(#rg)"/>')
    add("game_hand_on", 80, 80, halo,
        ring_defs + radial("hw", [(0, BLUE, 0), (0.4, BLUE, 0.06), (0.7, BLUE, 0.55), (0.825, "#bfefff", 1),
                                  (0.93, BLUE, 0.45), (1, BLUE, 0)]))
    tips = (f'<circle cx="40" cy="40" r="40" fill="url(#rt)"/>'
            f'<circle cx="40" cy="40" r="33" fill="none" stroke="{GREEN}" stroke-width="3.5" '
            f'stroke-dasharray="9 6.3" stroke-linecap="round"/>'
            f'<circle cx="40" cy="40" r="27" fill="{GREEN}" opacity="0.08"/>')
    add("game_hand_tips", 80, 80, tips, ring_defs)

    # star dots, 48 px (drawn at 0.7)
    # star dots, 48 px, drawn at 0.7: the unlit one must read as a target
    # among the sky's particles, so it gets a ring of its own
    add("game_dot_off", 48, 48,
        f'<circle cx="24" cy="24" r="20" fill="url(#o)"/>'
        f'<circle cx="24" cy="24" r="13" fill="none" stroke="#8fb4e8" stroke-width="2" opacity="0.75"/>'
        f'<circle cx="24" cy="24" r="7" fill="url(#c)"/>',
        radial("o", [(0, "#5f86c8", 0.55), (0.6, "#5f86c8", 0.18), (1, "#5f86c8", 0)])
        + radial("c", [(0, "#e8f2ff", 1), (0.6, "#a8c4ee", 1), (1, "#7f9cc8", 1)]))
    add("game_dot_on", 48, 48,
        f'<circle cx="24" cy="24" r="24" fill="url(#o)"/>'
        f'<circle cx="24" cy="24" r="13" fill="none" stroke="{BLUE}" stroke-width="2.5"/>'
        f'<path d="{sparkle_path(24, 24, 23, 2.2)}" fill="#ffffff" opacity="0.9"/>'
        f'<circle cx="24" cy="24" r="8" fill="#ffffff"/>',
        radial("o", [(0, "#ffffff", 1), (0.3, BLUE, 0.7), (1, BLUE, 0)]))

    # hidden stars, 48 px
    add("game_star_off", 48, 48,
        f'<path d="{rounded_star_path(24, 25.5, 19, 8.5)}" fill="#5a5430" fill-opacity="0.55" '
        f'stroke="#b8a660" stroke-width="1.8" stroke-linejoin="round"/>')
    add("game_star_on", 48, 48,
        f'<path d="{rounded_star_path(24, 25.5, 20, 9)}" fill="{YELLOW}" filter="url(#sg)"/>'
        f'<path d="{rounded_star_path(24, 25.5, 19, 8.5)}" fill="url(#sf)" stroke="#fff6d8" '
        f'stroke-width="1.6" stroke-linejoin="round"/>',
        blur("sg", 2.5) + radial("sf", [(0, "#fffbe8", 1), (0.6, YELLOW, 1), (1, "#f0b040", 1)], cy="45%"))

    # help hand: fingertip at anchor (0.1, 0.8) = (10, 24) px from the top left
    hand = ('<g transform="translate(10,24) rotate(-22)" stroke-linejoin="round">'
            '<g fill="url(#hf)" stroke="#2a8fd8" stroke-width="2.4">'
            '<rect x="-11" y="44" width="30" height="20" rx="10" transform="rotate(28 0 54)"/>'
            '<rect x="-9" y="-2" width="19" height="58" rx="9.5"/>'
            '<path d="M9,34 h24 a10,10 0 0 1 0,20 h2 a10,10 0 0 1 0,20 h-2 a9,9 0 0 1 0,18 '
            'h-26 q-16,0 -17,-20 v-20 z"/>'
            '</g>'
            '<g fill="none" stroke="#2a8fd8" stroke-width="2" stroke-linecap="round">'
            '<path d="M12,54 h18"/><path d="M12,74 h20"/></g>'
            '<rect x="-7" y="92" width="48" height="14" rx="4" fill="#1d4f9a" stroke="#3ec8ff" stroke-width="2"/>'
            '<ellipse cx="0" cy="4" rx="4" ry="2.5" fill="#ffffff" opacity="0.9"/>'
            '</g>')
    add("help_hand", 100, 120, f'<g filter="url(#hs)" opacity="0.6">{hand}</g>{hand}',
        linear("hf", [(0, "#ffffff", 1), (1, "#cfe6ff", 1)]) + blur("hs", 3))

    # link textures: u runs across the band, v along it
    def band(name, colour, soft=True):
        stops = ([(0, colour, 0), (0.3, colour, 0.85), (0.5, "#ffffff", 1), (0.7, colour, 0.85),
                  (1, colour, 0)] if soft else
                 [(0, colour, 0.2), (0.2, colour, 1), (0.8, colour, 1), (1, colour, 0.2)])
        add(name, 8, 16, '<rect width="8" height="16" fill="url(#l)"/>', linear("l", stops, x2=1, y2=0))
    band("line_white", "#cfeeff")
    band("line_tip", GREEN)
    band("line_blue", BLUE, soft=False)
    band("line_grey", "#8a93a8", soft=False)


# -------------------------------------------------------------------- map ---

def spot_disc(fill_stops, rim, glow_col=None, glow_op=0.6, r=30, cx=44, cy=44):
    defs = radial("sf", fill_stops, cy="42%") + blur("sb", 4) + linear(
        "sh", [(0, "#ffffff", 0.35), (1, "#ffffff", 0)])
    body = ""
    if glow_col:
        body += (f'<circle cx="{cx}" cy="{cy}" r="{r + 2}" fill="none" stroke="{glow_col}" stroke-width="7" '
                 f'opacity="{glow_op}" filter="url(#sb)"/>')
    body += (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#sf)"/>'
             f'<ellipse cx="{cx}" cy="{cy - r * 0.55}" rx="{r * 0.55}" ry="{r * 0.3}" fill="url(#sh)"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{rim}" stroke-width="3"/>')
    return body, defs


def padlock(cx, cy, s, body_col, shackle_col, open_=False):
    sw = 4.2 * s
    if open_:
        shackle = (f'<path d="M{cx - 8 * s},{cy - 2 * s} v{-8 * s} a{8 * s},{8 * s} 0 0 1 {16 * s},0 v{-3 * s}" '
                   f'fill="none" stroke="{shackle_col}" stroke-width="{sw}" stroke-linecap="round" '
                   f'transform="rotate(-28 {cx - 8 * s} {cy - 2 * s}) translate(0 {-4 * s})"/>')
    else:
        shackle = (f'<path d="M{cx - 8 * s},{cy - 1 * s} v{-7 * s} a{8 * s},{8 * s} 0 0 1 {16 * s},0 v{7 * s}" '
                   f'fill="none" stroke="{shackle_col}" stroke-width="{sw}" stroke-linecap="round"/>')
    return (shackle +
            f'<rect x="{cx - 13 * s}" y="{cy - 2 * s}" width="{26 * s}" height="{20 * s}" rx="{5 * s}" '
            f'fill="{body_col}" stroke="{shackle_col}" stroke-width="{1.5 * s}"/>'
            f'<circle cx="{cx}" cy="{cy + 6 * s}" r="{3 * s}" fill="#0a1640"/>'
            f'<rect x="{cx - 1.3 * s}" y="{cy + 6 * s}" width="{2.6 * s}" height="{6 * s}" rx="{1.2 * s}" fill="#0a1640"/>')


def map_art():
    b, d = spot_disc([(0, "#24345e", 1), (1, "#101a38", 1)], "#4c5f8c")
    add("map_spot_dark", 88, 88, b, d)
    b, d = spot_disc([(0, "#3aa0f0", 1), (0.7, "#1556b8", 1), (1, "#0c3a8a", 1)], "#bff0ff", BLUE, 0.9)
    add("map_spot_play", 88, 88, b, d)
    b, d = spot_disc([(0, "#fffaf0", 1), (0.55, "#fff0c0", 1), (0.85, YELLOW, 1), (1, "#e8a838", 1)],
                     "#fff4c8", YELLOW, 0.8)
    add("map_spot_yellow", 88, 88, b, d)
    b, d = spot_disc([(0, "#f4fbff", 1), (0.55, "#d2efff", 1), (0.85, "#8fd8ff", 1), (1, "#3ab0f0", 1)],
                     "#e8f8ff", BLUE, 0.7)
    add("map_spot_blue", 88, 88, b, d)
    b, d = spot_disc([(0, "#2c2f66", 1), (1, "#141640", 1)], "#7e86c8", "#6a72c8", 0.5)
    add("map_spot_block", 88, 88, b + padlock(44, 42, 1.05, "#8e96d8", "#c8ceff"), d)
    # open gate: the map scales it by 1.5142857, so it is drawn at 1/1.51 size
    b, d = spot_disc([(0, "#1e6a4a", 1), (1, "#0a2e30", 1)], "#9fffc0", GREEN, 0.8, r=20)
    add("map_spot_block_on", 88, 88, b + padlock(44, 44.5, 0.68, "#7dffa0", "#e0ffe8", open_=True), d)
    # end spot: a big golden star with a plain medallion for the number
    star = (f'<path d="{rounded_star_path(44, 46, 42, 21)}" fill="{YELLOW}" filter="url(#sb)" opacity="0.8"/>'
            f'<path d="{rounded_star_path(44, 46, 40, 20)}" fill="url(#eg)" stroke="#fff6d8" stroke-width="2" '
            f'stroke-linejoin="round"/>')
    b, d = spot_disc([(0, "#eea238", 1), (1, "#b5660f", 1)], "#fff0b0", None, r=17, cy=46)
    add("map_end", 88, 88, star + b, d + radial("eg", [(0, "#fff6d0", 1), (0.55, YELLOW, 1), (1, "#e49a30", 1)]))

    add("map_star_dark", 24, 24,
        f'<path d="{rounded_star_path(12, 12.8, 11, 4.8)}" fill="#3a4468" stroke="#6a7aa8" stroke-width="1"/>')
    add("map_star_light", 24, 24,
        f'<path d="{rounded_star_path(12, 12.8, 11, 4.8)}" fill="url(#ml)" stroke="#fff6d8" stroke-width="1"/>',
        radial("ml", [(0, "#fffbe8", 1), (0.6, YELLOW, 1), (1, "#f0a830", 1)]))
    ticks = "".join(
        f'<circle cx="{64 + 58 * math.cos(math.radians(a)):.2f}" cy="{64 + 58 * math.sin(math.radians(a)):.2f}" '
        f'r="2.2" fill="{PALE}"/>' for a in range(0, 360, 30))
    add("map_ring_level", 128, 128,
        f'<circle cx="64" cy="64" r="50" fill="none" stroke="{BLUE}" stroke-width="7" opacity="0.8" filter="url(#rb)"/>'
        f'<circle cx="64" cy="64" r="50" fill="none" stroke="{BLUE}" stroke-width="3"/>'
        f'<circle cx="64" cy="64" r="50" fill="none" stroke="#ffffff" stroke-width="1" opacity="0.8"/>' + ticks,
        blur("rb", 4))

    add("map_btn_star", 52, 52,
        f'<path d="{rounded_star_path(26, 27.5, 23, 10)}" fill="{YELLOW}" filter="url(#b)" opacity="0.8"/>'
        f'<path d="{rounded_star_path(26, 27.5, 21, 9.2)}" fill="url(#f)" stroke="#fff6d8" stroke-width="1.5"/>',
        blur("b", 2) + radial("f", [(0, "#fffbe8", 1), (0.6, YELLOW, 1), (1, "#f0a830", 1)], cy="45%"))
    g, gd = gem_shape(26, 27, 40, 36, "m")
    # The gem sits in the right half: the counter's right edge is placed on
    # the icon's centre, so the number ends where the gem begins.
    add("map_btn_gem", 104, 52, f'<g transform="translate(52,0)"><g filter="url(#b)" opacity="0.7">'
        f'<polygon points="6,18 15,8 37,8 46,18 26,45" fill="{GREEN}"/></g>' + g + '</g>', gd + blur("b", 2.2))


# ------------------------------------------------------------------ result ---

def result():
    # The flower sits between the stars and the title, whose text comes
    # down to 71 px from the flower's top (GOOD, GREAT): everything here
    # stays below row 84. A short fan of light rises from the middle star; laurel sprigs
    # hug the outer stars from below and curl up beside them.
    w, h = 300, 140
    top = 84
    rays = []
    for i in range(11):
        ang = math.radians(-90 + (i - 5) * 15)
        spread = math.radians(3.2)
        reach = 140 - top
        x1, y1 = 150 + reach * math.cos(ang - spread), 140 + reach * math.sin(ang - spread)
        x2, y2 = 150 + reach * math.cos(ang + spread), 140 + reach * math.sin(ang + spread)
        rays.append(f'<polygon points="150,140 {x1:.1f},{y1:.1f} {x2:.1f},{y2:.1f}"/>')
    fan = f'<g fill="url(#ray)" opacity="0.5">{"".join(rays)}</g>'
    # the stem: a quadratic curve from under the outer star, out and up
    p0, p1, p2 = (74, 137), (4, 128), (30, top + 8)

    def at(t):
        u = 1 - t
        return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])

    def slope(t):
        return (2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0]),
                2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1]))
    leaves = []
    n = 6
    for i in range(n):
        t = 0.12 + 0.88 * i / (n - 1)
        px, py = at(t)
        dx, dy = slope(t)
        tang = math.degrees(math.atan2(dy, dx))
        size = 11 - 3.5 * i / (n - 1)
        for off in (-38, 38):
            ang = tang + off
            lx = px + math.cos(math.radians(ang)) * size * 0.85
            ly = py + math.sin(math.radians(ang)) * size * 0.85
            leaves.append(f'<ellipse cx="{lx:.1f}" cy="{ly:.1f}" rx="{size:.1f}" ry="{size * 0.42:.1f}" '
                          f'transform="rotate({ang:.1f} {lx:.1f} {ly:.1f})"/>')
    tip_x, tip_y = p2[0] + 3, p2[1] - 1
    leaves.append(f'<ellipse cx="{tip_x}" cy="{tip_y}" rx="4" ry="7" transform="rotate(20 {tip_x} {tip_y})"/>')
    stem = (f'<path d="M{p0[0]},{p0[1]} Q{p1[0]},{p1[1]} {p2[0]},{p2[1]}" fill="none" stroke="#e8b848" '
            f'stroke-width="3" stroke-linecap="round"/>')
    sprig = stem + '<g fill="url(#lf)" stroke="#fff0c0" stroke-width="0.8">' + "".join(leaves) + "</g>"
    art = sprig + f'<g transform="translate({w} 0) scale(-1 1)">{sprig}</g>'
    sparks = "".join(f'<path d="{sparkle_path(x, y, r, r * 0.16)}" fill="#fff6d8"/>'
                     for x, y, r in ((112, 94, 6), (190, 92, 7), (150, 92, 5), (62, 100, 4), (240, 98, 4)))
    add("over_flower", w, h, fan + f'<g filter="url(#fb)" opacity="0.75">{art}</g>' + art + sparks,
        linear("lf", [(0, "#fff3c4", 1), (1, "#e0a03a", 1)]) + blur("fb", 3)
        + radial("ray", [(0, YELLOW, 0.9), (0.6, YELLOW, 0.35), (1, YELLOW, 0)], cx="50%", cy="100%", r="100%"))

    add("over_star_off", 72, 72,
        f'<path d="{rounded_star_path(36, 38, 31, 14)}" fill="#1c2650" fill-opacity="0.85" stroke="#5a6a9c" '
        f'stroke-width="2.5" stroke-linejoin="round"/>')
    add("over_star_on", 72, 72,
        f'<path d="{rounded_star_path(36, 38, 31, 14)}" fill="{YELLOW}" filter="url(#sg)" opacity="0.9"/>'
        f'<path d="{rounded_star_path(36, 38, 30, 13.5)}" fill="url(#sf)" stroke="#fff6d8" stroke-width="2" '
        f'stroke-linejoin="round"/>'
        f'<path d="M26,30 q6,-8 10,-16" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.7" fill="none"/>',
        blur("sg", 3) + radial("sf", [(0, "#fffbe8", 1), (0.55, YELLOW, 1), (1, "#eca232", 1)], cy="45%"))
    glow("over_gem_light", 160, GREEN, core=0.8)
    g, gd = gem_shape(30, 30, 48, 44, "o")
    add("over_icon_gem", 60, 60, g, gd)

    titles = [("over_title_1", "TRY AGAIN", "#2a7fc0", "#bfe6ff"), ("over_title_2", "GOOD", BLUE, "#bfeeff"),
              ("over_title_3", "GREAT", "#08b030", "#c8ffd4"), ("over_title_4", "PERFECT", "#e89a20", YELLOW)]
    for name, label, col, core in titles:
        size = 58 if len(label) > 6 else 66
        t = (f'<g filter="url(#tg)">{text(240, 52, label, size, col, spacing=4)}</g>'
             + text(240, 52, label, size, "none", spacing=4,
                    extra=f'stroke="{col}" stroke-width="5" stroke-linejoin="round"')
             + text(240, 52, label, size, "url(#tf)", spacing=4))
        add(name, 480, 100, t, blur("tg", 9) + linear("tf", [(0.2, "#ffffff", 1), (1, core, 1)]))

    button("over_btn_next", 170, 52, "NEXT", GREEN)
    button("over_btn_retry", 100, 48, "RETRY", BLUE, size=30)
    button("over_btn_share", 100, 48, "SHARE", BLUE, size=30)
    button("over_btn_quit", 170, 48, "QUIT", BLUE)


# ---------------------------------------------------------------- dialogs ---

def dialogs():
    button("pa_btn_resume", 170, 52, "RESUME", GREEN)

    # The switches' off marks lie under the buttons (the menu draws above
    # them), so a switch is smaller than its mark and partly clear glass: the
    # mark's ring shows round the button, its slash past the rim and, dimmed,
    # through the glass.
    switch_r = 44

    def big_icon(name, icon):
        b, d = glass_disc(64, 64, switch_r, BLUE, uid="s", fill=0.65)
        add(name, 128, 128, b + icon, d)
    speaker = (f'<path d="M42,55 h11 l15,-13 v44 l-15,-13 h-11 z" fill="{PALE}" stroke="{PALE}" '
               f'stroke-width="3" stroke-linejoin="round"/>'
               f'<g fill="none" stroke="{PALE}" stroke-width="4.5" stroke-linecap="round">'
               f'<path d="M77,53 a14,14 0 0 1 0,22"/><path d="M84,46 a24,24 0 0 1 0,36"/></g>')
    big_icon("btn_sound_on", speaker)
    note = (f'<g fill="{PALE}"><ellipse cx="52" cy="82" rx="9" ry="7" transform="rotate(-20 52 82)"/>'
            f'<ellipse cx="80" cy="75" rx="9" ry="7" transform="rotate(-20 80 75)"/>'
            f'<rect x="57" y="43" width="5" height="39"/><rect x="85" y="36" width="5" height="39"/>'
            f'<path d="M57,43 l33,-7 v11 l-33,7 z"/></g>')
    big_icon("btn_music_on", note)
    red = "#ff5a6a"
    a, b = 64 - 42, 64 + 42  # the slash's ends, past the switch's rim
    slash = (f'<circle cx="64" cy="64" r="{switch_r}" fill="#000000" opacity="0.5"/>'
             f'<g filter="url(#sb)" opacity="0.7"><circle cx="64" cy="64" r="57" fill="none" stroke="{red}" '
             f'stroke-width="6"/><line x1="{a}" y1="{a}" x2="{b}" y2="{b}" stroke="{red}" stroke-width="11" '
             f'stroke-linecap="round"/></g>'
             f'<circle cx="64" cy="64" r="57" fill="none" stroke="{red}" stroke-width="5"/>'
             f'<line x1="{a}" y1="{a}" x2="{b}" y2="{b}" stroke="#0a1640" stroke-width="13" stroke-linecap="round"/>'
             f'<line x1="{a}" y1="{a}" x2="{b}" y2="{b}" stroke="{red}" stroke-width="8" stroke-linecap="round"/>')
    add("btn_sound_off", 128, 128, slash, blur("sb", 2.5))
    add("btn_music_off", 128, 128, slash, blur("sb", 4))

    w, h = 600, 800
    defs = (linear("pf", [(0, "#16367a", 0.96), (1, "#081338", 0.96)]) + blur("pe", 6)
            + linear("ph", [(0, "#ffffff", 0.13), (1, "#ffffff", 0)]))
    body = (f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="44" fill="none" '
            f'stroke="{BLUE}" stroke-width="8" opacity="0.6" filter="url(#pe)"/>'
            f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="44" fill="url(#pf)"/>'
            f'<rect x="40" y="24" width="{w - 80}" height="200" rx="36" fill="url(#ph)"/>'
            f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="44" fill="none" '
            f'stroke="{BLUE}" stroke-width="2.5"/>'
            f'<rect x="22" y="22" width="{w - 44}" height="{h - 44}" rx="37" fill="none" '
            f'stroke="#ffffff" stroke-width="1" opacity="0.15"/>')
    add("warn_bg_big", w, h, body, defs)

    # buy: "SHOW" on the left, a divider, then a clear field for the price
    # that the game draws centred at +20 units ("5") or +15 ("Free"), that is
    # pixels 176 to 244, and the gem right of it
    g, gd = gem_shape(302, 50, 34, 30, "t")
    b, d = glass_pill(360, 100, 8, GREEN, uid="t")
    t, td = neon_text(92, 51, "SHOW", 30, GREEN, glow=5)
    divider = (f'<line x1="162" y1="30" x2="162" y2="70" stroke="{GREEN}" stroke-width="2" '
               f'stroke-linecap="round" opacity="0.55"/>')
    add("btn_tips_buy", 360, 100, b + g + t + divider, d + gd + td)
    button("share_ok", 180, 50, "ASK FRIENDS", BLUE, size=30)


# -------------------------------------------------------------- particles ---

def particles():
    add("particleTexture", 16, 16, '<circle cx="8" cy="8" r="8" fill="url(#p)"/>',
        radial("p", [(0, "#ffffff", 1), (0.35, "#ffffff", 0.7), (1, "#ffffff", 0)]))
    add("particleX", 40, 40,
        f'<circle cx="20" cy="20" r="12" fill="url(#p)"/>'
        f'<path d="{sparkle_path(20, 20, 19.5, 2)}" fill="#ffffff"/>'
        f'<path d="{sparkle_path(20, 20, 10, 1.4)}" fill="#ffffff" transform="rotate(45 20 20)" opacity="0.7"/>',
        radial("p", [(0, "#ffffff", 0.9), (0.4, "#cfeeff", 0.35), (1, "#cfeeff", 0)]))


def share():
    w = h = 600
    sky("share", w, h, 5, "#02051a", "#0a1a4a", "#163a7a",
        [("#5a4ad0", 0.6, 0.15, 0.15, 0.5), ("#21a0c8", 0.5, 0.9, 0.9, 0.5)], stars=70,
        calm=(0.25, 0.75))
    svg, _, _ = OUT.pop("share")
    stars = svg.split("</defs>", 1)[1].rsplit("</svg>", 1)[0]
    star_defs = svg.split("<defs>", 1)[1].split("</defs>", 1)[0]
    lb, ld = logo_body(40, 150)
    add("share", w, h, stars + lb, star_defs + ld)


JPEG = {"home_bg", "game_bg", "over_bg", "over_perfect_bg", "share"}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "svg")
    work_dir = sys.argv[2] if len(sys.argv) > 2 else out_dir
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    for f in os.listdir(out_dir):
        if f.endswith(".svg"):
            os.remove(os.path.join(out_dir, f))
    backgrounds(); home(); game(); map_art(); result(); dialogs(); particles(); share()
    lines = []
    for name in sorted(OUT):
        svg, w, h = OUT[name]
        with open(os.path.join(out_dir, name + ".svg"), "w") as f:
            f.write(svg)
        ext = ".jpg" if name in JPEG else ".png"
        line = f"{name}.svg {name}{ext} {w} {h}"
        if name in BASES:
            write_ppm(os.path.join(work_dir, name + ".ppm"), *BASES[name])
            line += f" {name}.ppm"
        lines.append(line)
    with open(os.path.join(out_dir, "manifest.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    write_text_boxes(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "text_boxes.txt"))
    print(f"{len(OUT)} images")


def write_text_boxes(path):
    with open(path, "w") as f:
        f.write("# Text baked into the images, written by assets/src/art.py: one ink box a line,\n"
                "# image x y w h text, in the image's pixels from its top left corner.\n"
                "# The game's layout tests keep labels off these boxes.\n")
        for name in sorted(TEXT_BOXES):
            ext = ".jpg" if name in JPEG else ".png"
            for x, y, w, h, t in TEXT_BOXES[name]:
                f.write(f"{name}{ext} {x} {y} {w} {h} {t}\n")


if __name__ == "__main__":
    main()
