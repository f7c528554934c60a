#!/usr/bin/env python3
"""Times quenbrook-cli's Keep-format save against the classic plain save.

Usage: bench/keep_vs_plain.py [--cli build/cli/quenbrook-cli] [--megabytes 100] [--runs 5]

Replaces one word on every third line of a CR LF file, once per save form per
round, alternating, each run on a fresh copy; prints the median seconds of
each form and their ratio. The Keep form copies untouched lines as they were
read, so it should cost no more than the plain form, which encodes every line.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "source.txt")
        with open(source, "wb") as out:
            size, i = 0, 0
            while size < args.megabytes * 1_000_000:
                line = (b"line %d Contoso works here\r\n" if i % 3 == 0 else b"line %d nothing to see\r\n") % i
                out.write(line)
                size += len(line)
                i += 1
        times = {True: [], False: []}
        for _ in range(args.runs):
            for keep in (True, False):
                target = os.path.join(work, "doc.txt")
                shutil.copyfile(source, target)
                task = os.path.join(work, "task.json")
                with open(task, "w") as t:
                    json.dump({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "Contoso",
                               "NewWord1": "Fabrikam", "MakeBackup": False, "KeepFormat": keep}, t)
                start = time.perf_counter()
                subprocess.run([cli, "--task", task, target], check=True, stdout=subprocess.DEVNULL,
                               env=dict(os.environ, XDG_DATA_HOME=work))
                times[keep].append(time.perf_counter() - start)
        keep, plain = statistics.median(times[True]), statistics.median(times[False])
        print(f"keep-format {keep:.3f} s  plain {plain:.3f} s  ratio {keep / plain:.2f}  "
              f"({args.megabytes} MB, median of {args.runs})")


if __name__ == "__main__":
    main()
