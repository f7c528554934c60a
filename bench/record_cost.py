#!/usr/bin/env python3
"""What the run record costs: quenbrook-cli with its record against the same run with --no-record.

Usage: bench/record_cost.py [--cli build/cli/quenbrook-cli] [--runs 7] [--megabytes 100] [--files 20000]
                            [--only big|many] [--backups yes no] [--pinned]

Two cases: one big file with the word on one line in 35, and many small files. Each runs
with backups (a dated backup folder, as by default) and without. Before any timing, both
sides run once on fresh copies: their outputs must be byte-identical and equal what
sed writes, the recorded side must have left a record and the other none, and an undo of
that record (when it has backups) must give back the original bytes. Then the sides run
in turns, each on a fresh copy, and the medians and their ratio are printed.

With --pinned every run is pinned to two cores (taskset -c 0,1).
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

WORD, NEW_WORD = "Contoso", "Fabrikam"
SMALL_WORD, SMALL_NEW_WORD = "cat", "dog"


def write_big(path, megabytes):
    """CR LF lines of about 80 bytes; one in 35 names the word."""
    line = b"The quick brown fox jumps over the lazy dog, line %08d of the big file.\r\n"
    hit = b"The quick brown fox jumps over Contoso's lazy dog, line %08d of the file.\r\n"
    target = megabytes << 20
    with open(path, "wb") as out:
        written, i, chunk = 0, 0, []
        while written < target:
            text = (hit if i % 35 == 0 else line) % i
            chunk.append(text)
            written += len(text)
            i += 1
            if len(chunk) == 20000:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def write_many(folder, count):
    """Small .html files in folders of 500; most name the word, some do not."""
    for i in range(count):
        sub = os.path.join(folder, f"d{i // 500}")
        os.makedirs(sub, exist_ok=True)
        newline = b"\r\n" if i % 3 == 0 else b"\n"
        lines = [b"<p>page %d of the site</p>" % i,
                 b"<p>the cat sat on the mat with another cat</p>" if i % 4 else b"<p>no animal here</p>",
                 b"<p>closing line %d</p>" % i]
        with open(os.path.join(sub, f"page{i}.html"), "wb") as out:
            out.write(newline.join(lines) + newline)


def snapshot(path):
    """Every file's bytes under path (or the file itself), by relative name."""
    if os.path.isfile(path):
        with open(path, "rb") as source:
            return {"": source.read()}
    files = {}
    for root, _, names in os.walk(path):
        for name in names:
            full = os.path.join(root, name)
            with open(full, "rb") as source:
                files[os.path.relpath(full, path)] = source.read()
    return files


class Case:
    def __init__(self, name, work, source, word, new_word, backups, pinned, cli):
        self.name, self.work, self.source, self.backups = name, work, source, backups
        self.target = os.path.join(work, "target")
        self.data = os.path.join(work, "data")  # XDG_DATA_HOME: records and backups go here
        self.backup_folder = os.path.join(work, "backups")
        task = os.path.join(work, f"task-{name}.json")
        with open(task, "w") as out:
            json.dump({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": word, "NewWord1": new_word,
                       "MakeBackup": backups, "BackupFolder": self.backup_folder}, out)
        pin = ["taskset", "-c", "0,1"] if pinned else []
        where = ["--folder", self.target] if os.path.isdir(source) else [self.target]
        self.record = pin + [cli, "--task", task] + where
        self.no_record = pin + [cli, "--no-record", "--task", task] + where
        self.sed = ["sh", "-c", f"find '{self.target}' -type f -print0 | xargs -0 sed -i 's/\\b{word}\\b/{new_word}/g'"]
        self.undo = [cli, "--undo", "last"]

    def fresh(self):
        for folder in (self.target, self.data, self.backup_folder):
            if os.path.isdir(folder):
                shutil.rmtree(folder)
            elif os.path.exists(folder):
                os.remove(folder)
        os.makedirs(self.data)
        subprocess.run(["cp", "-r", self.source, self.target], check=True)

    def run(self, command, check=True):
        start = time.perf_counter()
        done = subprocess.run(command, cwd=self.work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              env=dict(os.environ, XDG_DATA_HOME=self.data, LC_ALL="C"))
        if check and done.returncode != 0:
            sys.exit(f"{self.name}: {command[-3:]} failed: {done.stderr.decode(errors='replace')}")
        return time.perf_counter() - start

    def records(self):
        return [name for root, _, names in os.walk(self.data) for name in names if name.endswith(".json")]

    def check(self):
        original = snapshot(self.source)
        self.fresh()
        self.run(self.sed)
        expected = snapshot(self.target)
        if expected == original:
            sys.exit(f"{self.name}: sed changed nothing")
        self.fresh()
        self.run(self.no_record)
        if snapshot(self.target) != expected:
            sys.exit(f"{self.name}: the run without a record wrote other bytes than sed")
        if self.records():
            sys.exit(f"{self.name}: --no-record left a record")
        self.fresh()
        self.run(self.record)
        if snapshot(self.target) != expected:
            sys.exit(f"{self.name}: the run with a record wrote other bytes than sed")
        if len(self.records()) != 1:
            sys.exit(f"{self.name}: the run left no record")
        if self.backups:
            self.run(self.undo)
            if snapshot(self.target) != original:
                sys.exit(f"{self.name}: undo of the record did not give back the originals")

    def time(self, runs):
        sides = {"record": self.record, "no record": self.no_record}
        times = {name: [] for name in sides}
        for round_ in range(runs):
            order = list(sides) if round_ % 2 == 0 else list(reversed(sides))
            for name in order:
                self.fresh()
                times[name].append(self.run(sides[name]))
        return {name: statistics.median(values) for name, values in times.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--only", choices=["big", "many"])
    parser.add_argument("--backups", nargs="+", choices=["yes", "no"], default=["yes", "no"])
    parser.add_argument("--pinned", action="store_true", help="pin every run to cores 0 and 1")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    with tempfile.TemporaryDirectory(prefix="quenbrook-record-") as work:
        sources = {}
        if options.only in (None, "big"):
            sources["big"] = os.path.join(work, "big.txt")
            write_big(sources["big"], options.megabytes)
        if options.only in (None, "many"):
            sources["many"] = os.path.join(work, "many")
            write_many(sources["many"], options.files)
        where = "pinned to cores 0,1" if options.pinned else f"{os.cpu_count()} cores"
        print(f"medians of {options.runs} alternating runs on fresh copies, {where}, outputs checked first")
        for kind, source in sources.items():
            words = (WORD, NEW_WORD) if kind == "big" else (SMALL_WORD, SMALL_NEW_WORD)
            label = f"{options.megabytes} MiB, word on one line in 35" if kind == "big" else f"{options.files} small files"
            for backups in options.backups:
                case = Case(kind, work, source, *words, backups == "yes", options.pinned, cli)
                case.check()
                medians = case.time(options.runs)
                print(f"  {label}, backups {backups}:\trecord {medians['record']:.3f} s\t"
                      f"no record {medians['no record']:.3f} s\tratio {medians['record'] / medians['no record']:.2f}",
                      flush=True)


if __name__ == "__main__":
    main()
