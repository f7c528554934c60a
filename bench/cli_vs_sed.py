#!/usr/bin/env python3
"""Times whole quenbrook-cli runs against sed and find on generated files.

Usage: bench/cli_vs_sed.py [--cli build/cli/quenbrook-cli] [--megabytes 100] [--only NAME]

Each case prints one line: case, size, quenbrook-cli seconds, reference seconds,
the ratio, and quenbrook-cli's peak memory as a multiple of the file size.
"""
import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time


def run_timed(command, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=cwd))
    elapsed = time.perf_counter() - start
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return elapsed, peak_kib * 1024, before


def best_of(runs, prepare, command, cwd):
    """The fastest of several runs, each on a freshly prepared file."""
    best = None
    peak = 0
    for _ in range(runs):
        prepare()
        elapsed, run_peak, _ = run_timed(command, cwd)
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, run_peak)
    return best, peak


def write_lines(path, line_count, make_line):
    with open(path, "wb") as out:
        chunk = []
        for i in range(line_count):
            chunk.append(make_line(i))
            if len(chunk) == 10000:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def peak_of_cli(cli, args, cwd):
    """Peak resident memory of one CLI run, measured in a child of its own."""
    code = ("import resource,subprocess,sys,os;"
            "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,check=True);"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", code, cli] + args, cwd=cwd, check=True,
                         capture_output=True, text=True, env=dict(os.environ, XDG_DATA_HOME=cwd))
    return int(out.stdout.strip()) * 1024


def file_case(name, cli, work, line_count, make_line, task, sed_args, runs):
    source = os.path.join(work, "source.txt")
    target = os.path.join(work, "doc.txt")
    write_lines(source, line_count, make_line)
    size = os.path.getsize(source)
    with open(os.path.join(work, "task.json"), "w") as out:
        json.dump(task, out)

    def prepare():
        shutil.copyfile(source, target)

    cli_args = ["--task", "task.json", target]
    cli_time, _ = best_of(runs, prepare, [cli] + cli_args, work)
    prepare()
    peak = peak_of_cli(cli, cli_args, work)
    sed_time, _ = best_of(runs, prepare, ["sed", "-i"] + sed_args + [target], work)
    print(f"{name}\t{size / 1e6:.0f} MB\tcli {cli_time:.2f} s\tsed {sed_time:.2f} s\t"
          f"ratio {cli_time / sed_time:.2f}\tpeak {peak / size:.2f}x file")


def many_files_case(cli, work, counts):
    times = []
    for count in counts:
        folder = os.path.join(work, f"many{count}")
        os.makedirs(folder)
        paths = []
        for i in range(count):
            path = os.path.join(folder, f"f{i}.html")
            with open(path, "wb") as out:
                out.write(b"<p>small file</p>\r\n<p>second line</p>\r\n")
            paths.append(path)
        with open(os.path.join(work, "list.txt"), "w") as out:
            out.write("\n".join(paths))
        with open(os.path.join(work, "task.json"), "w") as out:
            json.dump({"TaskKind": "Insert", "InsertMode": "InsertAtPosition", "InsertFrom": 2,
                       "InsertText": "<!-- top -->", "MakeBackup": False}, out)
        elapsed, _, _ = run_timed([cli, "--task", "task.json", "--list", "list.txt"], work)
        times.append(elapsed)
        print(f"insert-top-of-files\t{count} files\tcli {elapsed:.2f} s\t{elapsed / count * 1e6:.1f} us/file")
    print(f"insert-top-of-files\tgrowth {times[-1] / times[0]:.1f}x for {counts[-1] // counts[0]}x the files")


def folder_scan_case(cli, work, count):
    tree = os.path.join(work, "tree")
    for i in range(count):
        folder = os.path.join(tree, f"d{i // 1000}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"page{i}.html"), "wb"):
            pass
    with open(os.path.join(work, "task.json"), "w") as out:
        json.dump({"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "x", "NewText": "y",
                   "MakeBackup": False}, out)
    # A preview opens one file only, so this times building the list. Best of five runs each.
    cli_time = min(run_timed([cli, "--task", "task.json", "--preview", "--folder", tree], work)[0]
                   for _ in range(5))
    find_time = None
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run(f"find {tree} -name '*.html' > list.txt", shell=True, cwd=work, check=True)
        elapsed = time.perf_counter() - start
        find_time = elapsed if find_time is None else min(find_time, elapsed)
    print(f"folder-scan\t{count} files\tcli {cli_time:.2f} s\tfind {find_time:.2f} s\t"
          f"ratio {cli_time / find_time:.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/quenbrook-cli")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    mb = options.megabytes

    def lines_for(make_line):
        return mb * 1024 * 1024 // len(make_line(0))

    def one_per_line(i):
        return b"line %08d of the document with the word alpha in it and more text\r\n" % i

    def cats(i):
        return b"cat %08d and cat and the cat sat on the mat with another cat\r\n" % i

    def third_empty(i):
        return b"   \t\r\n" if i % 3 == 2 else b"a line of text that stays in the document %08d\r\n" % i

    cases = {
        "replace-one-per-line": lambda work: file_case(
            "replace-one-per-line", cli, work, lines_for(one_per_line), one_per_line,
            {"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "alpha", "NewText": "omega",
             "MakeBackup": False},
            ["s/alpha/omega/"], options.runs),
        "words-in-line": lambda work: file_case(
            "words-in-line", cli, work, lines_for(cats), cats,
            {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "cat", "NewWord1": "dog",
             "MakeBackup": False},
            ["s/cat/dog/g"], options.runs),
        "remove-empty-lines": lambda work: file_case(
            "remove-empty-lines", cli, work, 2000000 * mb // 100, third_empty,
            {"TaskKind": "Replace", "ReplaceKind": "Line", "LineMode": "LineModeNone", "RemoveEmptyLines": True,
             "MakeBackup": False},
            ["/^[[:space:]]*$/d"], options.runs),
        "insert-top-of-files": lambda work: many_files_case(cli, work, [2000, 20000]),
        "folder-scan": lambda work: folder_scan_case(cli, work, 100000),
    }
    for name, case in cases.items():
        if options.only and options.only != name:
            continue
        with tempfile.TemporaryDirectory(prefix="quenbrook-bench-") as work:
            case(work)


if __name__ == "__main__":
    main()
