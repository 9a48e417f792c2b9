#!/usr/bin/env python3
"""Lets the driver's monkey play the real game and checks what it reports.

The run fails on a crash or sanitizer report (a non-zero exit), on anything the game left alive
after the closing restart (leaked > 0), on the game ending for good, and on any error line of
the engine (`assets:`, `scene:`, `director:`, `settings:`) on standard error.

usage: monkey_test.py --exe GUMDROP --assets DIR [--events N] [--seed S] [--size WxH]
                      [--set KEY=N,...] [--start SCENE] [--expect-scenes A,B,...] [--twice]

--set stores whole numbers in the settings first (what earlier screens would have chosen),
--start lets the monkey begin on that screen (the driver's `start`) instead of the title's
logo; --expect-scenes fails the run unless every scene named was on stage; --twice plays it a
second time, with the C library's allocator tuned otherwise so that freed memory is reused in
another order, and fails unless both runs print the same bytes.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

ERROR_PREFIXES = ("assets:", "scene:", "director:", "settings:")


def script(args):
    lines = ["set %s int %s" % tuple(kv.split("=", 1)) for kv in args.set.split(",") if kv]
    if args.start:
        lines.append("start " + args.start)
    lines.append("monkey %d %d" % (args.events, args.seed))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--events", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--size", default="320x480")
    parser.add_argument("--set", default="")
    parser.add_argument("--start", default="")
    parser.add_argument("--expect-scenes", default="")
    parser.add_argument("--twice", action="store_true")
    args = parser.parse_args()

    def play(env=None):
        with tempfile.TemporaryDirectory() as data:
            return subprocess.run(
                [args.exe, "--headless", "--assets", args.assets, "--data", data, "--size", args.size],
                input=script(args), capture_output=True, text=True, env=env)

    run = play()
    problems = []
    if args.twice:
        again = play(dict(os.environ, GLIBC_TUNABLES="glibc.malloc.tcache_count=0"))
        if again.stdout != run.stdout:
            problems.append("a second run printed otherwise:\n  %s\n  %s"
                            % (run.stdout.strip()[:400], again.stdout.strip()[:400]))
    if run.returncode != 0:
        problems.append("exit status %d:\n%s" % (run.returncode, run.stderr[-3000:]))
    errors = [l for l in run.stderr.splitlines() if l.startswith(ERROR_PREFIXES)]
    if errors:
        problems.append("engine error lines:\n  " + "\n  ".join(errors[:20]))
    lines = [l for l in run.stdout.splitlines() if l.strip()]
    summary = json.loads(lines[0])["monkey"] if lines else None
    if summary is None:
        problems.append("no summary line")
    else:
        if summary["events"] != args.events:
            problems.append("played %d events, not %d" % (summary["events"], args.events))
        if summary.get("leaked") != 0:
            problems.append("leaked %s objects" % summary.get("leaked"))
        if summary.get("ended"):
            problems.append("the game ended and could not be started again")
        missing = [s for s in args.expect_scenes.split(",") if s and s not in summary["scenes"]]
        if missing:
            problems.append("scenes never visited: %s" % missing)
    print(json.dumps({"size": args.size, **(summary or {})}))
    if problems:
        print("FAIL: " + "\nFAIL: ".join(problems))
        sys.exit(1)


if __name__ == "__main__":
    main()
