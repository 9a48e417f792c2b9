#!/usr/bin/env python3
"""Runs a driver script against the headless game and checks its answers.

A script file holds one or more runs. `#! run OPTIONS...` starts a run with extra options for
`gumdrop --headless` (the runs of one file share one fresh settings folder, so a later run is a
restart of the program, after the game was left from its title: the record of where a game
stood is removed between runs, so every run starts at the logo and the title). `#> JSON` after a query is matched against that query's answer;
`#end> JSON` matches the line printed when the game ends itself.

A run fails when the engine reports a problem on standard error (a line starting "assets:",
"scene:", "director:" or "settings:") unless the run expects it: `#! allow REGEX` lets through
the lines that REGEX matches (Python syntax, searched anywhere in the line).

Matching: an object matches when every expected key matches (other keys are ignored); a list
matches element by element and must have the same length; numbers match within 0.01. Special
objects: {"$approx": V, "tol": T}; {"$has": [A, B, ...]} a list holding items matching A, B, ...
in that order (others may come between); {"$lacks": A} a list with no item matching A;
{"$absent": true} as a value: the key must be missing; {"$len": N} a list of N items. `@NAME@` in
an expectation is replaced by the value given with --define NAME=VALUE.

`include FILE` lines are expanded here, as the driver would read them (FILE relative to the
including script's folder), so that the included script's expectations are checked too.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ENGINE_PROBLEM = re.compile(r"^(assets|scene|director|settings):")
QUERIES = {"scene", "tree", "find", "held", "settings", "sounds", "log", "links", "shot", "pixel", "dpixel",
           "rtpixel"}


def matches(expected, actual, path, errors):
    if isinstance(expected, dict):
        if "$approx" in expected:
            tol = expected.get("tol", 0.01)
            if not isinstance(actual, (int, float)) or abs(actual - expected["$approx"]) > tol:
                errors.append(f"{path}: expected {expected['$approx']} +- {tol}, got {actual!r}")
            return
        if "$has" in expected:
            if not isinstance(actual, list):
                errors.append(f"{path}: expected a list, got {actual!r}")
                return
            i = 0
            for want in expected["$has"]:
                while i < len(actual) and not try_match(want, actual[i]):
                    i += 1
                if i == len(actual):
                    errors.append(f"{path}: no item (in order) matching {json.dumps(want)} in {json.dumps(actual)}")
                    return
                i += 1
            return
        if "$lacks" in expected:
            for item in actual if isinstance(actual, list) else []:
                if try_match(expected["$lacks"], item):
                    errors.append(f"{path}: unexpected item {json.dumps(item)}")
            return
        if "$len" in expected:
            if not isinstance(actual, list) or len(actual) != expected["$len"]:
                errors.append(f"{path}: expected {expected['$len']} items, got {json.dumps(actual)}")
            return
        if not isinstance(actual, dict):
            errors.append(f"{path}: expected an object, got {actual!r}")
            return
        for key, want in expected.items():
            if isinstance(want, dict) and want.get("$absent"):
                if key in actual:
                    errors.append(f"{path}.{key}: expected no such key, got {actual[key]!r}")
                continue
            if key not in actual:
                errors.append(f"{path}.{key}: missing in {json.dumps(actual)}")
                continue
            matches(want, actual[key], f"{path}.{key}", errors)
        return
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            errors.append(f"{path}: expected {json.dumps(expected)}, got {json.dumps(actual)}")
            return
        for i, (want, got) in enumerate(zip(expected, actual)):
            matches(want, got, f"{path}[{i}]", errors)
        return
    if isinstance(expected, bool) or expected is None or isinstance(expected, str):
        if expected != actual or type(expected) is not type(actual):
            errors.append(f"{path}: expected {expected!r}, got {actual!r}")
        return
    if isinstance(expected, (int, float)):
        if isinstance(actual, bool) or not isinstance(actual, (int, float)) or abs(actual - expected) > 0.01:
            errors.append(f"{path}: expected {expected!r}, got {actual!r}")
        return
    errors.append(f"{path}: cannot match {expected!r}")


def try_match(expected, actual):
    errors = []
    matches(expected, actual, "", errors)
    return not errors


def script_lines(path, including=()):
    """The lines of a script with its includes expanded, each with the file and line it came from."""
    including = including + (os.path.realpath(path),)
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        words = line.split("#", 1)[0].split()
        if words and words[0] == "include":
            name = line.split("#", 1)[0].strip()[len("include"):].strip()
            target = os.path.join(os.path.dirname(path), name)
            if os.path.realpath(target) in including:
                raise SystemExit(f"{path}:{number}: include loop through {name}")
            yield from script_lines(target, including)
            continue
        yield f"{path}:{number}", line


def parse(path, defines):
    def expand(text):
        for key, value in defines.items():
            text = text.replace(f"@{key}@", value)
        return json.loads(text)

    def new_run(options):
        return {"options": options, "lines": [], "expect": [], "end": None, "allow": []}

    runs = []
    current = None
    for where, line in script_lines(path):
        stripped = line.strip()
        if stripped.startswith("#! run"):
            current = new_run(stripped[len("#! run"):].split())
            runs.append(current)
            continue
        if current is None:
            current = new_run([])
            runs.append(current)
        if stripped.startswith("#! allow "):
            current["allow"].append(re.compile(stripped[len("#! allow "):].strip()))
            continue
        if stripped.startswith("#end>"):
            current["end"] = (where, expand(stripped[len("#end>"):]))
            continue
        if stripped.startswith("#>"):
            if not current["expect"]:
                raise SystemExit(f"{where}: expectation before any query")
            current["expect"][-1][1].append((where, expand(stripped[2:])))
            continue
        current["lines"].append(line)
        words = stripped.split("#", 1)[0].split()
        if words and words[0] in QUERIES:
            current["expect"].append((where, []))
    return runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--define", action="append", default=[])
    parser.add_argument("script")
    args = parser.parse_args()
    defines = dict(d.split("=", 1) for d in args.define)
    exe, assets = os.path.abspath(args.exe), os.path.abspath(args.assets)

    failures = []
    with tempfile.TemporaryDirectory(prefix="gumdrop-test-") as data:
        for index, run in enumerate(parse(args.script, defines), 1):
            for kept in ("saved-game.txt", "saved-candy.png"):
                if os.path.exists(os.path.join(data, kept)):
                    os.remove(os.path.join(data, kept))
            command = [exe, "--headless", "--data", data, "--assets", assets] + run["options"]
            proc = subprocess.run(command, input="".join(run["lines"]), capture_output=True, text=True,
                                  timeout=300, cwd=data)
            if proc.returncode != 0:
                failures.append(f"run {index}: exit status {proc.returncode}\n{proc.stderr}")
                continue
            for line in proc.stderr.splitlines():
                if ENGINE_PROBLEM.match(line) and not any(a.search(line) for a in run["allow"]):
                    failures.append(f"run {index}: the engine reported a problem: {line}")
            answers = [json.loads(l) for l in proc.stdout.splitlines() if l.strip()]
            ended = None
            if answers and "ended" in answers[-1]:
                ended = answers.pop()
            if run["end"] is not None:
                where, want = run["end"]
                errors = []
                if ended is None:
                    errors.append("the game did not end")
                else:
                    matches(want, ended, "", errors)
                failures += [f"{where}: {e}" for e in errors]
            elif ended is not None:
                failures.append(f"run {index}: the game ended unexpectedly: {json.dumps(ended)}")
            for (query, expectations), answer in zip(run["expect"], answers):
                for where, want in expectations:
                    errors = []
                    matches(want, answer, "", errors)
                    failures += [f"{where} (query at {query}): {e}" for e in errors]
            if len(answers) < len(run["expect"]) and ended is None:
                failures.append(f"run {index}: {len(run['expect'])} queries but {len(answers)} answers\n"
                                f"{proc.stderr}")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
