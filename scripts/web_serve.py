#!/usr/bin/env python3
"""Serves the web build of the game (or any folder) on this machine only.

Usage: web_serve.py [--port PORT] [--until-input-ends] [FOLDER]

FOLDER defaults to build/web beside this script's folder. Listens on
127.0.0.1 at PORT, or at a free port when none is given, and prints the
page's address alone on the first line of its output, for instance
http://127.0.0.1:8123/, before it serves anything. Runs until it is
interrupted or terminated, or with --until-input-ends until its standard
input ends, so that a test that starts it and dies takes it along. Python's
standard library only, so a bare machine can serve the page.

As a web server should for this page, it sends the program and the scripts
gzipped to a browser that accepts it (a third of the bytes), and lets the
browser keep every file but ask each time whether it changed (a repeat visit
then downloads nothing and the browser reuses the program it compiled)."""

import argparse
import email.utils
import functools
import gzip
import http.server
import io
import os
import signal
import sys
import threading

# The browser compiles WebAssembly while it downloads only when the server
# names its type; the others are named so that no guess of the system's
# tables decides how the page is read.
TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".data": "application/octet-stream",
}


# What is worth compressing: text and the program. Pictures are compressed
# already.
COMPRESSED = {".wasm", ".js", ".mjs", ".html", ".css", ".json", ".svg", ".data"}

# The gzipped files, by path, with the modification time and size they were
# made from: each is compressed once, at gzip's best level, on the first
# request for it (about a second for the program).
_gzipped = {}
_gzipped_lock = threading.Lock()


def gzipped(path, stat):
    key = (stat.st_mtime_ns, stat.st_size)
    with _gzipped_lock:
        made = _gzipped.get(path)
        if made is None or made[0] != key:
            with open(path, "rb") as file:
                made = (key, gzip.compress(file.read(), compresslevel=9, mtime=0))
            _gzipped[path] = made
        return made[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The browser keeps each file but asks every time whether it changed,
        # so a page reloaded after a new build gets the new program, never a
        # cached one beside a new page.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        if (os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path)
                or "gzip" not in [part.split(";")[0].strip() for part in accepted.split(",")]):
            return super().send_head()
        stat = os.stat(path)
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Last-Modified", modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = gzipped(path, stat)
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def log_request(self, code="-", size="-"):
        # Only what went wrong: a missing file is worth a line, the rest is noise.
        if isinstance(code, int) and code >= 400:
            super().log_request(code, size)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web")
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("folder", nargs="?", default=default)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--until-input-ends", action="store_true")
    arguments = parser.parse_args()
    folder = os.path.abspath(arguments.folder)
    if not os.path.isdir(folder):
        print(f"web_serve.py: {folder} is not a folder", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), handler)
    except OSError as error:
        print(f"web_serve.py: cannot listen on 127.0.0.1:{arguments.port}: {error.strerror}",
              file=sys.stderr)
        return 1
    server.daemon_threads = True
    # Terminated by a test or a script, it ends as when interrupted.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if arguments.until_input_ends:
        def wait_for_end():
            sys.stdin.buffer.read()
            os.kill(os.getpid(), signal.SIGTERM)
        threading.Thread(target=wait_for_end, daemon=True).start()
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
