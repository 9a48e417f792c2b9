#!/usr/bin/env python3
"""Serves the web page's folder on localhost: serve.py SITE_DIR [--port N] [--isolated].

--isolated sends the cross-origin isolation headers under which a browser gives the page shared
memory. Every file is sent with the right type (WebAssembly included) and revalidated on each
load, so a rebuilt page is never mixed with an old one.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".plist": "application/xml",
        ".mp3": "audio/mpeg",
        ".ttf": "font/ttf",
        ".webmanifest": "application/manifest+json",
    }
    isolated = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--isolated", action="store_true")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    Handler.isolated = args.isolated
    handler = functools.partial(Handler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on port {args.port}: {e.strerror}", file=sys.stderr)
        return 2
    server.verbose = not args.quiet
    # The first line names the address, so a caller asking for port 0 learns which it got.
    print(f"serving {args.site} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
