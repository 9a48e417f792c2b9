#!/usr/bin/env python3
"""The settings file survives the worst a machine does to a writing game.

kill:      the headless game writes a settings key again and again (every `set` flushes) and is
           killed with SIGKILL at a random moment, TRIALS times. After every kill the file must
           hold exactly the content of one complete write (the old or the new one, never a mix
           or a torn file), nothing may have been set aside as damaged, and the game must start
           again and read that value.
odd-files: a folder, a FIFO and a link to an endless device where the settings file should be:
           the game starts at once every time, with one log line, from the defaults.
full-disk: the settings live on a small tmpfs that is then filled up. A write fails with one
           log line, the old file stays as it was, and the game plays on. Needs to mount a
           tmpfs (root, outside a restricted container); otherwise it is skipped (status 77).

usage: settings_crash_test.py kill|odd-files|full-disk --exe GUMDROP --assets DIR [--trials N] [--seed S]
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

SKIP = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_game(args, data, script, timeout=60):
    return subprocess.run(
        [args.exe, "--headless", "--assets", args.assets, "--data", data],
        input=script, capture_output=True, text=True, timeout=timeout)


def answers(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.strip()]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def content_for(template, value):
    """The file a complete write of `counter` = value leaves, from a file written with 0."""
    return template.replace(b"int counter 0\n", b"int counter %d\n" % value)


def kill_trials(args):
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as data:
        settings = os.path.join(data, "settings.txt")
        first = run_game(args, data, "set counter int 0\nquit\n")
        if first.returncode != 0:
            fail("the game did not start: " + first.stderr[-500:])
        template = read(settings)
        if b"int counter 0\n" not in template:
            fail("unexpected settings file: %r" % template)

        # How long a whole writer run takes here: kills are spread over that time.
        count = 100  # a short script, handed over at once (it fits the pipe)
        started = time.monotonic()
        run_game(args, data, "".join("set counter int %d\n" % (i + 1) for i in range(count)))
        span = time.monotonic() - started

        written = count  # the highest value any writer was asked to store
        known = count    # the value found after the previous kill
        torn_tmp = 0
        mid_write = early = 0
        for trial in range(args.trials):
            script = "".join("set counter int %d\n" % (written + i + 1) for i in range(count))
            writer = subprocess.Popen(
                [args.exe, "--headless", "--assets", args.assets, "--data", data],
                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            delay = rng.uniform(0, span)
            try:
                writer.stdin.write(script.encode())
                writer.stdin.flush()
            except BrokenPipeError:
                pass
            time.sleep(delay)
            writer.kill()
            writer.wait()
            try:
                writer.stdin.close()
            except BrokenPipeError:
                pass
            written += count

            names = os.listdir(data)
            if any(".damaged-" in n for n in names):
                fail("trial %d: a settings file was set aside as damaged: %s" % (trial, names))
            torn_tmp += "settings.txt.tmp" in names
            content = read(settings)
            value = None
            for line in content.decode("utf-8", "replace").splitlines():
                if line.startswith("int counter "):
                    value = int(line.split()[2])
            if value is None or content != content_for(template, value):
                fail("trial %d: the file is no complete write: %r" % (trial, content))
            if not known <= value <= written:
                fail("trial %d: counter %d outside %d..%d" % (trial, value, known, written))
            early += value == known
            mid_write += known < value < written
            # Keep the kills among the writes as the machine's pace changes: a kill after the
            # last write shortens the time kills are spread over, one before the first lengthens it.
            if value == written:
                span *= 0.8
            elif value == known:
                span *= 1.25
            known = value

            check = run_game(args, data, "settings\nframes 2\nscene\n")
            got = answers(check.stdout)
            if check.returncode != 0 or len(got) != 2:
                fail("trial %d: the game did not start again: %s" % (trial, check.stderr[-500:]))
            if got[0]["settings"].get("counter") != value:
                fail("trial %d: the game read %s, the file holds %d" % (trial, got[0], value))
            if "settings:" in check.stderr:
                fail("trial %d: the store complained: %s" % (trial, check.stderr))
        print("kill: %d trials (kills spread over %.0f ms at the end): %d killed among the writes, %d before "
              "the first; %d left a stale temporary file; 0 torn files, the game started every time"
              % (args.trials, span * 1000, mid_write, early, torn_tmp))


def odd_files(args):
    makers = {
        "folder": lambda p: os.makedirs(os.path.join(p, "inside")),
        "FIFO": os.mkfifo,
        "link to an endless device": lambda p: os.symlink("/dev/zero", p),
    }
    for what, make in makers.items():
        with tempfile.TemporaryDirectory() as data:
            make(os.path.join(data, "settings.txt"))
            try:
                run = run_game(args, data, "frames 1\nscene\nlog\nsettings\n", timeout=30)
            except subprocess.TimeoutExpired:
                fail("%s: the game did not start within 30 s" % what)
            got = answers(run.stdout)
            if run.returncode != 0 or len(got) != 3:
                fail("%s: the game did not start: %s" % (what, run.stderr[-500:]))
            # The store is opened before the game starts, so its line is on standard error only.
            lines = [l for l in run.stderr.splitlines() if l.startswith("settings:")]
            if len(lines) != 1 or "damaged" not in lines[0]:
                fail("%s: expected one line setting the file aside, got %s" % (what, lines))
            if not os.path.isfile(os.path.join(data, "settings.txt")):
                fail("%s: no fresh settings file was written" % what)
    print("odd-files: the game started past a folder, a FIFO and an endless device")


def full_disk(args):
    if os.geteuid() != 0:
        print("skipped: mounting a tmpfs needs root")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as work:
        disk = os.path.join(work, "disk")
        os.mkdir(disk)
        mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,nr_inodes=64", "tmpfs", disk],
                               capture_output=True, text=True)
        if mount.returncode != 0:
            print("skipped: cannot mount a tmpfs here: " + mount.stderr.strip())
            sys.exit(SKIP)
        try:
            settings = os.path.join(disk, "settings.txt")
            first = run_game(args, disk, "set counter int 1\nquit\n")
            if first.returncode != 0:
                fail("the game did not start: " + first.stderr[-500:])
            old = read(settings)
            filler = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
            try:
                while True:
                    os.write(filler, b"\0" * 512)
            except OSError:
                pass
            os.close(filler)

            full = run_game(args, disk, "set counter int 2\nlog\nframes 30\nscene\nsettings\n")
            got = answers(full.stdout)
            if full.returncode != 0 or len(got) != 3:
                fail("the game did not play on with a full disk: %s" % full.stderr[-500:])
            store_lines = [l for l in got[0]["log"] if l.startswith("settings:")]
            if len(store_lines) != 1 or "No space left" not in store_lines[0]:
                fail("expected one log line about the full disk, got %s" % store_lines)
            if got[1].get("frame") != 30:
                fail("frames did not run: %s" % got[1])
            if got[2]["settings"].get("counter") != 2:
                fail("the change was lost in memory: %s" % got[2])
            if read(settings) != old:
                fail("the old file changed: %r" % read(settings))
            if "settings.txt.tmp" in os.listdir(disk):
                fail("a partial temporary file was left behind")

            again = run_game(args, disk, "settings\n")
            got = answers(again.stdout)
            if again.returncode != 0 or not got or got[0]["settings"].get("counter") != 1:
                fail("the game did not start again on the full disk: %s" % again.stderr[-500:])
            print("full-disk: one log line, old file kept, the game played on")
        finally:
            subprocess.run(["umount", disk])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["kill", "odd-files", "full-disk"])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--trials", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if args.mode == "kill":
        kill_trials(args)
    elif args.mode == "odd-files":
        odd_files(args)
    else:
        full_disk(args)


if __name__ == "__main__":
    main()
