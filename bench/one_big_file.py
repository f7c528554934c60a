#!/usr/bin/env python3
"""One big file: quenbrook-cli with and without its run record against sed, sd and cp.

Usage: bench/one_big_file.py [--cli build/cli/quenbrook-cli] [--megabytes 100] [--runs 7]
                             [--pinned] [--only NAME] [--jobs N]

Each case first runs every side once on a fresh copy and stops unless they wrote
byte-identical files; then it runs the sides in turns (each round starting with the next
side), every run on a fresh copy, and prints the medians and the ratios. --pinned runs
every side under `taskset -c 0,1` and gives quenbrook-cli `--jobs 2`.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CONTOSO = {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "Contoso", "NewWord1": "Fabrikam",
           "MakeBackup": False}
# The same word after a space: a search for it stops at every space of the file.
SPACE_CONTOSO = dict(CONTOSO, OldWord1=" Contoso", NewWord1=" Fabrikam")
REMOVE_EMPTY = {"TaskKind": "Replace", "ReplaceKind": "Line", "LineMode": "LineModeNone", "RemoveEmptyLines": True,
                "MakeBackup": False}
CAPTURE = {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": r"(\w+)@(\w+)\.example",
           "NewWord1": "$2 at $1", "RegularExpression": True, "MakeBackup": False}


def write_lines(path, size, make_line, count_lines=False):
    """Lines up to size bytes, or size lines."""
    with open(path, "wb") as out:
        written, i, chunk = 0, 0, []
        while (i if count_lines else written) < size:
            line = make_line(i)
            chunk.append(line)
            written += len(line)
            i += 1
            if len(chunk) == 20000:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def one_in(n):
    def line(i):
        word = b"Contoso" if i % n == 0 else b"Northwind"
        return b"line %08d of the document with the word %s in it and more text\r\n" % (i, word)
    return line


def every_third_empty(i):
    return b"\n" if i % 3 == 2 else b"a line of text that stays in the document %08d\n" % i


def addresses(i):
    words = [b"alpha", b"beta", b"gamma", b"delta", b"omega", b"kappa", b"sigma", b"theta"]
    w, v = words[i % 8], words[(i * 7 + 3) % 8]
    if i % 3 == 0:
        return b"%d mail %s%d@%s.example and text around it, plain words\n" % (i, w, i, v)
    return b"%d no address on this line, only %s and %s words here\n" % (i, w, v)


SED_CAPTURE = ["sed", "-E", "-i", r"s/([[:alnum:]_]+)@([[:alnum:]_]+)\.example/\2 at \1/g"]
CASES = {
    # name: (line maker, task, peer command taking the file last, lines instead of bytes)
    "word-one-line-in-35": (one_in(35), CONTOSO, ["sed", "-i", "s/Contoso/Fabrikam/"], False),
    "space-word-one-line-in-35": (one_in(35), SPACE_CONTOSO, ["sed", "-i", "s/ Contoso/ Fabrikam/"], False),
    "word-every-line": (one_in(1), CONTOSO, ["sed", "-i", "s/Contoso/Fabrikam/"], False),
    # 2,000,000 lines at 100 MB.
    "remove-empty-lines": (every_third_empty, REMOVE_EMPTY, ["sd", "(?m)^\n", ""], True),
    "capture-group-regex": (addresses, CAPTURE, SED_CAPTURE, False),
}


def run_timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=cwd))
    return time.perf_counter() - start


def compare(name, work, source, task, peer, options):
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w") as out:
        json.dump(task, out)
    pin = ["taskset", "-c", "0,1"] if options.pinned else []
    jobs = ["--jobs", str(options.jobs or (2 if options.pinned else os.cpu_count()))]
    sides = {
        "quenbrook-cli": lambda path: pin + [options.cli] + jobs + ["--task", task_path, path],
        "--no-record": lambda path: pin + [options.cli] + jobs + ["--no-record", "--task", task_path, path],
        peer[0]: lambda path: pin + peer + [path],
        "cp": lambda path: pin + ["cp", source, path],
    }
    outputs = {}
    for side, command in sides.items():
        path = os.path.join(work, f"{side.strip('-')}.txt")
        shutil.copyfile(source, path)
        run_timed(command(path), work)
        outputs[side] = path
    for side, path in outputs.items():
        if side != "cp" and subprocess.run(["cmp", "-s", outputs["quenbrook-cli"], path]).returncode != 0:
            sys.exit(f"{name}: quenbrook-cli and {side} wrote different files")
    times = {side: [] for side in sides}
    order = list(sides)
    for round_ in range(options.runs):
        for side in order[round_ % len(order):] + order[:round_ % len(order)]:
            path = outputs[side]
            shutil.copyfile(source, path)
            times[side].append(run_timed(sides[side](path), work))
    medians = {side: statistics.median(values) for side, values in times.items()}
    ours, bare, theirs, cp = (medians[s] for s in ("quenbrook-cli", "--no-record", peer[0], "cp"))
    setting = "pinned to 2 cores" if options.pinned else f"{os.cpu_count()} cores"
    print(f"{name}\t{os.path.getsize(source) / 2**20:.0f} MiB\t{setting}\tquenbrook-cli {ours:.3f} s\t"
          f"--no-record {bare:.3f} s\t{peer[0]} {theirs:.3f} s\tcp {cp:.3f} s\t"
          f"ratio {ours / theirs:.2f} (no record {bare / theirs:.2f})\tto cp {ours / cp:.2f} (no record {bare / cp:.2f})",
          flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--pinned", action="store_true")
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    options.cli = os.path.abspath(options.cli)
    for name, (make_line, task, peer, by_lines) in CASES.items():
        if options.only and options.only != name:
            continue
        if not shutil.which(peer[0]):
            print(f"{name}\tskipped: {peer[0]} is not installed", flush=True)
            continue
        with tempfile.TemporaryDirectory(prefix="quenbrook-bench-") as work:
            source = os.path.join(work, "source.txt")
            size = options.megabytes * 20000 if by_lines else options.megabytes * 2**20
            write_lines(source, size, make_line, by_lines)
            compare(name, work, source, task, peer, options)


if __name__ == "__main__":
    main()
