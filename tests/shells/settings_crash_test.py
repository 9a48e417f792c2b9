#!/usr/bin/env python3
"""The settings file survives the worst a machine does to a writing game.

kill:      the headless game writes a settings key again and again (every `set` flushes) and is
           killed with SIGKILL at a random moment, TRIALS times. After every kill the file must
           hold exactly the content of one complete write (the old or the new one, never a mix
           or a torn file), nothing may have been set aside as damaged, and the game must start
           again and read that value.
odd-files: a folder, a FIFO and a link to an endless device where the settings file should be,
           and a damaged file in a folder whose path is near the system's limit: the game starts
           at once every time, with one log line, from the defaults.
odd-folders: data folders that deny the game a permission (no search, no writing, no listing),
           as an unprivileged user: the game starts at once, with at most one log line, and reads
           and keeps what the folder lets it. Where no unprivileged user can run the game (root
           without one), it is skipped (status 77).
two-writers: two games write the one settings file as fast as they can for a few seconds while a
           third reads it and starts again and again: every read finds one complete write, no
           writer meets a failure, and the last write stays.
full-disk: the settings live on a small tmpfs that is then filled up. A write fails with one
           log line, the old file stays as it was, and the game plays on. Needs to mount a
           tmpfs (root, outside a restricted container); otherwise it is skipped (status 77).

usage: settings_crash_test.py kill|odd-files|odd-folders|two-writers|full-disk --exe GUMDROP --assets DIR
       [--trials N] [--seed S] [--seconds S]
"""

import argparse
import json
import os
import pwd
import random
import subprocess
import sys
import tempfile
import time

SKIP = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_game(args, data, script, timeout=60, user=()):
    return subprocess.run(
        list(user) + [args.exe, "--headless", "--assets", args.assets, "--data", data],
        input=script, capture_output=True, text=True, timeout=timeout)


def is_temporary(name):
    """A temporary file of the store: settings.txt.<writer's own part>.tmp."""
    return name.startswith("settings.txt.") and name.endswith(".tmp")


def answers(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.strip()]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def complete_counter(content, template):
    """The counter of a settings file that is one complete write of the template, else None."""
    value = None
    for line in content.decode("utf-8", "replace").splitlines():
        if line.startswith("int counter "):
            value = int(line.split()[2])
    return value if value is not None and content == content_for(template, value) else None


def content_for(template, value):
    """The file a complete write of `counter` = value leaves, from a file written with 0."""
    return template.replace(b"int counter 0\n", b"int counter %d\n" % value)


def counter_template(args, data):
    """The settings file the game writes in DATA with counter 0: the model of every complete write."""
    first = run_game(args, data, "set counter int 0\nquit\n")
    if first.returncode != 0:
        fail("the game did not start: " + first.stderr[-500:])
    template = read(os.path.join(data, "settings.txt"))
    if b"int counter 0\n" not in template:
        fail("unexpected settings file: %r" % template)
    return template


def kill_trials(args):
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as data:
        settings = os.path.join(data, "settings.txt")
        template = counter_template(args, data)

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
            torn_tmp += any(is_temporary(n) for n in names)
            content = read(settings)
            value = complete_counter(content, template)
            if value is None:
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


def long_folder(base, length):
    """A folder under `base` whose path is `length` characters long, made of names of 200 or less."""
    path = base
    while len(path) < length:
        path = os.path.join(path, "d" * min(200, length - len(path) - 1))
    os.makedirs(path)
    return path


def odd_files(args):
    damaged = lambda p: open(p, "w").write("int flavor 5\nbool mute_music maybe\n")
    makers = {
        "folder": lambda p: os.makedirs(os.path.join(p, "inside")),
        "FIFO": os.mkfifo,
        "link to an endless device": lambda p: os.symlink("/dev/zero", p),
        # Every name beside the file is longer than the system takes as a whole path.
        "damaged file in a folder of a 4,076-character path": damaged,
    }
    for what, make in makers.items():
        with tempfile.TemporaryDirectory() as base:
            data = long_folder(base, 4076) if "4,076" in what else base
            make(os.path.join(data, "settings.txt"))
            try:
                run = run_game(args, data, "frames 1\nscene\nlog\nsettings\nset flavor int 3\n", timeout=30)
            except subprocess.TimeoutExpired:
                fail("%s: the game did not start within 30 s" % what)
            got = answers(run.stdout)
            if run.returncode != 0 or len(got) != 3:
                fail("%s: the game did not start: %s" % (what, run.stderr[-500:]))
            # The store is opened before the game starts, so its line is on standard error only.
            lines = [l for l in run.stderr.splitlines() if l.startswith("settings:")]
            if len(lines) != 1 or "damaged" not in lines[0]:
                fail("%s: expected one line setting the file aside, got %s" % (what, lines))
            # Names looked up in the folder: beside a long path, whole paths are too long.
            folder = os.open(data, os.O_RDONLY | os.O_DIRECTORY)
            try:
                names = os.listdir(folder)
                with open(os.open("settings.txt", os.O_RDONLY, dir_fd=folder), "rb") as f:
                    fresh = f.read()
            finally:
                os.close(folder)
            if "settings.txt.damaged-1" not in names:
                fail("%s: the file was not set aside: %s" % (what, names))
            if b"int flavor 3\n" not in fresh:
                fail("%s: no fresh settings file was written: %r" % (what, fresh))
    print("odd-files: the game started past a folder, a FIFO, an endless device and a long path")


