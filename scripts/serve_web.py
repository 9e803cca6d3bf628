#!/usr/bin/env python3
"""Serves the game's page folder (build/web/page, or an unpacked web archive).

    scripts/serve_web.py [--lan] [--port N] DIR

Serves DIR as a static host should: a file's brotli or gzip copy beside it
(FILE.br, FILE.gz) when the browser takes that encoding (Accept-Encoding with
its q-values, "*" and identity, as RFC 9110 says); names with a content hash
("nolva.1a2b3c4d5e6f.wasm") cached for a year, every other file revalidated
on each visit; HTTP/1.1 with connections kept open, each closed after
--timeout seconds (30) without a request, at most 64 at once (more wait for
one to close). Only what lies inside DIR once every link is resolved is
served, compressed copies included. Listens on 127.0.0.1 (port 8000 by
default; a busy port says so and the next one is tried, up to 65535), or
with --lan on this machine's address in its network, so a phone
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
import threading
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
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # the server's preference among equal q-values
TRIES = 20  # ports tried, from the one asked for
MAX_CONNECTIONS = 64
QVALUE = re.compile(r"(0(\.[0-9]{0,3})?|1(\.0{0,3})?)$")


def accepted_codings(header):
    """The q-value of each coding an Accept-Encoding value names, lower-cased ("*" included).

    A malformed q-value makes its element name nothing."""
    codings = {}
    for element in header.split(","):
        coding, *params = [part.strip() for part in element.split(";")]
        if not coding:
            continue
        q = 1.0
        for param in params:
            name, _, value = param.partition("=")
            if name.strip().lower() == "q":
                value = value.strip()
                q = float(value) if QVALUE.match(value) else None
        if q is not None:
            codings[coding.lower()] = q
    return codings


def choose_encoding(header, available):
    """The coding to send, of `available` (in the server's preference): a name, None for the file as it is,
    or False when the browser takes neither (406).

    No Accept-Encoding at all: the file as it is. q=0 is "not acceptable"; "*" stands for every coding not
    named; identity is acceptable unless it, or "*" without it, has q=0, and loses to an encoding only if
    named with a higher q."""
    if header is None:
        return None
    codings = accepted_codings(header)
    star = codings.get("*")

    def q(coding):
        return codings.get(coding, star if star is not None else 0.0)

    best = max(available, key=q, default=None)  # max keeps the first of equals: the server's preference
    identity = codings.get("identity", 0.0 if star == 0 else None)
    if best is not None and q(best) > 0 and (identity is None or q(best) >= identity):
        return best
    return None if identity != 0 else False


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "NolvaPage"
    root = "."  # resolved: no link in it
    timeout = 30  # seconds a connection may wait for its next request (the socket's timeout)

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        try:
            path = self.local_path()
        except ValueError:  # a NUL byte in the address
            return self.fail(400)
        if path is None:
            return self.fail(404)
        encoding, served = self.encoded(path)
        if encoding is False:
            return self.fail(406)
        if served is None:  # gone since it was looked up
            return self.fail(404)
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
        """The file the address names inside the root, or None (never outside it once resolved, never a folder).

        ValueError for an address no file can have (a NUL byte)."""
        address = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in address:
            raise ValueError("a NUL byte in the address")
        parts = [p for p in address.split("/") if p not in ("", ".")]
        if ".." in parts or any(p.startswith(".") for p in parts):
            return None
        path = os.path.join(self.root, *parts)
        if address.endswith("/") or os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path if self.inside(path) else None

    def inside(self, path):
        """`path` with every link resolved if that is a file inside the root, else None."""
        real = os.path.realpath(path)
        if not real.startswith(self.root + os.sep) or not os.path.isfile(real):
            return None
        return real

    def encoded(self, path):
        # Each copy is checked as the file itself is: a copy may be a link to anywhere.
        copies = {encoding: self.inside(path + ext) for encoding, ext in ENCODINGS}
        available = [encoding for encoding, _ in ENCODINGS if copies[encoding]]
        encoding = choose_encoding(self.headers.get("Accept-Encoding"), available)
        return (encoding, copies[encoding]) if encoding else (encoding, self.inside(path))

    def fail(self, status):
        what = {400: "Bad request", 406: "Not acceptable"}.get(status, "Not found")
        body = f"<!doctype html><title>{what}</title><p>{what}.\n".encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        if status == 400:
            self.send_header("Connection", "close")
            self.close_connection = True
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


class PageServer(http.server.ThreadingHTTPServer):
    """One thread per connection, at most MAX_CONNECTIONS at once: the next waits, accepted, for one to close."""
    request_queue_size = 128

    def __init__(self, *args, **kwargs):
        self.slots = threading.BoundedSemaphore(MAX_CONNECTIONS)
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def bind(host, port):
    """The server on the first free port from `port` (0: any), or None once it has said why not."""
    last = min(port + TRIES, 65536) if port else 1
    for candidate in range(port, last) if port else [0]:
        try:
            return PageServer((host, candidate), PageHandler)
        except OSError as e:
            if e.errno != errno.EADDRINUSE:
                print(f"cannot listen on {host}:{candidate}: {e.strerror}", file=sys.stderr)
                return None
            if candidate + 1 < last:
                print(f"port {candidate} is busy, trying {candidate + 1}", file=sys.stderr)
    if last - port == 1:
        print(f"port {port} is busy; choose another with --port", file=sys.stderr)
    else:
        print(f"ports {port} to {last - 1} are all busy; choose another with --port", file=sys.stderr)
    return None


class Parser(argparse.ArgumentParser):
    def error(self, message):
        # One line, as the game's own options say theirs.
        print(f"serve_web.py: {message} (--help lists the options)", file=sys.stderr)
        sys.exit(2)


def port_number(text):
    try:
        port = int(text)
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        raise argparse.ArgumentTypeError(f"--port wants a number from 0 to 65535, not {text!r}")
    return port


def seconds(text):
    try:
        value = float(text)
    except ValueError:
        value = 0
    if not 0 < value < 1e6:
        raise argparse.ArgumentTypeError(f"--timeout wants a number of seconds > 0, not {text!r}")
    return value


def main():
    ap = Parser(description="Serves the game's page folder.")
    ap.add_argument("--lan", action="store_true", help="listen on this machine's network address, for a phone")
    ap.add_argument("--port", type=port_number, default=8000, help="the first port to try (0: any free one)")
    ap.add_argument("--timeout", type=seconds, default=PageHandler.timeout,
                    help="seconds a connection may stay without a request (default 30)")
    ap.add_argument("dir", help="the page folder (build/web/page)")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"{args.dir} holds no index.html: build the page first (scripts/play --web)", file=sys.stderr)
        return 1
    PageHandler.timeout = args.timeout
    host = "127.0.0.1"
    if args.lan:
        host = lan_address()
        if not host:
            print("this machine has no network address; serving on 127.0.0.1 only", file=sys.stderr)
            host = "127.0.0.1"
    PageHandler.root = os.path.realpath(args.dir)
    server = bind(host, args.port)
    if not server:
        return 2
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
