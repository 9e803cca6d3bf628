#!/usr/bin/env python3
"""Serves the game's page folder (build/web/page, or an unpacked web archive).

    scripts/serve_web.py [--lan] [--port N] DIR

Serves DIR as a static host should: a file's brotli or gzip copy beside it
(FILE.br, FILE.gz) when the browser takes that encoding; names with a content
hash ("nolva.1a2b3c4d5e6f.wasm") cached for a year, every other file
revalidated on each visit; HTTP/1.1 with connections kept open. Listens on
127.0.0.1 (port 8000 by default; a busy port says so and the next one is
tried), or with --lan on this machine's address in its network, so a phone
on the same network can open it (the address is printed, with a QR code when
Debian's qrencode is installed). Over --lan the page is not a secure context
(no service worker, no installing, no persistent storage): use 127.0.0.1 to
try those. Standard library only.
"""
import argparse
import errno
import http.server
import os
import re
import shutil
import socket
import subprocess
import sys
import urllib.parse

HASHED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".pack": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".json": "application/json",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
TRIES = 20  # ports tried, from the one asked for


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "NolvaPage"
    root = "."

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        path = self.local_path()
        if path is None:
            return self.fail(404)
        encoding, served = self.encoded(path)
        try:
            with open(served, "rb") as f:
                stat = os.fstat(f.fileno())
                tag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
                data = b"" if self.headers.get("If-None-Match") == tag else f.read()
        except OSError:
            return self.fail(404)
        name = os.path.basename(path)
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name)
                         else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def local_path(self):
        """The file the address names inside the root, or None (never outside it, never a folder)."""
        address = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in address.split("/") if p not in ("", ".")]
        if ".." in parts or any(p.startswith(".") for p in parts):
            return None
        path = os.path.join(self.root, *parts)
        if address.endswith("/") or os.path.isdir(path):
            path = os.path.join(path, "index.html")
        real = os.path.realpath(path)
        if not real.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(real):
            return None
        return path

    def encoded(self, path):
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, ext in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + ext):
                return encoding, path + ext
        return None, path

    def fail(self, status):
        body = b"<!doctype html><title>Not found</title><p>Not found.\n"
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def log_message(self, fmt, *args):
        pass  # quiet: the page's console tells what matters


def lan_address():
    """This machine's address on its network: the one a route to the outside would leave from."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))  # a documentation address: nothing is sent
            return s.getsockname()[0]
        except OSError:
            return None


def bind(host, port):
    for candidate in range(port, port + TRIES) if port else [0]:
        try:
            return http.server.ThreadingHTTPServer((host, candidate), PageHandler)
        except OSError as e:
            if e.errno != errno.EADDRINUSE:
                raise
            print(f"port {candidate} is busy, trying {candidate + 1}", file=sys.stderr)
    print(f"ports {port} to {port + TRIES - 1} are all busy; choose another with --port", file=sys.stderr)
    return None


def main():
    ap = argparse.ArgumentParser(description="Serves the game's page folder.")
    ap.add_argument("--lan", action="store_true", help="listen on this machine's network address, for a phone")
    ap.add_argument("--port", type=int, default=8000, help="the first port to try (0: any free one)")
    ap.add_argument("dir", help="the page folder (build/web/page)")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"{args.dir} holds no index.html: build the page first (scripts/play --web)", file=sys.stderr)
        return 1
    host = "127.0.0.1"
    if args.lan:
        host = lan_address()
        if not host:
            print("this machine has no network address; serving on 127.0.0.1 only", file=sys.stderr)
            host = "127.0.0.1"
    PageHandler.root = os.path.abspath(args.dir)
    server = bind(host, args.port)
    if not server:
        return 1
    url = f"http://{host}:{server.server_address[1]}/"
    print(f"Nolva Sky is served at {url} (Ctrl-C stops it)", flush=True)
    if args.lan:
        print("Open it on a phone in the same network (offline play and installing need 127.0.0.1).", flush=True)
        if shutil.which("qrencode"):
            subprocess.run(["qrencode", "-t", "ANSIUTF8", url])
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
