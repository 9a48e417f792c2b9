#!/usr/bin/env python3
"""Done keeps the finished candy as a picture, through the headless game.

With --keep-candies every Done writes one new PNG into DIR/candies/ (never over another): the
stick, the candy and its toppings on a transparent ground, cropped to what is drawn. Without the
option nothing is written. A picture that cannot be written costs one log line; the game plays
on.

usage: kept_candy_test.py --exe GUMDROP --assets DIR --demos DIR
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from saved_game_test import answers, play, upto  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def decode_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, checking every chunk's CRC."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not 8-bit RGBA without interlacing")
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def run(args, data, script, keep=True):
    command = [args.exe, "--headless", "--assets", args.assets, "--data", data] + (["--keep-candies"] if keep else [])
    return subprocess.run(command, input=script, capture_output=True, text=True, timeout=300)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--demos", required=True)
    args = parser.parse_args()

    decorated = upto(play(args.demos, "from-scratch.gd"), "LayerEat")[:-3]  # up to the Done tap
    done = ["tapnode frame=bt_Done.png", "frames 2"]
    twice = done + ["tapnode frame=bt_Arrow_Backward.png", "frames 2"] + done
    with tempfile.TemporaryDirectory() as tmp:
        # Done once, then Back and Done again in the same second: two pictures, the first kept.
        data = os.path.join(tmp, "keep")
        out = run(args, data, "\n".join(decorated + twice + ["scene"]) + "\n")
        if out.returncode != 0 or answers(out.stdout)[-1].get("scene") != "LayerEat":
            fail("the game did not reach eating: " + out.stderr[-500:])
        kept = sorted(os.listdir(os.path.join(data, "candies")))
        if len(kept) != 2 or not all(re.fullmatch(r"candy-\d{4}(-\d\d){5}(-\d+)?\.png", n) for n in kept):
            fail("two Done taps kept %s" % kept)
        pictures = []
        for name in kept:
            with open(os.path.join(data, "candies", name), "rb") as f:
                pictures.append(f.read())
        if pictures[0] != pictures[1]:
            fail("the same candy was kept as two different pictures")
        width, height, rows = decode_png(pictures[0])
        alpha = [[row[x * 4 + 3] for x in range(width)] for row in rows]
        edges = {"top": alpha[0], "bottom": alpha[-1], "left": [r[0] for r in alpha], "right": [r[-1] for r in alpha]}
        for edge, values in edges.items():
            if not any(values):
                fail("the picture is not cropped to what is drawn: its %s edge is empty" % edge)
        if all(all(r) for r in alpha):
            fail("the picture has no transparent ground")
        # The stick reaches far below the candy: the picture is taller than wide.
        if not (height > width > 100):
            fail("a %dx%d picture is no candy on a stick" % (width, height))

        # Without the option nothing is kept.
        data = os.path.join(tmp, "plain")
        run(args, data, "\n".join(decorated + done) + "\n", keep=False)
        if os.path.exists(os.path.join(data, "candies")):
            fail("a candy was kept without --keep-candies")

        # A folder that cannot be made: one log line, and the game plays on.
        data = os.path.join(tmp, "blocked")
        os.makedirs(data)
        with open(os.path.join(data, "candies"), "w") as f:
            f.write("not a folder")
        script = decorated + done + ["log", "dtap 320 500", "frames 2", "tapnode frame=bt_Arrow_Backward.png",
                                     "frames 2", "scene"]
        out = run(args, data, "\n".join(script) + "\n")
        replies = answers(out.stdout)
        said = [line for line in [r for r in replies if "log" in r][-1]["log"] if line.startswith("candy picture:")]
        if out.returncode != 0 or len(said) != 1 or replies[-1].get("scene") != "LayerLollipop":
            fail("a failed write: status %d, log %s, then %s" % (out.returncode, said, replies[-1:]))
    print("kept candy: one picture a Done, cropped, never over another; a failed write costs one line")


if __name__ == "__main__":
    main()