def unprivileged_user(args):
    """The command prefix that runs the game as a user without privileges, or None."""
    if os.geteuid() != 0:
        return []
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None
    for prefix in (["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"],
                   ["runuser", "-u", "nobody", "--"]):
        try:
            probe = subprocess.run(prefix + ["test", "-x", args.exe], capture_output=True, timeout=30)
            assets = subprocess.run(prefix + ["test", "-r", os.path.join(args.assets, "Graphics.plist")],
                                    capture_output=True, timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            continue
        if probe.returncode == 0 and assets.returncode == 0:
            return prefix
    return None


def odd_folders(args):
    user = unprivileged_user(args)
    if user is None:
        print("skipped: no unprivileged user can run the game here (root ignores folder modes)")
        sys.exit(SKIP)
    good = b"# gumdrop settings\nint counter 5\n"
    cases = [
        # what, folder mode, file content, the counter the game reads, whether a write lands
        ("no search permission (444)", 0o444, good, None, False),
        ("no writing, a damaged file (555)", 0o555, b"int counter maybe\n", None, False),
        ("no listing (311)", 0o311, good, 5, True),
    ]
    for what, mode, content, expected, writable in cases:
        with tempfile.TemporaryDirectory() as base:
            os.chmod(base, 0o755)
            data = os.path.join(base, "data")
            os.mkdir(data)
            with open(os.path.join(data, "settings.txt"), "wb") as f:
                f.write(content)
            if os.geteuid() == 0:
                nobody = pwd.getpwnam("nobody")
                for p in (data, os.path.join(data, "settings.txt")):
                    os.chown(p, nobody.pw_uid, nobody.pw_gid)
            os.chmod(data, mode)
            try:
                try:
                    run = run_game(args, data, "settings\nset counter int 7\nframes 30\nscene\nsettings\n",
                                   timeout=30, user=user)
                except subprocess.TimeoutExpired:
                    fail("%s: the game did not start within 30 s" % what)
                got = answers(run.stdout)
                if run.returncode != 0 or len(got) != 3 or got[1].get("frame") != 30:
                    fail("%s: the game did not play: %s %s" % (what, run.stdout[-300:], run.stderr[-500:]))
                if got[0]["settings"].get("counter") != expected:
                    fail("%s: read %s, expected counter %s" % (what, got[0], expected))
                if got[2]["settings"].get("counter") != 7:
                    fail("%s: the change was lost in memory: %s" % (what, got[2]))
                lines = [l for l in run.stderr.splitlines() if l.startswith("settings:")]
                if len(lines) != (0 if writable else 1):
                    fail("%s: expected %d settings lines, got %s" % (what, 0 if writable else 1, lines))
            finally:
                os.chmod(data, 0o755)
            kept = read(os.path.join(data, "settings.txt"))
            if writable != (b"int counter 7\n" in kept):
                fail("%s: the folder holds %r" % (what, kept))
            if not writable and kept != content:
                fail("%s: the file changed: %r" % (what, kept))
    print("odd-folders: as %s, the game started in folders without search, writing or listing"
          % ("an unprivileged user" if user else "this user"))


def two_writers(args):
    with tempfile.TemporaryDirectory() as data:
        settings = os.path.join(data, "settings.txt")
        template = counter_template(args, data)
        # Writer w stores w, w + 2, w + 4, ...: every value names its writer.
        lines = 200000
        writers, logs = [], []
        for w in (1, 2):
            script = os.path.join(data, "writer%d.gd" % w)
            with open(script, "w") as f:
                f.write("".join("set counter int %d\n" % (w + 2 * i) for i in range(lines)))
            log = tempfile.TemporaryFile()
            logs.append(log)
            writers.append(subprocess.Popen(
                [args.exe, "--headless", "--assets", args.assets, "--data", data, "--script", script],
                stdout=subprocess.DEVNULL, stderr=log))
        reads = starts = 0
        deadline = time.monotonic() + args.seconds
        try:
            while time.monotonic() < deadline and any(w.poll() is None for w in writers):
                content = read(settings)
                value = complete_counter(content, template)
                if value is None:
                    fail("read %d found no complete write: %r" % (reads, content))
                reads += 1
                if reads % 20 == 0:
                    check = run_game(args, data, "settings\n")
                    got = answers(check.stdout)
                    if check.returncode != 0 or len(got) != 1 or "settings:" in check.stderr:
                        fail("start %d: %s %s" % (starts, check.stdout[-300:], check.stderr[-500:]))
                    if not isinstance(got[0]["settings"].get("counter"), int):
                        fail("start %d read no counter: %s" % (starts, got[0]))
                    starts += 1
        finally:
            for w in writers:
                w.terminate()
                w.wait()
        for n, log in enumerate(logs):
            log.seek(0)
            complaints = [l for l in log.read().decode("utf-8", "replace").splitlines() if l.startswith("settings:")]
            if complaints:
                fail("writer %d met %d failures, first: %s" % (n + 1, len(complaints), complaints[0]))
        # The last complete write stays: a write after both writers stopped is what a start reads.
        last = run_game(args, data, "set counter int -1\n")
        again = answers(run_game(args, data, "settings\n").stdout)
        if last.returncode != 0 or again[0]["settings"].get("counter") != -1:
            fail("the last write did not stay: %s" % again)
        print("two-writers: %.0f s, %d reads and %d starts, every one found a complete write"
              % (args.seconds, reads, starts))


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
            if any(is_temporary(n) for n in os.listdir(disk)):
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
    parser.add_argument("mode", choices=["kill", "odd-files", "odd-folders", "two-writers", "full-disk"])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--trials", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=3)
    args = parser.parse_args()
    if args.mode == "kill":
        kill_trials(args)
    elif args.mode == "odd-files":
        odd_files(args)
    elif args.mode == "odd-folders":
        odd_folders(args)
    elif args.mode == "two-writers":
        two_writers(args)
    else:
        full_disk(args)


if __name__ == "__main__":
    main()
