#!/usr/bin/env python3
"""Times the folder scan on a big working tree against git and rg listing the same tree.

Usage: bench/scan_vs_git.py [--bench build/bench/folder_scan_bench] [--files 100000] [--runs 7]
                            [--tree DIR] [--keep]

The tree is a Git working tree of about --files files: a tracked source part with a
.gitignore in some of its folders, and node_modules, build output and logs that the
rules leave out, plus a few tracked files inside ignored folders. Every side lists it
with its ignore rules and without:

  with rules:    folder_scan_bench git_rules,  git ls-files -co --exclude-standard,  rg --files --hidden
  without rules: folder_scan_bench no_rules,   find -type f -not -path '*/.git/*',   rg --files --hidden --no-ignore

The file counts must agree (the scan's with git's, and without rules with find's) before
anything is timed. Medians of --runs warm runs; the scan's from Google Benchmark's repetitions.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

GIT_ENV = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_AUTHOR_NAME="b", GIT_AUTHOR_EMAIL="b@b",
               GIT_COMMITTER_NAME="b", GIT_COMMITTER_EMAIL="b@b")


def write(path, text="x\n"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def make_tree(root, files):
    """About a fifth tracked sources, the rest what .gitignore leaves out."""
    sources = files // 5
    modules = files - sources - files // 50 - files // 100
    write(os.path.join(root, ".gitignore"), "node_modules/\n/build/\n*.log\n*.tmp\n!keep.tmp\n")
    for i in range(sources):
        folder = os.path.join(root, "src", f"pkg{i % 40}", f"mod{i % 400}")
        write(os.path.join(folder, f"file{i}.js"))
        if i % 400 < 40 and i < 400:
            write(os.path.join(folder, ".gitignore"), "*.gen.js\n!important.gen.js\n")
        if i % 97 == 0:
            write(os.path.join(folder, f"out{i}.gen.js"))
    for i in range(modules):
        write(os.path.join(root, "node_modules", f"dep{i % 500}", "lib", f"m{i % 20}", f"f{i}.js"))
    for i in range(files // 50):
        write(os.path.join(root, "build", f"part{i % 30}", f"obj{i}.o"))
    for i in range(files // 100):
        write(os.path.join(root, "logs", f"run{i}.log"))
    subprocess.run(["git", "init", "-q"], cwd=root, check=True, env=GIT_ENV)
    subprocess.run(["git", "add", "-A"], cwd=root, check=True, env=GIT_ENV)
    # Tracked though ignored: git lists them, so the scan must.
    write(os.path.join(root, "build", "part0", "tracked.o"))
    subprocess.run(["git", "add", "-f", "build/part0/tracked.o"], cwd=root, check=True, env=GIT_ENV)
    subprocess.run(["git", "commit", "-q", "-m", "tree"], cwd=root, check=True, env=GIT_ENV)


def timed(command, cwd, runs):
    times, out = [], b""
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.PIPE, env=GIT_ENV).stdout
        times.append(time.perf_counter() - start)
    return statistics.median(times), out.count(b"\n")


def scan_times(bench, tree, runs):
    out = subprocess.run([bench, f"--benchmark_repetitions={runs}", "--benchmark_format=json"],
                         check=True, stdout=subprocess.PIPE, env=dict(os.environ, QUENBROOK_SCAN_TREE=tree)).stdout
    results = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            results[entry["run_name"].split("/")[1]] = (entry["real_time"] / 1000.0, int(entry["files"]))
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default="build/bench/folder_scan_bench")
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--tree")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()

    tree = args.tree or tempfile.mkdtemp(prefix="quenbrook-scan-bench-")
    try:
        if not os.path.exists(os.path.join(tree, ".git")):
            make_tree(tree, args.files)
        scan = scan_times(os.path.abspath(args.bench), tree, args.runs)
        git = timed(["git", "ls-files", "-co", "--exclude-standard"], tree, args.runs)
        rg = timed(["rg", "--files", "--hidden"], tree, args.runs)
        find = timed(["find", ".", "-type", "f", "-not", "-path", "./.git/*"], tree, args.runs)
        rg_all = timed(["rg", "--files", "--hidden", "--no-ignore"], tree, args.runs)
        if scan["git_rules"][1] != git[1] or scan["no_rules"][1] != find[1]:
            raise SystemExit(f"counts differ: scan {scan}, git {git[1]}, find {find[1]}")
        print(f"tree: {find[1]} files, {git[1]} listed by git")
        print(f"with rules:    scan {scan['git_rules'][0]:.3f} s  git {git[0]:.3f} s  rg {rg[0]:.3f} s ({rg[1]} files)"
              f"  scan/git {scan['git_rules'][0] / git[0]:.2f}")
        print(f"without rules: scan {scan['no_rules'][0]:.3f} s  find {find[0]:.3f} s  rg {rg_all[0]:.3f} s"
              f"  scan/rg {scan['no_rules'][0] / rg_all[0]:.2f}")
    finally:
        if not args.keep and not args.tree:
            shutil.rmtree(tree, ignore_errors=True)


if __name__ == "__main__":
    main()
