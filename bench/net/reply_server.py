#!/usr/bin/env python3
"""Loopback HTTP server for reply_costs.sh: big replies made on the fly, so nothing lands on disk.

  /sized/N       N bytes of "a" with a Content-Length
  /streamed/N    N bytes of "a" without a length, ended by closing the connection
  /valid.png     a valid 4096x4096 RGB picture (about 0.7 MB)
  /bomb.png      a picture that declares 16000x16000 pixels in about 250 KB

Prints the port it listens on, then serves until killed.
"""
import http.server
import random
import re
import struct
import zlib

CHUNK = b"a" * (1 << 20)


def png(width, height, colour_type, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", rows) + chunk(b"IEND", b"")


def valid_picture(side=4096):
    noise = random.Random(1).randbytes(side * 3 * 2)
    deflate = zlib.compressobj(6)
    rows = [deflate.compress(b"\0" + noise[(y * 37) % (side * 3):][: side * 3]) for y in range(side)]
    return png(side, side, 2, b"".join(rows) + deflate.flush())


def bomb(side=16000):
    return png(side, side, 0, zlib.compress(b"\0" * ((side + 1) * side), 9))


PICTURES = {"/valid.png": valid_picture(), "/bomb.png": bomb()}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        if self.path in PICTURES:
            body = PICTURES[self.path]
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        match = re.fullmatch(r"/(sized|streamed)/(\d+)", self.path)
        if not match:
            self.send_error(404)
            return
        left = int(match.group(2))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if match.group(1) == "sized":
            self.send_header("Content-Length", str(left))
        self.end_headers()
        try:
            while left > 0:
                piece = CHUNK[: min(left, len(CHUNK))]
                self.wfile.write(piece)
                left -= len(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
