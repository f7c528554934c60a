#!/usr/bin/env python3
"""One big file, quenbrook-cli against sed and sd: time, peak memory, and growth.

Usage: bench/stream_vs_peers.py [--cli build/cli/quenbrook-cli] [--megabytes 100] [--runs 5] [--only NAME]

Every case first checks that quenbrook-cli and the peer write byte-identical files,
then runs them alternately, each on a fresh copy of the input, and prints the medians,
their ratio and quenbrook-cli's peak resident memory as a multiple of the file.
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

PEAK = ("import resource,subprocess,sys,time;s=time.perf_counter();"
        "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,check=True);"
        "print(time.perf_counter()-s, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")


def timed(command, cwd):
    """Wall seconds and peak resident bytes of one run, measured in a child of its own."""
    out = subprocess.run([sys.executable, "-c", PEAK] + command, cwd=cwd, check=True, capture_output=True,
                         text=True, env=dict(os.environ, XDG_DATA_HOME=cwd))
    seconds, peak_kib = out.stdout.split()
    return float(seconds), int(peak_kib) * 1024


def write_lines(path, line_count, make_line):
    with open(path, "wb") as out:
        chunk = []
        for i in range(line_count):
            chunk.append(make_line(i))
            if len(chunk) == 20000:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def compare_case(name, work, source, task, peer, runs, cli):
    """Runs quenbrook-cli and peer (a command taking the file's path last) on copies of source."""
    size = os.path.getsize(source)
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w") as out:
        json.dump(task, out)
    ours_path, theirs_path = os.path.join(work, "ours.txt"), os.path.join(work, "theirs.txt")
    ours = [cli, "--task", task_path, ours_path]
    theirs = peer + [theirs_path]

    shutil.copyfile(source, ours_path)
    shutil.copyfile(source, theirs_path)
    subprocess.run(ours, cwd=work, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=work))
    subprocess.run(theirs, cwd=work, check=True, stdout=subprocess.DEVNULL)
    if subprocess.run(["cmp", "-s", ours_path, theirs_path]).returncode != 0:
        sys.exit(f"{name}: quenbrook-cli and {peer[0]} wrote different files")

    our_times, their_times, peaks = [], [], []
    for _ in range(runs):
        shutil.copyfile(source, ours_path)
        seconds, peak = timed(ours, work)
        our_times.append(seconds)
        peaks.append(peak)
        shutil.copyfile(source, theirs_path)
        their_times.append(timed(theirs, work)[0])
    ours_median, theirs_median = statistics.median(our_times), statistics.median(their_times)
    print(f"{name}\t{size / 2**20:.0f} MiB\tquenbrook-cli {ours_median:.3f} s\t{peer[0]} {theirs_median:.3f} s\t"
          f"ratio {ours_median / theirs_median:.2f}\tpeak {max(peaks) / size:.2f}x file", flush=True)


def growth_case(name, work, make_source, task, cli, runs):
    """The time of a run on 1x and 10x the input: a linear edit grows about tenfold."""
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w") as out:
        json.dump(task, out)
    medians = []
    for scale in (1, 10):
        source = os.path.join(work, f"source{scale}.txt")
        make_source(source, scale)
        target = os.path.join(work, "doc.txt")
        times = []
        for _ in range(runs):
            shutil.copyfile(source, target)
            times.append(timed([cli, "--task", task_path, target], work)[0])
        medians.append(statistics.median(times))
    print(f"{name}\t1x {medians[0]:.3f} s\t10x {medians[1]:.3f} s\tgrowth {medians[1] / medians[0]:.1f}x", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    mebibytes = options.megabytes * 2**20
    word_task = {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "Contoso", "NewWord1": "Fabrikam",
                 "MakeBackup": False}

    def every_line(i):
        return b"line %08d of the document with the word Contoso in it and more text\r\n" % i

    def one_in_fifty(i):
        word = b"Contoso" if i % 50 == 0 else b"Northwind"
        return b"line %08d of the document with the word %s in it and more text\r\n" % (i, word)

    def empty_every_third(i):
        return b"\n" if i % 3 == 2 else b"a line of text that stays in the document %08d\n" % i

    def no_range_end(path, scale):
        write_lines(path, 20000 * scale, lambda i: b"<b>start of a range that never ends %08d\n" % i)

    cases = {
        "word-every-line": lambda work, source: (
            write_lines(source, mebibytes // len(every_line(0)), every_line),
            compare_case("word-every-line", work, source, word_task, ["sed", "-i", "s/Contoso/Fabrikam/"],
                         options.runs, cli)),
        "word-one-line-in-50": lambda work, source: (
            write_lines(source, mebibytes // len(one_in_fifty(0)), one_in_fifty),
            compare_case("word-one-line-in-50", work, source, word_task, ["sed", "-i", "s/Contoso/Fabrikam/"],
                         options.runs, cli)),
        "remove-empty-lines": lambda work, source: (
            write_lines(source, 2000000 * options.megabytes // 100, empty_every_third),
            compare_case("remove-empty-lines", work, source,
                         {"TaskKind": "Replace", "ReplaceKind": "Line", "LineMode": "LineModeNone",
                          "RemoveEmptyLines": True, "MakeBackup": False},
                         ["sd", "(?m)^\n", ""], options.runs, cli)),
        "range-without-end": lambda work, source: growth_case(
            "range-without-end", work, no_range_end,
            {"TaskKind": "Replace", "ReplaceKind": "Text", "TextMode": "ReplaceRangeMode", "RangeFrom": "<b>",
             "RangeTo": "</b>", "NewText": "x", "MakeBackup": False}, cli, options.runs),
    }
    for name, case in cases.items():
        if options.only and options.only != name:
            continue
        with tempfile.TemporaryDirectory(prefix="quenbrook-bench-") as work:
            case(work, os.path.join(work, "source.txt"))


if __name__ == "__main__":
    main()
