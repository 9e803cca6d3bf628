#!/usr/bin/env python3
"""Makes the game's page folder from the build's parts.

Inputs: the game's facts (page_facts.json: name, title, version, the shipped
files in their stages, the options a page's address may ask for), the
compiled code (nolva.js, nolva.wasm), the asset folder, the web icons and
the page's sources beside this script (index.html, loader.js, sw.js).

Output, a folder any static host can serve as it is:
  index.html            the page, with its loader and the list of its files
  sw.js                 the service worker, with the same list
  manifest.webmanifest  the web app manifest
  favicon.ico
  nolva.<hash>.js, nolva.<hash>.wasm, <stage>.<hash>.pack, <icon>.<hash>.png
and beside each file a .gz (and, with Debian's brotli, a .br) copy where
that is smaller (none with --uncompressed: a page served once on this
machine, where compressing costs more than it saves). Names with a hash never change content: a host may keep
them for a year; the four others must be revalidated on every visit.

Every run on the same inputs writes the same bytes.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from html import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ASSET_ROOT_IN_PAGE = "/assets"  # where the game looks for its files (main_web.cpp)
THEME = "#0b0e32"               # the top of the backgrounds' night sky
BACKGROUND = "#0b1a48"
ICONS = [("icon-192.png", "192x192", "any"), ("icon-512.png", "512x512", "any"),
         ("icon-maskable-512.png", "512x512", "maskable")]


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(stem, ext, data):
    return f"{stem}.{content_hash(data)}{ext}"


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


class Page:
    def __init__(self, out, brotli, compress=True):
        self.out = out
        self.brotli = brotli
        self.compress = compress
        self.files = {}  # name -> (bytes, [(extension, compressed bytes)])

    def add(self, name, data):
        self.files[name] = (data, compressed(data, self.brotli, shutil.which("zopfli")) if self.compress else [])
        return name

    def add_hashed(self, stem, ext, data):
        return self.add(hashed_name(stem, ext, data), data)

    def item(self, stem, ext, data):
        """A file the loader fetches: its name, its size, its smallest size on the wire and its .gz copy's (0: none)."""
        name = self.add_hashed(stem, ext, data)
        copies = dict(self.files[name][1])
        return {"url": name, "bytes": len(data), "wire": min([len(data)] + [len(c) for c in copies.values()]),
                "gz": len(copies.get(".gz", b""))}

    def write(self):
        tmp = self.out + ".new"
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
        for name, (data, copies) in sorted(self.files.items()):
            path = os.path.join(tmp, name)
            with open(path, "wb") as f:
                f.write(data)
            for ext, packed in copies:
                with open(path + ext, "wb") as f:
                    f.write(packed)
        shutil.rmtree(self.out, ignore_errors=True)
        os.rename(tmp, self.out)


def gzipped(data, zopfli):
    """gzip's copy: zopfli's where Debian's zopfli is there (some 5 % smaller, for hosts that serve only .gz)."""
    if not zopfli:
        return gzip.compress(data, 9, mtime=0)
    with tempfile.NamedTemporaryFile() as f:
        f.write(data)
        f.flush()
        return subprocess.run([zopfli, "-c", f.name], stdout=subprocess.PIPE, check=True).stdout


def compressed(data, brotli, zopfli=None):
    """The smaller copies worth serving: at least 2 % and 64 bytes below the file."""
    copies = [(".gz", gzipped(data, zopfli))]
    if brotli:
        copies.append((".br", subprocess.run([brotli, "-q", "11", "-c"], input=data, stdout=subprocess.PIPE,
                                             check=True).stdout))
    return [(ext, packed) for ext, packed in copies if len(packed) < min(len(data) * 0.98, len(data) - 64)]


def compact_script(js):
    """The loader as the page carries it: without its comments, indentation
    and blank lines (every byte of index.html comes before the first frame).
    Its comments are whole lines, or follow code after two spaces and "// "."""
    lines = []
    for line in js.splitlines():
        line = re.sub(r"\s{2,}// .*$", "", line).strip()
        if line and not line.startswith("//"):
            lines.append(line)
    return "\n".join(lines)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pack_stage(assets, files):
    """The stage's files one after the other, and where each lies in the pack."""
    data, index = bytearray(), []
    for relative in files:
        body = read(os.path.join(assets, relative))
        index.append([f"{ASSET_ROOT_IN_PAGE}/{relative}", len(data), len(body)])
        data += body
    return bytes(data), index


