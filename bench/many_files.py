#!/usr/bin/env python3
"""Times a word replaced in many small files: quenbrook-cli against sed driven by find and xargs.

Usage: bench/many_files.py [--cli build/cli/quenbrook-cli] [--files 20000 5000] [--runs 7] [--batch 200]
                           [--sequential-too] [--at-rest] [--bare build/bench/bare_replace] [--backups]
                           [--pin 0,1]

For each tree size it first checks that every side leaves byte-identical trees
(quenbrook-cli's Keep-format output must equal sed's), then times the sides in
turns, each run on a freshly copied tree, and prints the medians and the ratios
of quenbrook-cli to each sed side.

A fresh copy's bytes are still waiting to be written when the run starts, so
replacing a file frees no disk blocks. With --at-rest every copy is written out
(sync) before its run, as a user's files are: then each replaced file's blocks
are freed, which on a mount with discard waits on the disk.

With --bare the yardstick bench/bare_replace.cpp runs too, on as many threads as
quenbrook-cli: once doing no more than a safe replace must, and once with the
per-file steps quenbrook-cli's guarantees add (see its header), and once rewriting each file
where it lies, which is not safe but is the least any tool that changes a file does.

With --backups every side keeps the originals it replaces, as quenbrook-cli does by
default: quenbrook-cli in a dated backup folder, sed beside each file (sed -i.bak, which
backs up every file it is given, changed or not). The edited trees, .bak files aside, must
be identical.

The parallel sed side is the one a user would type on the machine, one sed per core:
find TREE -type f -print0 | xargs -0 -P$(nproc) -n 200 sed -i. With --pin CPUS every side
runs under taskset -c CPUS, quenbrook-cli with --jobs and xargs with -P the number of CPUS.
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

WORD, NEW_WORD = "cat", "dog"


def write_tree(folder, count):
    """count small .html files in folders of 500; most name the word, some do not,
    some end lines with CR LF and some lack a final line break."""
    for i in range(count):
        sub = os.path.join(folder, f"d{i // 500}")
        os.makedirs(sub, exist_ok=True)
        newline = b"\r\n" if i % 3 == 0 else b"\n"
        lines = [b"<p>page %d of the site</p>" % i,
                 b"<p>the cat sat on the mat with another cat</p>" if i % 4 else b"<p>no animal here</p>",
                 b"<p>concatenated words stay as sed leaves them: cat%d</p>" % i,
                 b"<p>closing line</p>"]
        body = newline.join(lines) + (newline if i % 5 else b"")
        with open(os.path.join(sub, f"page{i}.html"), "wb") as out:
            out.write(body)


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith(".bak"):
                continue  # sed's backups
            path = os.path.join(root, name)
            with open(path, "rb") as source:
                files[os.path.relpath(path, folder)] = source.read()
    return files


def sides(cli, work, batch, sequential, bare, backups, pin, other_cli):
    task = os.path.join(work, "task.json")
    with open(task, "w") as out:
        json.dump({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": WORD, "NewWord1": NEW_WORD,
                   "MakeBackup": backups, "BackupFolder": backup_folder(work)}, out)
    sed = f"sed -i{'.bak' if backups else ''} 's/{WORD}/{NEW_WORD}/g'"
    jobs = str(len(pin.split(",")) if pin else os.cpu_count() or 1)
    pinned = (lambda command: ["taskset", "-c", pin] + command) if pin else (lambda command: command)
    cli_jobs = ["--jobs", jobs] if pin else []
    extra = {}
    if other_cli:
        extra["quenbrook-cli, other build"] = lambda tree: [other_cli, *cli_jobs, "--task", task, "--folder", tree]
    if sequential:
        extra["quenbrook-cli --jobs 1"] = lambda tree: [cli, "--jobs", "1", "--task", task, "--folder", tree]
    if bare and not backups:
        feed = lambda tree, *options: ["sh", "-c", f"find '{tree}' -type f | '{bare}' {WORD} {NEW_WORD} --jobs {jobs} "
                                       + " ".join(options)]
        extra["bare replace"] = lambda tree: feed(tree)
        extra["bare replace, checks"] = lambda tree: feed(tree, "--checks")
        extra["bare rewrite in place (unsafe)"] = lambda tree: feed(tree, "--in-place")
    commands = {
        "quenbrook-cli": lambda tree: [cli, *cli_jobs, "--task", task, "--folder", tree],
        **extra,
        "xargs sed -i": lambda tree: ["sh", "-c", f"find '{tree}' -type f -print0 | xargs -0 {sed}"],
        f"xargs -P{jobs} -n {batch} sed -i":
            lambda tree: ["sh", "-c", f"find '{tree}' -type f -print0 | xargs -0 -P{jobs} -n {batch} {sed}"],
    }
    return {name: (lambda command: lambda tree: pinned(command(tree)))(command) for name, command in commands.items()}


def run(command, work):
    start = time.perf_counter()
    subprocess.run(command, cwd=work, check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, XDG_DATA_HOME=work, LC_ALL="C"))
    return time.perf_counter() - start


def backup_folder(work):
    return os.path.join(work, "backups")


def fresh_copy(source, tree, at_rest):
    shutil.rmtree(backup_folder(os.path.dirname(tree)), ignore_errors=True)
    if os.path.exists(tree):
        shutil.rmtree(tree)
    shutil.copytree(source, tree)
    if at_rest:
        os.sync()


def compare(count, cli, runs, batch, sequential, at_rest, bare, backups, pin, other_cli):
    with tempfile.TemporaryDirectory(prefix="quenbrook-many-") as work:
        source = os.path.join(work, "source")
        tree = os.path.join(work, "tree")
        write_tree(source, count)
        commands = sides(cli, work, batch, sequential, bare, backups, pin, other_cli)

        results, kept = {}, {}
        for name, command in commands.items():
            fresh_copy(source, tree, at_rest)
            run(command(tree), work)
            results[name] = snapshot(tree)
            if backups and name.startswith("quenbrook-cli"):
                kept[name] = sorted(snapshot(backup_folder(work)).values())
        original = snapshot(source)
        reference = results["xargs sed -i"]
        if reference == original:
            sys.exit("sed changed nothing: the tree does not name the word")
        changed = sorted(original[path] for path in original if reference[path] != original[path])
        for name, backed_up in kept.items():
            if backed_up != changed:
                sys.exit(f"{name}'s backups are not the originals of the files it changed")
        for name, result in results.items():
            if result != reference:
                differing = sorted(path for path in reference if result.get(path) != reference[path])
                sys.exit(f"{name} leaves a different tree than sed, e.g. {differing[:3]}")

        load_before = os.getloadavg()[0]
        times = {name: [] for name in commands}
        names = list(commands)
        for round_ in range(runs):
            # Each round starts with another side, so no side always follows the same one.
            for name in names[round_ % len(names):] + names[:round_ % len(names)]:
                fresh_copy(source, tree, at_rest)
                times[name].append(run(commands[name](tree), work))

        medians = {name: statistics.median(values) for name, values in times.items()}
        cli_time = medians["quenbrook-cli"]
        state = (("files at rest" if at_rest else "fresh copies") + (", with backups" if backups else "")
                 + (f", pinned to CPUs {pin}" if pin else f", {os.cpu_count()} CPUs"))
        print(f"{count} files ({state}), identical results; medians of {runs} alternating runs"
              f" (load average {load_before:.1f} before, {os.getloadavg()[0]:.1f} after):")
        for name, median in medians.items():
            print(f"  {name:<22} {median:7.3f} s   per file {median / count * 1e6:6.1f} us"
                  + ("" if name.startswith("quenbrook-cli") else f"   quenbrook-cli / this {cli_time / median:.2f}"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--files", type=int, nargs="+", default=[20000, 5000])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--batch", type=int, default=200, help="files per sed of the parallel sed side")
    parser.add_argument("--sequential-too", action="store_true", help="also time quenbrook-cli --jobs 1")
    parser.add_argument("--at-rest", action="store_true", help="write each copy out before its run")
    parser.add_argument("--bare", help="the bare_replace yardstick (build/bench/bare_replace) to time as well")
    parser.add_argument("--backups", action="store_true", help="keep the originals: a backup folder, sed -i.bak")
    parser.add_argument("--other-cli", help="another build of quenbrook-cli to time in the same rounds (an A/B)")
    parser.add_argument("--pin", help="CPUs for every side (taskset -c), e.g. 0,1; jobs and -P follow")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    for count in options.files:
        compare(count, cli, options.runs, options.batch, options.sequential_too, options.at_rest,
                options.bare and os.path.abspath(options.bare), options.backups, options.pin,
                options.other_cli and os.path.abspath(options.other_cli))


if __name__ == "__main__":
    main()
