#!/usr/bin/env python3
"""quenbrook-cli --find against rg --no-config --vimgrep with the same literal, on the same files.

Usage: bench/find_vs_rg.py [--cli build/cli/quenbrook-cli] [--files 20000] [--megabytes 100] [--runs 7]
                           [--tree DIR --word WORD] [--pin 0,1]

Writes a tree of small files (LF and CR LF, a match in some lines) and one big file, checks that
both programs print the same matches (sorted; a CR before a line's end, which rg keeps, taken off),
then times them alternately with their output thrown away, and prints the medians and their ratio.
--tree runs the same over a tree of real files instead (what either program skips as binary may differ).
--pin CPUS runs both under taskset -c CPUS, each with as many threads as CPUS names.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, XDG_DATA_HOME=cwd))
    return time.perf_counter() - start


def sorted_matches(command, cwd):
    out = subprocess.run(command, cwd=cwd, capture_output=True, env=dict(os.environ, XDG_DATA_HOME=cwd)).stdout
    return sorted(line.rstrip(b"\r") for line in out.split(b"\n") if line)


def write_tree(root, files, word):
    for i in range(files):
        folder = os.path.join(root, "d%03d" % (i // 500))
        os.makedirs(folder, exist_ok=True)
        lines = [b"line %d of file %d with %s in it\n" % (n, i, word if (n + i) % 7 == 0 else b"nothing")
                 for n in range(40)]
        if i % 2:
            lines = [line.replace(b"\n", b"\r\n") for line in lines]
        with open(os.path.join(folder, "f%05d.txt" % i), "wb") as out:
            out.write(b"".join(lines))


def write_big(path, mebibytes, word):
    line = b"a line of the big file, %s here and %s there, then more text\n"
    with open(path, "wb") as out:
        written, n = 0, 0
        while written < mebibytes * 2**20:
            chunk = b"".join(line % ((word, word) if (n + k) % 50 == 0 else (b"zzz", b"yyy")) for k in range(10000))
            out.write(chunk)
            written += len(chunk)
            n += 10000


def pinned(command, cpus):
    if not cpus:
        return command
    return ["taskset", "-c", cpus] + command


def compare(name, work, target, word, cli, runs, cpus="", check=True):
    task = os.path.join(work, "task.json")
    with open(task, "w") as out:
        json.dump({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": word}, out)
    scan = ["--type-filter", "3", "--no-ignore", "--hidden", "--folder", target] if os.path.isdir(target) else [target]
    jobs = str(len(cpus.split(","))) if cpus else ""
    ours = pinned([cli, "--task", task] + scan + ["--find"] + (["--jobs", jobs] if jobs else []), cpus)
    theirs = pinned(["rg", "--no-config", "-uu", "-F", "--vimgrep"] + (["-j", jobs] if jobs else []) + [word, target],
                    cpus)
    if check and sorted_matches(ours, work) != sorted_matches(theirs, work):
        sys.exit(f"{name}: quenbrook-cli and rg print different matches")
    our_times, their_times = [], []
    for _ in range(runs):
        our_times.append(timed(ours, work))
        their_times.append(timed(theirs, work))
    ours_median, theirs_median = statistics.median(our_times), statistics.median(their_times)
    print(f"{name}\tquenbrook-cli {ours_median:.3f} s\trg {theirs_median:.3f} s\t"
          f"ratio {ours_median / theirs_median:.2f}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--tree", default="")
    parser.add_argument("--word", default="Contoso")
    parser.add_argument("--pin", default="", help="CPUs for taskset -c, e.g. 0,1")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    with tempfile.TemporaryDirectory() as work:
        if options.tree:
            compare("tree", work, os.path.abspath(options.tree), options.word, cli, options.runs, options.pin, check=False)
            return
        word = options.word.encode()
        tree = os.path.join(work, "tree")
        write_tree(tree, options.files, word)
        compare(f"{options.files} files", work, tree, options.word, cli, options.runs, options.pin)
        big = os.path.join(work, "big.txt")
        write_big(big, options.megabytes, word)
        compare(f"one {options.megabytes} MiB file", work, big, options.word, cli, options.runs, options.pin)


if __name__ == "__main__":
    main()
