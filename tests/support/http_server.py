#!/usr/bin/env python3
"""A page for the profile tests on 127.0.0.1: "/" sets nothing itself and loads /asset.js, which
may be cached for an hour; /hits tells how often /asset.js was fetched. Prints its port."""
import http.server
import os
import sys

hits = 0
PAGE = b"<!DOCTYPE html><html><head><title>profile</title><script src='/asset.js'></script></head><body></body></html>"


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        global hits
        path = self.path.split("?")[0]
        if path == "/asset.js":
            hits += 1
            self.reply(b"window.assetLoaded = true;", "text/javascript", "max-age=3600")
        elif path == "/hits":
            self.reply(str(hits).encode(), "text/plain", "no-store")
        else:
            self.reply(PAGE, "text/html", "no-store")

    def reply(self, body, kind, cache):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Cache-Control", cache)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
sys.stdout.write("%d\n" % server.server_address[1])
sys.stdout.flush()
os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
server.serve_forever()
