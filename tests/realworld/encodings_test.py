#!/usr/bin/env python3
"""Edits files in other encodings with quenbrook-cli and compares every file with what
iconv and GNU sed make of the same text in UTF-8.

Usage: encodings_test.py --cli PATH --texts DIR [--work DIR] [--real DIR ...]

DIR of --texts holds real texts in UTF-8 (tests/document/texts); each is written in
the encodings below with iconv. --real adds every text file found under a folder
(Debian's fortunes-de or a hunspell dictionary unpacked with dpkg -x), each converted
to the encodings its language is written in.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

CASES = [  # text, encoding, the task's Encoding, find, replace
    ("de.txt", "ISO-8859-1", "auto", "Größe", "Maß"),
    ("de.txt", "windows-1252", "windows-1252", "Kaffee", "Café für 3 €"),
    ("cs.txt", "ISO-8859-2", "auto", "kůň", "kůň a myš"),
    ("cs.txt", "windows-1250", "auto", "mlýn", "větrný mlýn"),
    ("ru.txt", "windows-1251", "auto", "часовщик", "мастер"),
    ("ru.txt", "KOI8-R", "auto", "часы", "ходики"),
    ("uk.txt", "KOI8-U", "KOI8-U", "хліб", "ґанок і їжа"),
    ("ja.txt", "SHIFT_JIS", "auto", "時計", "とけい"),
    ("ja.txt", "EUC-JP", "EUC-JP", "少女", "女の子"),
    ("zh.txt", "GB18030", "auto", "钟表匠", "修表师傅"),
    ("ko.txt", "EUC-KR", "auto", "시계공", "시계 장인"),
    ("el.txt", "ISO-8859-7", "auto", "ψαράς", "βαρκάρης"),
    ("tr.txt", "ISO-8859-9", "ISO-8859-9", "saatçi", "saat ustası"),
    ("de.txt", "UTF-16LE", "auto", "Größe", "Maß"),
    ("ru.txt", "UTF-16BE", "auto", "Привет", "Здравствуйте"),
]
REAL_ENCODINGS = {"de": ["ISO-8859-1", "windows-1252"], "cs": ["ISO-8859-2", "windows-1250"]}
REAL_EDITS = {"de": [("ä", "ae"), ("Straße", "Weg"), ("über", "ÜBER")], "cs": [("ř", "rz"), ("ů", "ú")]}


def iconv(data, source, target, drop=False):
    """drop: leave out the characters the target has not (a real file may hold a few)."""
    command = ["iconv", *(["-c"] if drop else []), "-f", source, "-t", target]
    return subprocess.run(command, input=data, capture_output=True, check=drop is False).stdout


def sed(text, find, replace):
    script = f"s/{find}/{replace}/g"
    env = dict(os.environ, LC_ALL="C.UTF-8")
    return subprocess.run(["sed", "-e", script], input=text, capture_output=True, check=True, env=env).stdout


def run_cli(args, work, encoding, find, replace, files, extra=()):
    task = {"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": find, "NewText": replace,
            "EveryOccurrence": True, "MakeBackup": False, "Encoding": encoding}
    task_path = os.path.join(work, "task.json")
    with open(task_path, "w", encoding="utf-8") as out:
        json.dump(task, out, ensure_ascii=False)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"))
    result = subprocess.run([args.cli, "--task", task_path, *extra, *files], capture_output=True, env=env)
    rows = {}
    for line in result.stdout.decode("utf-8", "surrogateescape").splitlines():
        status, tab, path = line.partition("\t")
        if tab:
            rows[path] = status
    return result, rows


def check_edit(args, work, failures, name, data, encoding, choice, find, replace):
    """One file edited as the task says; compared with iconv + sed."""
    path = os.path.join(work, name)
    with open(path, "wb") as out:
        out.write(data)
    utf8 = iconv(data, encoding, "UTF-8")
    expected = iconv(sed(utf8, find, replace), "UTF-8", encoding)
    dry, dry_rows = run_cli(args, work, choice, find, replace, [path], ["--dry-run"])
    result, rows = run_cli(args, work, choice, find, replace, [path])
    with open(path, "rb") as f:
        got = f.read()
    want = "Changed" if expected != data else "Unchange"
    if result.returncode != 0 or rows.get(path) != want or dry_rows.get(path) != want:
        failures.append(f"{name}: statuses {rows.get(path)!r} / dry run {dry_rows.get(path)!r}, expected {want!r}; "
                        f"{result.stderr.decode(errors='replace')}")
    if got != expected:
        failures.append(f"{name} ({encoding}, Encoding {choice}): differs from iconv + sed")
    return expected != data


def check_cases(args, work, failures):
    for text, encoding, choice, find, replace in CASES:
        with open(os.path.join(args.texts, text), "rb") as f:
            data = iconv(f.read(), "UTF-8", encoding)
        check_edit(args, work, failures, f"{text}.{encoding}", data, encoding, choice, find, replace)


def check_cannot_hold(args, work, failures):
    """A new text the encoding detected cannot hold fails that file alone; the UTF-8 file beside it is edited."""
    latin1 = os.path.join(work, "latin1.txt")
    utf8 = os.path.join(work, "utf8.txt")
    with open(os.path.join(args.texts, "de.txt"), "rb") as f:
        text = f.read()
    with open(latin1, "wb") as out:
        out.write(iconv(text, "UTF-8", "ISO-8859-1"))
    with open(utf8, "wb") as out:
        out.write(text)
    before = iconv(text, "UTF-8", "ISO-8859-1")
    result, rows = run_cli(args, work, "auto", "Größe", "Привет", [latin1, utf8],
                           ["--on-failure", "continue"])
    err = result.stderr.decode("utf-8", "replace")
    if rows.get(latin1) != "Failed" or rows.get(utf8) != "Changed":
        failures.append(f"cannot hold: statuses {rows}")
    if "cannot be written in windows-1252: the new text holds 'Привет'" not in err:
        failures.append(f"cannot hold: no reason on standard error: {err}")
    with open(latin1, "rb") as f:
        if f.read() != before:
            failures.append("cannot hold: the Latin-1 file was written")


def check_real(args, work, failures, folder):
    count = 0
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            source = os.path.join(root, name)
            if os.path.islink(source) or name.endswith((".dat", ".gz")):
                continue
            with open(source, "rb") as f:
                text = f.read()
            try:
                text.decode("utf-8")
            except UnicodeDecodeError:
                continue
            language = "cs" if "hunspell" in source or "cs_CZ" in name else "de"
            for encoding in REAL_ENCODINGS[language]:
                data = iconv(text, "UTF-8", encoding, drop=True)
                for find, replace in REAL_EDITS[language]:
                    if find.encode() in text:
                        count += 1
                        check_edit(args, work, failures, f"real-{count}-{name}.{encoding}", data, encoding, encoding,
                                   find, replace)
                        break
    print(f"encodings_test: {count} real files edited from {folder}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--work")
    parser.add_argument("--real", action="append", default=[])
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="encodings-", dir=args.work)
    failures = []
    try:
        check_cases(args, work, failures)
        check_cannot_hold(args, work, failures)
        for folder in args.real:
            check_real(args, work, failures, folder)
    finally:
        shutil.rmtree(work)
    for failure in failures[:20]:
        print(failure)
    print(f"encodings_test: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
