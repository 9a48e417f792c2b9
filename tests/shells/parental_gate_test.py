#!/usr/bin/env python3
"""The parental gate before the title's store links, through the headless game.

With `parental_gate` set, a store link asks "What is seven times four?" (numbers 3 to 9, from
the game's random source) and opens only after the right answer; a wrong answer, a tap outside
the panel or Back closes it with nothing opened, and nothing under the panel reacts. Without the
setting (the headless default) the links open at once.

usage: parental_gate_test.py --exe GUMDROP --assets DIR
"""

import argparse
import json
import re
import subprocess
import sys
import tempfile

WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
TITLE = "wait 5.2\n"
GATE_ON = "set parental_gate bool true\n"
# The music button lies outside the panel, in the title's bottom row.
OUTSIDE = "tapnode frame=bt_Music.png\nframes 2\n"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, script, seed=1):
    with tempfile.TemporaryDirectory() as data:
        proc = subprocess.run([args.exe, "--headless", "--assets", args.assets, "--data", data, "--seed", str(seed)],
                              input=script, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        fail("the game failed: " + proc.stderr[-500:])
    return [json.loads(l) for l in proc.stdout.splitlines() if l.strip()]


def question(args, seed, link):
    out = run(args, GATE_ON + TITLE + "tapnode %s\nframes 2\nfind name=gateQuestion\nlinks\n" % link, seed)
    nodes, links = out[0]["nodes"], out[1]["links"]
    if len(nodes) != 1 or links:
        fail("seed %d: the link gave %s and opened %s" % (seed, nodes, links))
    m = re.fullmatch(r"What is (\w+) times (\w+)\?", nodes[0].get("text", ""))
    if not m or not all(w in WORDS[3:] for w in m.groups()):
        fail("seed %d: the question is %r" % (seed, nodes[0].get("text")))
    return WORDS.index(m.group(1)) * WORDS.index(m.group(2))


def keys(digits):
    return "".join("tapnode name=gateKey%s\nframes 1\n" % d for d in digits)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()

    links = {"file=RateUs.png": None, "file=bt_Quillmoss.png": None}
    answers = set()
    for seed in (1, 2, 3, 4):
        for link in links:
            answer = question(args, seed, link)
            answers.add(answer)
            out = run(args, GATE_ON + TITLE + "tapnode %s\nframes 2\n%slinks\nfind name=gateQuestion\n" %
                      (link, keys(str(answer))), seed)
            if len(out[0]["links"]) != 1 or out[1]["nodes"]:
                fail("seed %d, %s: the right answer %d opened %s" % (seed, link, answer, out[0]["links"]))
            links[link] = out[0]["links"][0]
    if len(answers) < 2:
        fail("four seeds asked the same question: the question does not come from the random source")

    answer = str(question(args, 1, "file=RateUs.png"))
    # Wrong: after the right first digit the panel still waits; once as many digits are typed as
    # the answer has, it closes and nothing opens.
    first, last = answer[:-1], str((int(answer[-1]) + 1) % 10)
    out = run(args, GATE_ON + TITLE + "tapnode file=RateUs.png\nframes 2\n%sfind name=gateQuestion\n%slinks\n"
              "find name=gateQuestion\n" % (keys(first), keys(last)))
    if len(out[0]["nodes"]) != 1:
        fail("the panel closed before the whole answer %s was typed" % answer)
    if out[-2]["links"] or out[-1]["nodes"]:
        fail("a wrong answer opened %s, the panel %s" % (out[-2]["links"], out[-1]["nodes"]))

    # Outside the panel and Back: closed, nothing opened, the music switch under it untouched,
    # the game still running.
    for what, close in (("a tap outside", OUTSIDE), ("Back", "back\nframes 2\n")):
        out = run(args, GATE_ON + TITLE + "tapnode file=RateUs.png\nframes 2\n%slinks\nfind name=gateQuestion\n"
                  "settings\nscene\n" % close)
        if out[0]["links"] or out[1]["nodes"] or out[2]["settings"].get("mute_music") or "ended" in out[-1]:
            fail("%s: opened %s, panel %s, settings %s, then %s" % (what, out[0]["links"], out[1]["nodes"],
                                                                   out[2]["settings"], out[-1]))

    # Off (the headless default): the links open at once, as they always did.
    for link, url in links.items():
        out = run(args, TITLE + "tapnode %s\nframes 2\nlinks\nfind name=gateQuestion\n" % link)
        if out[0]["links"] != [url] or out[1]["nodes"]:
            fail("without the gate %s opened %s" % (link, out[0]["links"]))
    print("parental gate: right, wrong, outside and Back; off by default here")


if __name__ == "__main__":
    main()
