#!/usr/bin/env python3
"""A game ended from outside comes back where it was, through the headless game.

resume:  SIGKILL while stirring, while decorating and while eating; the next start plays the
         logo and comes back to that step with the recipe, the candy's pixels and the toppings
         (the frame after coming back is the frame before the kill, byte for byte).
leave:   Back from a cooking step and Home from eating leave nothing to come back to.
damaged: a record that is damaged or older than a day gives the title, with one log line, and
         is removed.
kill:    TRIALS kills at random moments of whole games on both paths; every start after a kill
         comes back to the step the record names (a step the game has) or, with no record, to
         the title, and never finds a damaged record.

usage: saved_game_test.py resume|leave|damaged|kill --exe GUMDROP --assets DIR --demos DIR
       [--trials N] [--seed S] [--seconds S]
"""

import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

RECORD = "saved-game.txt"
CANDY = "saved-candy.png"
# After the logo splash of 5 seconds.
COME_BACK = "wait 5.2\nscene\n"
STEPS = {"LayerType", "LayerShape", "LayerSugar", "LayerWater", "LayerStir", "LayerFlavor", "LayerSlice",
         "LayerStirColor", "LayerFill", "LayerMachine", "LayerStick", "LayerTimer", "LayerPopout",
         "LayerLollipop", "LayerEat"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def answers(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.strip().startswith("{")]


def play(demos, name):
    """A demo script as plain commands: its include inlined, without shots, holds or comments.
    Each expectation line `#> {"scene": X}` becomes a `# step X` marker line."""
    lines = []
    with open(os.path.join(demos, name)) as f:
        for line in f.read().splitlines():
            if line.startswith("include "):
                lines += play(demos, line.split()[1])
            elif line.startswith("#> {\"scene\""):
                lines.append("# step " + json.loads(line[3:])["scene"])
            elif line.strip() and not line.startswith(("#", "shot", "hold")):
                lines.append(line)
    return lines


def upto(lines, marker, n=1):
    """The commands before the n-th `# step MARKER` line."""
    seen = 0
    for i, line in enumerate(lines):
        if line == "# step " + marker:
            seen += 1
            if seen == n:
                return lines[:i]
    fail("no step %s in the demo" % marker)


def run(args, data, script, timeout=120):
    return subprocess.run([args.exe, "--headless", "--assets", args.assets, "--data", data],
                          input=script, capture_output=True, text=True, timeout=timeout)


def run_and_kill(args, data, script, marker):
    """Runs the script, then kills the game with SIGKILL once it stands at the step `marker`."""
    path = os.path.join(os.path.dirname(data), "script.gd")
    with open(path, "w") as f:
        # `links`, which the demos never ask, marks the end of the script's own answers.
        f.write(script + "\nscene\nlinks\nwait 1000\n")
    game = subprocess.Popen([args.exe, "--headless", "--assets", args.assets, "--data", data, "--script", path],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = []
    deadline = time.monotonic() + 120
    for line in game.stdout:
        out.append(line)
        if line.startswith('{"links"') or time.monotonic() > deadline:
            break
    game.kill()
    game.wait()
    last = [a for a in answers("".join(out)) if "scene" in a]
    if not last or last[-1].get("scene") != marker:
        fail("the game did not reach %s before the kill: %s" % (marker, out[-3:]))
    return answers("".join(out))


def names_step(data):
    """The steps the record in `data` names (none when there is no record or it was emptied)."""
    path = os.path.join(data, RECORD)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [l.split()[1] for l in f.read().splitlines() if l.startswith("scene ")]


def toppings(reply):
    """The placed toppings of a `tree` answer, in drawing order: frame, position, rotation."""
    def inner(node):
        if node.get("name") == "innerLayer":
            return node
        for child in node.get("children", []):
            found = inner(child)
            if found:
                return found
    return [(n.get("frame"), n.get("pos"), n.get("rot", 0)) for n in inner(reply["tree"])["children"]
            if re.fullmatch(r"(sour|tc|tf|tl)\d+\.png", n.get("frame", ""))]


TOPPING_FIND = "tree\n"


def check_resume(args):
    lines = play(args.demos, "from-scratch.gd")
    with tempfile.TemporaryDirectory() as tmp:
        # Stirring: the recipe chosen so far comes back; the stirring starts again.
        data = os.path.join(tmp, "stir")
        script = "\n".join(upto(lines, "LayerStir") + ["frames 2", "drag 380 420 380 620 10", "settings"])
        before = run_and_kill(args, data, script, "LayerStir")
        recipe = [a["settings"] for a in before if "settings" in a][-1]
        after = answers(run(args, data, COME_BACK + "settings\n").stdout)
        if after[0]["scene"] != "LayerStir":
            fail("after a kill while stirring the game came back to %s" % after[0])
        for key in ("gameType", "shape"):
            if after[1]["settings"].get(key) != recipe.get(key):
                fail("the recipe's %s came back as %s, not %s" % (key, after[1]["settings"].get(key),
                                                                 recipe.get(key)))

        # Decorating: the candy and every topping where it was; the frames match byte for byte.
        data = os.path.join(tmp, "decorate")
        deco = upto(lines, "LayerEat")[:-3]  # up to the Done tap
        shot_a, shot_b = os.path.join(tmp, "a.png"), os.path.join(tmp, "b.png")
        script = "\n".join(deco + ["wait 3", "shot " + shot_a, TOPPING_FIND.strip()])
        before = run_and_kill(args, data, script, "LayerLollipop")
        placed = toppings([a for a in before if "tree" in a][-1])
        if len(placed) < 3:
            fail("the demo placed too few toppings: %s" % placed)
        after = answers(run(args, data, COME_BACK + TOPPING_FIND + "wait 4\nshot %s\n" % shot_b).stdout)
        if after[0]["scene"] != "LayerLollipop":
            fail("after a kill while decorating the game came back to %s" % after[0])
        if toppings(after[1]) != placed:
            fail("the toppings came back as %s, not %s" % (toppings(after[1]), placed))
        if open(shot_a, "rb").read() != open(shot_b, "rb").read():
            fail("the decorating screen came back different from the one before the kill")

        # Eating: the decorated candy whole, over the decorating screen that Back returns to.
        data = os.path.join(tmp, "eat")
        script = "\n".join(deco + ["tapnode frame=bt_Done.png", "frames 2", "wait 2", "shot " + shot_a])
        run_and_kill(args, data, script, "LayerEat")
        after = answers(run(args, data, COME_BACK + "wait 2\nshot %s\nback\nframes 2\nscene\n" % shot_b).stdout)
        if after[0]["stack"] != ["LayerLollipop", "LayerEat"] or after[2]["scene"] != "LayerLollipop":
            fail("eating came back as %s, then %s" % (after[0], after[2]))
        if open(shot_a, "rb").read() != open(shot_b, "rb").read():
            fail("the eating screen came back different from the one before the kill")
    print("resume: stirring, decorating and eating come back")


def check_leave(args):
    lines = play(args.demos, "from-scratch.gd")
    cases = [
        ("Back while stirring", upto(lines, "LayerStir") + ["frames 2", "back", "frames 2"]),
        ("Home from eating", upto(lines, "LayerEat")[:-3] +
         ["tapnode frame=bt_Done.png", "frames 2", "tapnode frame=bt_Home.png", "frames 2"]),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for i, (name, commands) in enumerate(cases):
            data = os.path.join(tmp, str(i))
            out = answers(run(args, data, "\n".join(commands) + "\nscene\n").stdout)
            if out[-1]["scene"] != "PreMenu":
                fail("%s: the game is at %s, not the title" % (name, out[-1]))
            if names_step(data):
                fail("%s left a record of %s" % (name, names_step(data)))
            if os.path.exists(os.path.join(data, CANDY)):
                fail("%s left the candy picture" % name)
            again = answers(run(args, data, COME_BACK).stdout)
            if again[0]["scene"] != "PreMenu":
                fail("%s: the next start came back to %s" % (name, again[0]))
    print("leave: Back and Home leave nothing to come back to")


def check_damaged(args):
    lines = play(args.demos, "from-scratch.gd")
    with tempfile.TemporaryDirectory() as tmp:
        good = os.path.join(tmp, "good")
        run_and_kill(args, good, "\n".join(upto(lines, "LayerTimer")), "LayerTimer")
        record = open(os.path.join(good, RECORD)).read()
        candy = open(os.path.join(good, CANDY), "rb").read()
        day_ago = "time %d" % (time.time() - 25 * 3600)
        cases = [
            # (what, record text, candy bytes, a part of the one log line)
            ("a picture that will not decode", record, candy[:len(candy) // 2], "will not decode"),
            ("another game's picture", record, candy[:-1] + bytes([candy[-1] ^ 1]), "will not decode"),
            ("no picture", record, None, "will not decode"),
            ("a step that does not exist", record.replace("LayerTimer", "LayerOven"), candy, "LayerOven"),
            ("a torn line", record + "topping tc1.png 1\n", candy, "damaged"),
            ("older than a day", re.sub(r"time \d+", day_ago, record), candy, "older than a day"),
        ]
        for i, (what, text, picture, says) in enumerate(cases):
            data = os.path.join(tmp, str(i))
            os.makedirs(data)
            with open(os.path.join(data, RECORD), "w") as f:
                f.write(text)
            if picture is not None:
                with open(os.path.join(data, CANDY), "wb") as f:
                    f.write(picture)
            out = answers(run(args, data, COME_BACK + "log\n").stdout)
            if out[0]["scene"] != "PreMenu":
                fail("%s: the game came back to %s, not the title" % (what, out[0]))
            said = [l for l in out[1]["log"] if l.startswith("saved game:")]
            if len(said) != 1 or says not in said[0]:
                fail("%s: the log said %s" % (what, said))
            if names_step(data):
                fail("%s: the record was kept" % what)
    print("damaged: every damaged or old record gives the title")


def check_kills(args):
    rng = random.Random(args.seed)
    games = [play(args.demos, "from-scratch.gd"), play(args.demos, "instant.gd")]
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        scripts = []
        spans = []
        for i, lines in enumerate(games):
            path = os.path.join(tmp, "game%d.gd" % i)
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            scripts.append(path)
            started = time.monotonic()
            subprocess.run([args.exe, "--headless", "--assets", args.assets, "--data", data, "--script", path],
                           capture_output=True, timeout=300)
            spans.append(time.monotonic() - started)
        came_back = set()
        ends = time.monotonic() + args.seconds
        trials = 0
        while trials < args.trials and time.monotonic() < ends:
            which = trials % 2
            game = subprocess.Popen([args.exe, "--headless", "--assets", args.assets, "--data", data,
                                     "--script", scripts[which]],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, spans[which]))
            game.kill()
            game.wait()
            trials += 1

            expected = "PreMenu"
            named = names_step(data)
            if named:
                if len(named) != 1 or named[0] not in STEPS:
                    fail("trial %d: the record names %s" % (trials, named))
                expected = named[0]
            # Back twice: to the title (or from eating to decorating, then the title), so the next
            # game starts from the beginning again; on the title Back ends the game.
            check = run(args, data, COME_BACK + "log\nback\nframes 2\nback\nframes 2\n")
            out = answers(check.stdout)
            if check.returncode != 0 or not out or out[0].get("scene") != expected:
                fail("trial %d: came back to %s, the record named %s" % (trials, out[:1], expected))
            said = [l for l in out[1]["log"] if l.startswith("saved game:")]
            if said:
                fail("trial %d: %s" % (trials, said))
            if names_step(data):
                fail("trial %d: Back to the title kept the record" % trials)
            came_back.add(expected)
        if trials < min(args.trials, 50):
            fail("only %d kills in %d seconds" % (trials, args.seconds))
        print("kill: %d kills, came back to %s" % (trials, sorted(came_back)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["resume", "leave", "damaged", "kill"])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--demos", required=True)
    parser.add_argument("--trials", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=400)
    args = parser.parse_args()
    {"resume": check_resume, "leave": check_leave, "damaged": check_damaged, "kill": check_kills}[args.mode](args)


if __name__ == "__main__":
    main()
