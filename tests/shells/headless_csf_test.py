#!/usr/bin/env python3
"""Render textures stay within bounds at any content scale factor.

Each case runs the headless game at one window size and --csf and checks that it plays, how
much memory it took at its peak, and what it said. The candy's 1,024-point render textures are
bounded as a frame is: beyond 4 pixels a point they are drawn coarser, one log line each, and
hold the same picture as at 4 pixels a point. A --csf above 8 (the densest a phone shell takes)
is lowered to 8 with one line.

usage: headless_csf_test.py --exe GUMDROP --assets DIR --demos DIR
(with GD_CSF_TEST_NO_MEMORY_BOUND set, as under the sanitizers, the peak is shown, not checked)
"""

import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile

# Far above a game at 4 pixels a point (about 250 MB here), far below what unbounded textures
# take at 8 (a quarter of a gigabyte each) or at 100 (they cannot be made at all).
MAX_RESIDENT_KB = 640 * 1024

# Texture points over the mold the stick scene carries on, where the picture has edges.
POINTS = [(x + 0.3, y + 0.6) for x in range(200, 840, 24) for y in range(200, 840, 24)]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def play(args, size, csf, script, extra=()):
    """Runs one game; returns (status, answers, standard error)."""
    with tempfile.TemporaryDirectory() as data:
        proc = subprocess.Popen(
            [args.exe, "--headless", "--assets", args.assets, "--data", data, "--size", size, "--csf", csf]
            + list(extra),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=data)
        out, err = proc.communicate(script, timeout=240)
        answers = [json.loads(line) for line in out.splitlines() if line.strip()]
        return proc.returncode, answers, err


def mold_pixels(args, size, csf):
    script = "set shape int 3\nset flavor int 5\nset stick int 7\nstart LayerStick\nframes 2\n" + "".join(
        "rtpixel moldTexture %.1f %.1f\n" % p for p in POINTS)
    status, answers, err = play(args, size, csf, script)
    if status != 0 or len(answers) != len(POINTS):
        fail("%s at csf %s: the stick scene did not answer: %s" % (size, csf, err[-500:]))
    return [a.get("rgba") for a in answers], err


def texture_lines(err):
    return [l for l in err.splitlines() if l.startswith("scene: a render texture")]


def one_case(args, case):
    """Runs in a process of its own: the peak of its children is then the peak of its games."""
    size, csf, lowered, whole_demo = case
    if whole_demo:
        demo = ["--script", os.path.join(args.demos, "instant.gd")]
        status, answers, err = play(args, size, csf, "", demo)
        _, reference, _ = play(args, size, "1", "", demo)
        if status != 0 or len(answers) != len(reference) or answers[-1].keys() != reference[-1].keys():
            fail("%s at csf %s: the demo did not play to its end (status %d): %s"
                 % (size, csf, status, err[-500:]))
    else:
        pixels, err = mold_pixels(args, size, csf)
        if any(p is None for p in pixels):
            fail("%s at csf %s: the mold's texture cannot be read at every point" % (size, csf))
        if lowered:
            reference, _ = mold_pixels(args, "4x6", "4")
            if pixels != reference:
                fail("%s at csf %s: the lowered texture does not hold the picture made at 4 pixels a point"
                     % (size, csf))
    lines = texture_lines(err)
    if lowered and (not lines or any("drawn at 4 pixels a point" not in l for l in lines)):
        fail("%s at csf %s: expected lines lowering each texture to 4 pixels a point, got %s"
             % (size, csf, lines))
    if not lowered and lines:
        fail("%s at csf %s: a texture was lowered: %s" % (size, csf, lines))
    capped = [l for l in err.splitlines() if "8 pixels a point are used" in l]
    if len(capped) != (float(csf) > 8):
        fail("%s at csf %s: the cap of --csf said %s" % (size, csf, capped))
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if peak > MAX_RESIDENT_KB and not os.environ.get("GD_CSF_TEST_NO_MEMORY_BOUND"):
        fail("%s at csf %s: %d MB resident at the peak" % (size, csf, peak // 1024))
    print("%s at csf %s: played, %d MB at the peak%s"
          % (size, csf, peak // 1024, ", textures lowered" if lowered else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--demos", required=True)
    parser.add_argument("--case", type=int, help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.exe, args.assets, args.demos = (os.path.abspath(p) for p in (args.exe, args.assets, args.demos))

    cases = [
        # size, csf, textures lowered, the whole instant demo (else the stick scene's texture)
        ("4x6", "100", True, True),      # capped to 8
        ("4x6", "8", True, False),       # the same picture as at 4
        ("4x6", "4", False, True),       # at the bound: nothing lowered
        ("2048x1", "8", True, False),    # a frame of 16,384 x 8 pixels
        ("16000x16000", "0.001", False, False),  # a texture of one texel a side
    ]
    if args.case is not None:
        one_case(args, cases[args.case])
        return
    for n, case in enumerate(cases):
        child = subprocess.run([sys.executable, __file__, "--exe", args.exe, "--assets", args.assets,
                                "--demos", args.demos, "--case", str(n)])
        if child.returncode != 0:
            sys.exit(1)


if __name__ == "__main__":
    main()