def manifest(facts, icons, screenshots):
    shortcuts = [{"name": o["shortcut"], "url": "./#" + o["name"]} for o in facts["pageOptions"] if o["shortcut"]]
    return {
        "id": "./",
        "name": facts["title"],
        "short_name": facts["title"],
        "description": "Drag the rings until every star of the night sky lies on a link.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "categories": ["games", "puzzle"],
        "icons": [{"src": name, "sizes": sizes, "type": "image/png", "purpose": purpose}
                  for name, sizes, purpose in icons],
        "shortcuts": [dict(s, icons=[{"src": icons[0][0], "sizes": icons[0][1], "type": "image/png"}])
                      for s in shortcuts],
        # For the browser's richer install sheet: portrait phone shots.
        "screenshots": [{"src": name, "sizes": sizes, "type": "image/png", "form_factor": "narrow",
                         "label": facts["title"]} for name, sizes in screenshots],
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--facts", required=True)
    ap.add_argument("--js", required=True)
    ap.add_argument("--wasm", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--icons", required=True, help="the folder of the web icons (packaging/icons/web)")
    ap.add_argument("--screenshots", help="a folder of portrait phone shots (PNG) for the manifest")
    ap.add_argument("--version", help="the version to show, when not the facts' (a test's second version)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--uncompressed", action="store_true", help="no .gz or .br copies (a test's page)")
    args = ap.parse_args()

    with open(args.facts) as f:
        facts = json.load(f)
    version = args.version or facts["version"]
    page = Page(args.out, shutil.which("brotli"), compress=not args.uncompressed)

    code = {"js": page.item("nolva", ".js", read(args.js)), "wasm": page.item("nolva", ".wasm", read(args.wasm))}
    stages = []
    for stage in facts["stages"]:
        data, index = pack_stage(args.assets, stage["files"])
        stages.append(dict(page.item(slug(stage["name"]), ".pack", data), name=stage["name"], files=index))

    icons = [(page.add_hashed(name[:-4], ".png", read(os.path.join(args.icons, name))), sizes, purpose)
             for name, sizes, purpose in ICONS]
    favicon = page.add_hashed("favicon-32", ".png", read(os.path.join(args.icons, "favicon-32.png")))
    page.add("favicon.ico", read(os.path.join(args.icons, "favicon.ico")))
    screenshots = []
    for name in sorted(os.listdir(args.screenshots)) if args.screenshots and os.path.isdir(args.screenshots) else []:
        if not name.endswith(".png"):
            continue
        data = read(os.path.join(args.screenshots, name))
        width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")  # the PNG's IHDR
        screenshots.append((page.add_hashed(name[:-4], ".png", data), f"{width}x{height}"))
    page.add("manifest.webmanifest", (json.dumps(manifest(facts, icons, screenshots), indent=2) + "\n").encode())

    hashed = sorted(name for name in page.files if name not in ("favicon.ico", "manifest.webmanifest"))
    build = content_hash("\n".join([version] + hashed).encode() + page.files["manifest.webmanifest"][0] +
                         read(os.path.join(HERE, "index.html")) + read(os.path.join(HERE, "loader.js")) +
                         read(os.path.join(HERE, "sw.js")))
    prefix = f"{facts['name']}-"
    cache = f"{prefix}{version}-{build}"
    config = {"title": facts["title"], "version": version, "build": build, "cache": cache, "code": code,
              "stages": stages}
    html = read(os.path.join(HERE, "index.html")).decode()
    # Text for HTML, and JSON that cannot end its script element early.
    page_json = json.dumps(config, separators=(",", ":")).replace("</", "<\\/")
    for key, value in (("@TITLE@", escape(facts["title"])), ("@THEME@", THEME), ("@FAVICON@", favicon),
                       ("@TOUCH_ICON@", icons[0][0]), ("@PAGE@", page_json),
                       ("@LOADER@", compact_script(read(os.path.join(HERE, "loader.js")).decode()))):
        html = html.replace(key, value)
    page.add("index.html", html.encode())

    loaded = [code["js"]["url"], code["wasm"]["url"]] + [stage["url"] for stage in stages]
    precache = ["./", "manifest.webmanifest", "favicon.ico"] + hashed
    sw = read(os.path.join(HERE, "sw.js")).decode()
    for key, value in (("@CACHE@", json.dumps(cache)), ("@PREFIX@", json.dumps(prefix)),
                       ("@FILES@", json.dumps(precache)), ("@LOADED@", json.dumps(sorted(loaded)))):
        sw = sw.replace(key, value)
    page.add("sw.js", sw.encode())

    page.write()
    first = [code["js"], code["wasm"], stages[0]]
    print(f"page {version} (build {build}) in {args.out}: {len(stages)} stages; before the first frame "
          f"{sum(i['bytes'] for i in first)} bytes, {sum(i['wire'] for i in first)} compressed")


if __name__ == "__main__":
    sys.exit(main())
