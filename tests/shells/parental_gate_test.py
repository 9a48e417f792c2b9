#!/usr/bin/env python3
"""The parental gate before the title's store links, through the headless game.

With `parental_gate` set, a store link asks "What is seven times four?" (numbers 3 to 9, from
the game's random source), in words of the game's language, and opens only after the right answer; a wrong answer, a tap outside
the panel or Back closes it with nothing opened, and nothing under the panel reacts. Without the
setting (the headless default) the links open at once.

usage: parental_gate_test.py --exe GUMDROP --assets DIR --po DIR
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

QUESTION = "What is %s times %s?"
WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
TITLE = "wait 5.2\n"
GATE_ON = "set parental_gate bool true\n"
# The music button lies outside the panel, in the title's bottom row.
OUTSIDE = "tapnode frame=bt_Music.png\nframes 2\n"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def translations(po_dir):
    """{code: {english: text}} from the translators' files, English as it stands."""
    found = {"en": {}}
    for path in sorted(glob.glob(os.path.join(po_dir, "*.po"))):
        words, msgid = {}, None
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r'(msgid|msgstr) "(.*)"$', line.strip())
                if m and m.group(1) == "msgid":
                    msgid = m.group(2)
                elif m and msgid:
                    words[msgid] = m.group(2)
        found[os.path.basename(path)[:-3]] = words
    return found


def run(args, script, seed=1, lang=None):
    with tempfile.TemporaryDirectory() as data:
        proc = subprocess.run([args.exe, "--headless", "--assets", args.assets, "--data", data, "--seed", str(seed)] +
                              (["--lang", lang] if lang else []),
                              input=script, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        fail("the game failed: " + proc.stderr[-500:])
    return [json.loads(l) for l in proc.stdout.splitlines() if l.strip()]


def question(args, seed, link, lang=None, words=None):
    """The answer to the question the link asks, read from its words in the game's language."""
    words = words or {}
    out = run(args, GATE_ON + TITLE + "tapnode %s\nframes 2\nfind name=gateQuestion\nlinks\n"
              "find name=gatePanel\n" % link, seed, lang)
    nodes, links, panel = out[0]["nodes"], out[1]["links"], out[2]["nodes"]
    if len(nodes) != 1 or links or len(panel) != 1:
        fail("seed %d: the link gave %s and opened %s" % (seed, nodes, links))
    numbers = {words.get(w, w): n for n, w in enumerate(WORDS) if n >= 3}
    pattern = re.escape(words.get(QUESTION, QUESTION)).replace(re.escape("%s"), "(.+)")
    m = re.fullmatch(pattern, nodes[0].get("text", ""))
    if not m or not all(w in numbers for w in m.groups()):
        fail("%s, seed %d: the question is %r" % (lang or "en", seed, nodes[0].get("text")))
    # Read whole, inside the panel's edges.
    width, panel_width = nodes[0]["size"][0] * nodes[0]["scale"][0], panel[0]["size"][0] * panel[0]["scale"][0]
    if not 0 < width < panel_width:
        fail("%s: the question is %.0f points wide in a panel of %.0f" % (lang or "en", width, panel_width))
    return numbers[m.group(1)] * numbers[m.group(2)]


def keys(digits):
    return "".join("tapnode name=gateKey%s\nframes 1\n" % d for d in digits)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--po", required=True)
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

    # Every language asks in its own words, and its right answer opens the link.
    languages = translations(args.po)
    if len(languages) < 9:
        fail("only %s have translations" % sorted(languages))
    for seed, (lang, words) in enumerate(sorted(languages.items()), start=5):
        answer = question(args, seed, "file=RateUs.png", lang, words)
        out = run(args, GATE_ON + TITLE + "tapnode file=RateUs.png\nframes 2\n%slinks\n" % keys(str(answer)), seed,
                  lang)
        if out[0]["links"] != [links["file=RateUs.png"]]:
            fail("%s: the right answer %d opened %s" % (lang, answer, out[0]["links"]))

    # Off (the headless default): the links open at once, as they always did.
    for link, url in links.items():
        out = run(args, TITLE + "tapnode %s\nframes 2\nlinks\nfind name=gateQuestion\n" % link)
        if out[0]["links"] != [url] or out[1]["nodes"]:
            fail("without the gate %s opened %s" % (link, out[0]["links"]))
    print("parental gate: right, wrong, outside and Back, in %d languages; off by default here" % len(languages))


if __name__ == "__main__":
    main()
