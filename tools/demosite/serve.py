#!/usr/bin/env python3
"""Serves the demo's web site on loopback with Python's own static file server.

The rules page keeps the operator's path (/gameinfo/mj/index.php) but is a static page, so .php
is sent as HTML; everything else is what http.server already does."""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".php": "text/html; charset=utf-8",
                      ".html": "text/html; charset=utf-8"}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
