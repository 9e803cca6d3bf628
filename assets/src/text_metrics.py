"""Ink boxes of text set in a TrueType font, read straight from the font file.

art.py uses it to note where it bakes text into an image, so the game's tests
can keep labels off that text. Advances come from hmtx, ink from the glyph
boxes in glyf; kerning is left out (it only narrows a line a little), so the
boxes err on the wide side.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        count = struct.unpack(">H", data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode()] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        long_loca = struct.unpack(">h", data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.metric_count = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        glyphs = struct.unpack(">H", data[self.tables["maxp"][0] + 4:self.tables["maxp"][0] + 6])[0]
        loca = self.tables["loca"][0]
        if long_loca:
            self.loca = struct.unpack(f">{glyphs + 1}I", data[loca:loca + 4 * (glyphs + 1)])
        else:
            self.loca = [2 * v for v in struct.unpack(f">{glyphs + 1}H", data[loca:loca + 2 * (glyphs + 1)])]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        data, base = self.data, self.tables["cmap"][0]
        n = struct.unpack(">H", data[base + 2:base + 4])[0]
        for i in range(n):
            platform, encoding, off = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if struct.unpack(">H", data[sub:sub + 2])[0] == 4 and (platform, encoding) in ((3, 1), (0, 3), (0, 4)):
                return self._format4(sub)
        raise ValueError("font has no Unicode cmap of format 4")

    def _format4(self, sub):
        data = self.data
        segs = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(f">{segs}H", data[sub + 14:sub + 14 + 2 * segs])
        p = sub + 16 + 2 * segs
        starts = struct.unpack(f">{segs}H", data[p:p + 2 * segs])
        deltas = struct.unpack(f">{segs}h", data[p + 2 * segs:p + 4 * segs])
        ranges_at = p + 4 * segs
        ranges = struct.unpack(f">{segs}H", data[ranges_at:ranges_at + 2 * segs])
        table = {}
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", data[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                table[c] = g
        return table

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        i = min(glyph, self.metric_count - 1)
        return struct.unpack(">H", self.data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]

    def ink(self, glyph):
        """(xMin, yMin, xMax, yMax) in font units, y up; None for an empty glyph."""
        start, end = self.loca[glyph], self.loca[glyph + 1]
        if end <= start:
            return None
        at = self.tables["glyf"][0] + start
        return struct.unpack(">hhhh", self.data[at + 2:at + 10])

    def box(self, s, size, spacing=0.0):
        """Ink box of `s` set from x = 0 on the baseline: (left, top, right,
        bottom) in pixels, y down, and the advance width with letter spacing."""
        k = size / self.units
        pen, left, top, right, bottom = 0.0, None, None, None, None
        for ch in s:
            g = self.cmap.get(ord(ch), 0)
            ink = self.ink(g)
            if ink:
                x0, y0, x1, y1 = pen + ink[0] * k, -ink[3] * k, pen + ink[2] * k, -ink[1] * k
                left = x0 if left is None else min(left, x0)
                top = y0 if top is None else min(top, y0)
                right = x1 if right is None else max(right, x1)
                bottom = y1 if bottom is None else max(bottom, y1)
            pen += self.advance(g) * k + spacing
        if left is None:
            return None, pen
        return (left, top, right, bottom), pen
