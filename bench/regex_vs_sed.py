#!/usr/bin/env python3
"""Times a capture-group replace by quenbrook-cli against sed -E -i (and ripgrep, when
installed) on a generated file, and a runaway pattern on a 5,000-character line.

Usage: bench/regex_vs_sed.py [--cli build/cli/quenbrook-cli] [--megabytes 100] [--runs 5]

The tools run in turn, each on a fresh copy of the file, and their outputs are compared
byte for byte before any time is taken. Prints median seconds and the ratios.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

PATTERN = r"(\w+)@(\w+)\.example"
REPLACEMENT = "$2 at $1"


def make_source(path, megabytes):
    words = ["alpha", "beta", "gamma", "delta", "omega", "kappa", "sigma", "theta"]
    target = megabytes * 1024 * 1024
    with open(path, "wb") as out:
        written = 0
        i = 0
        chunk = []
        while written < target:
            w = words[i % len(words)]
            v = words[(i * 7 + 3) % len(words)]
            if i % 3 == 0:
                line = f"{i} mail {w}{i}@{v}.example and text around it, plain words\n"
            else:
                line = f"{i} no address on this line, only {w} and {v} words here\n"
            data = line.encode()
            chunk.append(data)
            written += len(data)
            i += 1
            if len(chunk) == 10000:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def timed(command, cwd, shell=False):
    start = time.perf_counter()
    result = subprocess.run(command, cwd=cwd, shell=shell, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=dict(os.environ, XDG_DATA_HOME=cwd))
    return time.perf_counter() - start, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    work = tempfile.mkdtemp(prefix="quenbrook-regex-bench-")
    try:
        source = os.path.join(work, "source.txt")
        make_source(source, args.megabytes)
        size = os.path.getsize(source)
        with open(os.path.join(work, "task.json"), "w") as out:
            json.dump({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": PATTERN, "NewWord1": REPLACEMENT,
                       "RegularExpression": True, "MakeBackup": False}, out)

        tools = {
            "cli": [cli, "--task", "task.json", "doc.txt"],
            "sed": "LC_ALL=C.UTF-8 sed -E -i 's/([[:alnum:]_]+)@([[:alnum:]_]+)\\.example/\\2 at \\1/g' doc.txt",
        }
        if shutil.which("rg"):
            tools["rg"] = ("rg --no-config --passthru -N -r '$2 at $1' '" + PATTERN + "' doc.txt > doc.tmp"
                           " && mv doc.tmp doc.txt")
        target = os.path.join(work, "doc.txt")

        outputs = {}
        for name, command in tools.items():
            shutil.copyfile(source, target)
            _, code, err = timed(command, work, shell=isinstance(command, str))
            if code != 0:
                raise SystemExit(f"{name} failed: {err.decode(errors='replace')}")
            with open(target, "rb") as f:
                outputs[name] = f.read()
        for name, output in outputs.items():
            if output != outputs["cli"]:
                raise SystemExit(f"outputs differ: cli and {name}")
        print(f"outputs identical ({', '.join(outputs)}), {len(outputs['cli'])} bytes")

        times = {name: [] for name in tools}
        for _ in range(args.runs):
            for name, command in tools.items():
                shutil.copyfile(source, target)
                elapsed, _, _ = timed(command, work, shell=isinstance(command, str))
                times[name].append(elapsed)
        medians = {name: statistics.median(values) for name, values in times.items()}
        line = f"capture-group-replace\t{size / 2**20:.0f} MiB"
        for name, median in medians.items():
            line += f"\t{name} {median:.2f} s"
        for name in medians:
            if name != "cli":
                line += f"\tcli/{name} {medians['cli'] / medians[name]:.2f}"
        print(line)

        runaway = os.path.join(work, "runaway.txt")
        content = b"a" * 5000 + b"!\n"
        with open(runaway, "wb") as out:
            out.write(content)
        with open(os.path.join(work, "runaway.json"), "w") as out:
            json.dump({"TaskKind": "Replace", "OldWord1": "(a+)+$", "NewWord1": "b", "RegularExpression": True,
                       "MakeBackup": False}, out)
        elapsed, code, err = timed([cli, "--task", "runaway.json", "runaway.txt"], work)
        with open(runaway, "rb") as f:
            kept = f.read() == content
        print(f"runaway-pattern\t5000 chars\tcli {elapsed:.3f} s\texit {code}\tfile kept {kept}\t"
              f"{err.decode(errors='replace').splitlines()[0] if err else ''}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
