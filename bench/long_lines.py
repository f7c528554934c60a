#!/usr/bin/env python3
"""Long lines against short ones: a run must be linear in the length of a line.

Usage: bench/long_lines.py [--cli build/cli/quenbrook-cli] [--megabytes 50] [--runs 5] [--huge]

For a literal find that is absent, present once, and present on every 100th byte, it
times quenbrook-cli over one line of the given size and over the same bytes in lines of
100 bytes, alternately on fresh copies, after checking that both write what perl writes,
and prints the medians, their ratio (long over short) and the peak resident memory as a
multiple of the file. With --huge it also runs a 1 GiB line, a 5 GiB file and 100,000,000
short lines once each, for their memory; those want about 20 GiB of disk.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stream_vs_peers import timed  # noqa: E402

FIND, NEW = b"Contoso", b"Fabrikam"


def write_file(path, size, shape, finds, line_bytes=100):
    """size bytes of filler in one line ("long") or lines of line_bytes ("short"), with the find
    text nowhere, once in the middle, or once in every 100 bytes."""
    unit = bytearray(b"x" * line_bytes)
    if finds == "every-100":
        unit[40:40 + len(FIND)] = FIND
    if shape == "short":
        unit[-1:] = b"\n"
    unit = bytes(unit)
    block = unit * (1 << 14)
    with open(path, "wb") as out:
        written = 0
        while written + len(block) <= size:
            out.write(block)
            written += len(block)
        rest = (size - written) // len(unit)
        out.write(unit * rest)
        if finds == "once":
            out.seek(written // 2)
            out.write(FIND)
        out.seek(0, os.SEEK_END)
        out.write(b"\n")


def task_for(kind):
    if kind == "word":
        return {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": FIND.decode(), "NewWord1": NEW.decode(),
                "MakeBackup": False}
    return {"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": FIND.decode(), "NewText": NEW.decode(),
            "EveryOccurrence": True, "MakeBackup": False}


def run_once(cli, work, source, task_path):
    target = os.path.join(work, "file.txt")
    shutil.copyfile(source, target)
    return timed([cli, "--task", task_path, target], work)


def check_against_perl(cli, work, source, task_path):
    ours, theirs = os.path.join(work, "file.txt"), os.path.join(work, "perl.txt")
    shutil.copyfile(source, ours)
    shutil.copyfile(source, theirs)
    subprocess.run([cli, "--task", task_path, ours], cwd=work, check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, XDG_DATA_HOME=work))
    subprocess.run(["perl", "-pi", "-e", f"s/{FIND.decode()}/{NEW.decode()}/g", theirs], check=True)
    if subprocess.run(["cmp", "-s", ours, theirs]).returncode != 0:
        sys.exit(f"{source}: quenbrook-cli and perl wrote different files")


def pair(cli, work, size, kind, finds, runs):
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w") as out:
        json.dump(task_for(kind), out)
    sources = {}
    for shape in ("long", "short"):
        sources[shape] = os.path.join(work, f"{shape}.src")
        write_file(sources[shape], size, shape, finds)
        check_against_perl(cli, work, sources[shape], task_path)
    times, peaks = {"long": [], "short": []}, {"long": 0, "short": 0}
    for _ in range(runs):
        for shape in ("long", "short"):
            seconds, peak = run_once(cli, work, sources[shape], task_path)
            times[shape].append(seconds)
            peaks[shape] = max(peaks[shape], peak)
    long_time, short_time = statistics.median(times["long"]), statistics.median(times["short"])
    file_size = os.path.getsize(sources["long"])
    print(f"| {kind} | {finds} | {long_time:.3f} s | {short_time:.3f} s | {long_time / short_time:.2f} | "
          f"{peaks['long'] / file_size:.2f}x | {peaks['short'] / file_size:.2f}x |", flush=True)


def huge(cli, work):
    print("\n| huge case | time | peak memory |\n|---|---|---|")
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w") as out:
        json.dump(task_for("word"), out)
    for name, size, shape, finds, line in (("1 GiB line, find once", 1 << 30, "long", "once", 100),
                                           ("1 GiB line, find every 100th byte", 1 << 30, "long", "every-100", 100),
                                           ("5 GiB file, find every 100th byte", 5 << 30, "short", "every-100", 100),
                                           ("100,000,000 lines of 10 bytes, find once", 10 ** 9, "short", "once", 10)):
        source = os.path.join(work, "huge.src")
        write_file(source, size, shape, finds, line)
        seconds, peak = run_once(cli, work, source, task_path)
        print(f"| {name} | {seconds:.1f} s | {peak / os.path.getsize(source):.2f}x |", flush=True)
        os.remove(source)
        os.remove(os.path.join(work, "file.txt"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=50)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--huge", action="store_true")
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    with tempfile.TemporaryDirectory(dir=os.environ.get("BENCH_DIR")) as work:
        print("| find | where | one long line | short lines | long / short | memory, long | memory, short |")
        print("|---|---|---|---|---|---|---|")
        for kind in ("word", "text"):
            for finds in ("absent", "once", "every-100"):
                pair(cli, work, args.megabytes << 20, kind, finds, args.runs)
        if args.huge:
            huge(cli, work)


if __name__ == "__main__":
    main()
