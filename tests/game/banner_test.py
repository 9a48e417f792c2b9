#!/usr/bin/env python3
"""The banner strip's height as the shell writes it, adHeight, at both ends of what the screens
take: 960 is taken as 120 design points and -100000 as 0. On every screen that makes room for
the banner, the caption, the chooser grids and the juice machine move by the height taken, and
what a child must reach stays in the window and answers.

Each case is a function of h, the height taken, that gives the script lines of one screen; a
line may carry the answer its query must match (run_script.py's matching rules).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_script import ENGINE_PROBLEM, matches  # noqa: E402

ENDS = [(960, 120), (-100000, 0)]


def caption(screen, lowered):
    """A screen whose caption is lowered by `lowered(h)`."""
    return lambda h: [f"start {screen}", "frames 1",
                      ("find type=Label", {"nodes": [{"pos": [320, 920 - lowered(h)]}]})]


def once(h):
    return h


def twice(h):
    return 2 * h


CASES = [
    caption("LayerSugar", once),
    caption("LayerWater", once),
    caption("LayerStir", once),
    caption("LayerStirColor", once),
    caption("LayerShape", twice),
    caption("LayerSlice", twice),
    caption("LayerStick", twice),
    caption("LayerTimer", twice),
    # The flavor grid comes down by the height; its lowest row is in the window and is chosen.
    lambda h: caption("LayerFlavor", twice)(h) + [
        ("find type=Sprite,tag=1", {"nodes": [{"pos": [200, 830 - h]}]}),
        f"dtap 430 {140 - h}", "frames 1",
        ("log", {"log": {"$has": ["Chosen flavor : 19"]}}),
    ],
    # The machine's chooser: its grid and the caption in its list come down; scrolled to the
    # end, the last row is in the window and is chosen.
    lambda h: [
        "start LayerFlavorMachine", "frames 1",
        ("find type=Sprite,tag=1", {"nodes": [{"pos": [145, 740 - h]}]}),
        ("find type=Label", {"nodes": [{"pos": [320, 900 - h]}]}),
        "drag 320 100 320 1300 4",
        ("find type=Sprite,tag=18", {"nodes": [{"world": [495, 140 - h]}]}),
        f"dtap 495 {140 - h}", "frames 1",
        ("log", {"log": {"$has": ["Chosen flavor : 18"]}}),
    ],
    # The machine comes down by the height; its juice button is in the window and fills the mold.
    lambda h: [
        "start LayerMachine", "frames 1",
        ("find machineSprite", {"nodes": [{"pos": [320, 960 - h]}]}),
        ("find juiceButton", {"nodes": [{"world": [320, 706 - h]}]}),
        f"ddown 320 {706 - h}", "frames 1",
        ("find juiceButton", {"nodes": [{"selected": True}]}),
        "frames 300", f"dup 320 {706 - h}", "frames 1",
        ("scene", {"scene": "LayerStick"}),
    ],
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()
    exe, assets = os.path.abspath(args.exe), os.path.abspath(args.assets)

    failures = []
    for written, taken in ENDS:
        lines = ["set shape int 1", "set flavor int 4", "set stick int 3", f"set adHeight int {written}"]
        wanted = []
        for case in CASES:
            steps = case(taken)
            for step in steps:
                line, want = step if isinstance(step, tuple) else (step, None)
                lines.append(line)
                if want is not None:
                    wanted.append((f"{steps[0]}, {line}", want))
        with tempfile.TemporaryDirectory(prefix="gumdrop-banner-") as data:
            proc = subprocess.run([exe, "--headless", "--data", data, "--assets", assets],
                                  input="\n".join(lines) + "\n", capture_output=True, text=True,
                                  timeout=300, cwd=data)
        where = f"adHeight {written}"
        if proc.returncode != 0:
            failures.append(f"{where}: exit status {proc.returncode}\n{proc.stderr}")
            continue
        failures += [f"{where}: the engine reported a problem: {l}"
                     for l in proc.stderr.splitlines() if ENGINE_PROBLEM.match(l)]
        answers = [json.loads(l) for l in proc.stdout.splitlines() if l.strip()]
        if len(answers) != len(wanted):
            failures.append(f"{where}: {len(wanted)} queries but {len(answers)} answers")
        for (query, want), answer in zip(wanted, answers):
            errors = []
            matches(want, answer, "", errors)
            failures += [f"{where}, {query}: {e}" for e in errors]
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
