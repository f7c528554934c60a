#!/usr/bin/env python3
"""Writes a folder tree shaped like a web project's, the same bytes for the same seed.

Usage: make_tree.py [--seed N] OUTDIR

Minified bundles and source maps of one line of 0.3 to 6 MiB, some carrying the
find words below and some none, some with a find word straddling byte 262,144 and
the other powers of two up to 4 MiB; CSS, HTML, PHP, Markdown and UTF-16 text with
LF, CR LF, CR-only and mixed line breaks; UTF-8 with and without a byte-order mark,
legacy bytes that are not UTF-8, UTF-16 LE and BE with marks; binary assets with NUL
bytes (some holding the find words too); empty and mark-only files; line breaks,
blank lines, find words and multi-byte characters cut by the offsets 2^12 to 2^22;
names with spaces and non-ASCII letters; two folder chains more than 20 levels deep.
About 55 MiB in all. Python's standard library only.
"""
import argparse
import os
import random
import sys

# The texts the edits of the differential test look for, placed here on purpose.
COLOR = "color"
HTTP = "http://"
CDN = "cdn.example.com"
PACKAGE = "jquery@3.7.1"
BUTTON_CLASS = 'class="btn-large"'

MIB = 1024 * 1024
POWERS_OF_TWO = [1 << k for k in range(18, 23)]  # 256 KiB .. 4 MiB

# Identifiers and keywords of minified code: none holds a find word, and
# statements always put punctuation between two of them, so none forms by accident.
JS_NAMES = ["a", "b", "e", "t", "n", "r", "o", "i", "s", "u", "l", "f", "d", "p", "h", "m", "g",
            "v", "y", "w", "x", "k", "_", "$", "function", "return", "this", "window", "document",
            "prototype", "length", "push", "apply", "call", "Object", "Array", "Promise", "then",
            "exports", "module", "require", "createElement", "style", "width", "height", "margin",
            "display", "block", "none", "assign", "keys", "forEach", "indexOf", "slice", "value"]
JS_LITERALS = ['"Gr\u00fc\u00dfe"', '"\u65e5\u672c\u8a9e"', '"caf\u00e9"', '"\u041f\u0440\u0438\u0432\u0435\u0442"',
               '"\U0001F600"', '"Color"', '"backgroundColor"', "1e3", "0x1f", "!0", "!1", "void 0", "null"]

# Pieces that carry find words, and near misses that must be left alone.
JS_PAYLOADS = {
    COLOR: ['e.style.color="#fff";', 'var c={color:"red",backgroundColor:"#000"};',
            't.css("border-color:#000;color:#111;Color:#222");'],
    HTTP: ['n.src="http://cdn.example.com/assets/"+r;', 'o.href="http://example.org/x";',
           'u="https://cdn.example.com/lib.js";'],
    PACKAGE: ['r.dep="jquery@3.7.1";', 'r.peer=["lodash@4.17.21","@babel/runtime@7.23.2"];',
              'r.bad="JQuery@3.7";'],
    BUTTON_CLASS: ['h.innerHTML=\'<button class="btn-large">\';', 'h.html(\'<a class="btn">\');',
                   'h.html(\'<a class="Btn-x">\');', 'h.html(\'<a class="btn-lg btn-x">\');'],
}

NON_ASCII_WORDS = ["caf\u00e9", "na\u00efve", "M\u00fcller", "\u00c5ngstr\u00f6m", "\u041f\u0440\u0438\u0432\u0435\u0442",
                   "\u65e5\u672c\u8a9e", "\U0001F600", "\u00e9color", "\u03bb",
                   "line\u2028separator", "next\x85line"]
LATIN1_WORDS = ["caf\u00e9", "na\u00efve", "M\u00fcller", "\u00c5ngstr\u00f6m", "\u00e9color", "gar\u00e7on"]
PROSE = ["the", "page", "shows", "a", "list", "of", "items", "with", "its", "own", "theme", "and",
         "layout", "for", "small", "screens", "see", "notes", "below", "on", "each", "release"]
BLANK_LINES = ["", "", "", "   ", "\t", " \t ", "\f", "\v  "]


def js_statement(rng):
    a, b, c = rng.choice(JS_NAMES), rng.choice(JS_NAMES), rng.choice(JS_NAMES)
    lit = rng.choice(JS_LITERALS)
    return rng.choice([
        f"{a}.{b}=function({c}){{return {c}&&{c}.{a}}};",
        f"var {a}={lit},{b}=[{c},{lit}];",
        f"{a}({b},{c});",
        f"if({a}.{b}){{{c}.push({lit})}}",
        f"{a}[{b}]={c}.{b}||{lit};",
        f"for({a}=0;{a}<{b}.length;{a}++){c}.call({a});",
    ])


class Bundle:
    """Minified code of one line, built from a pool of pre-made pieces so that megabytes come quickly."""

    def __init__(self, rng, words):
        self.rng = rng
        self.pool = [self._piece(words) for _ in range(256)]
        self.longest = max(map(len, self.pool))

    def _piece(self, words):
        parts = [js_statement(self.rng) for _ in range(self.rng.randint(20, 60))]
        for word in words:
            if self.rng.random() < 0.3:
                parts.insert(self.rng.randrange(len(parts) + 1), self.rng.choice(JS_PAYLOADS[word]))
        return "".join(parts).encode("utf-8")

    def filler(self, size):
        """Exactly size bytes of whole pieces, padded with ';'."""
        out = []
        left = size
        while left > self.longest:
            out.append(self.rng.choice(self.pool))
            left -= len(out[-1])
        out.append(b";" * left)
        return b"".join(out)

    def line(self, size, placements=(), offset=0):
        """A line of size bytes with each (position, word) of placements laid at that file
        position; offset is the position of the line's first byte in the file."""
        out = []
        at = offset
        for position, word in sorted(placements):
            out.append(self.filler(position - at))
            out.append(word.encode("utf-8"))
            at = position + len(word)
        out.append(self.filler(offset + size - at))
        return b"".join(out)


def straddles(word, start, end):
    """(position, word) pairs with word crossing each power-of-two file offset between start
    and end; the cut falls at a different place of the word at each power."""
    powers = [p for p in POWERS_OF_TWO if start + 64 < p < end - 64]
    return [(power - 1 - n % (len(word) - 1), word) for n, power in enumerate(powers)]


def encode_text(lines, encoding, breaks, final_break, rng):
    """The file's bytes: lines joined by the break style ('lf', 'crlf', 'cr' or 'mixed')."""
    styles = {"lf": ["\n"], "crlf": ["\r\n"], "cr": ["\r"], "mixed": ["\n", "\r\n", "\r"]}[breaks]
    text = []
    for i, line in enumerate(lines):
        text.append(line)
        if i + 1 < len(lines) or final_break:
            text.append(rng.choice(styles))
    text = "".join(text)
    if encoding == "utf8":
        return text.encode("utf-8")
    if encoding == "utf8-bom":
        return b"\xef\xbb\xbf" + text.encode("utf-8")
    if encoding == "utf16le":
        return b"\xff\xfe" + text.encode("utf-16-le")
    if encoding == "utf16be":
        return b"\xfe\xff" + text.encode("utf-16-be")
    if encoding == "latin1":
        return text.encode("latin-1")
    raise ValueError(encoding)


def maybe(rng, chance, text):
    return text if rng.random() < chance else ""


def words_for(rng, encoding):
    return {"latin1": LATIN1_WORDS, "ascii": PROSE}.get(encoding, NON_ASCII_WORDS)


def css_lines(rng, count, encoding):
    lines = [f"/* {rng.choice(words_for(rng, encoding))} theme */"]
    while len(lines) < count:
        selector = rng.choice([".btn", ".card", "#nav", "body", "a:hover", ".hero h1"])
        lines.append(f"{selector} {{")
        for _ in range(rng.randint(1, 6)):
            lines.append(rng.choice([
                "  color: #333;", "  border-color: red; color: blue;", "  background-color: #fff;",
                "  Color: #000;", "  margin: 0 auto;", "  background: url(http://cdn.example.com/i.png);",
                "  font-family: \"Helvetica Neue\";", "  content: \"" + rng.choice(words_for(rng, encoding)) + "\";",
                "  color:red;color:green;color:blue;", "  padding: 4px;"]))
        lines.append("}")
        lines.append(rng.choice(BLANK_LINES))
        if rng.random() < 0.2:
            lines.append(rng.choice(BLANK_LINES))
    return lines


def html_lines(rng, count, encoding):
    lines = ["<!DOCTYPE html>", "<html>", "<head>",
             maybe(rng, 0.6, '<script src="http://cdn.example.com/jquery@3.7.1/dist/jquery.min.js"></script>'),
             "</head>", "<body>"]
    while len(lines) < count:
        words = " ".join(rng.choice(PROSE) for _ in range(rng.randint(3, 12)))
        lines.append(rng.choice([
            f'<div class="btn-large">{words}</div>', f'<p style="color: red">{words} color</p>',
            f'<a href="http://cdn.example.com/{rng.randint(1, 99)}" class="btn">{words}</a>',
            f"<p>{words} {rng.choice(words_for(rng, encoding))}</p>", f'<span class="Btn-x">{words}</span>',
            f"<li>{words}</li>", rng.choice(BLANK_LINES), f'  <button class="btn-primary-x">{words}</button>',
            f"<!-- todo: {words} jquery@3.7.1 and jquery@3.7.1 -->"]))
    lines += ["</body>", "</html>"]
    return lines


def php_lines(rng, count, encoding):
    lines = ["<?php"]
    while len(lines) < count:
        lines.append(rng.choice([
            "$color = 'red';", "echo \"<p class=\\\"btn-large\\\">\" . $title;", "// " + rng.choice(words_for(rng, encoding)),
            "$url = 'http://cdn.example.com/' . $path;", "function render($items) {", "  return implode(',', $items);",
            "}", rng.choice(BLANK_LINES), "$colors = ['color' => $color, 'Color' => null];"]))
    return lines


def markdown_lines(rng, count, encoding):
    lines = [f"# Release notes {rng.choice(words_for(rng, encoding))}"]
    while len(lines) < count:
        words = " ".join(rng.choice(PROSE) for _ in range(rng.randint(4, 16)))
        lines.append(rng.choice([
            words, f"Install `jquery@3.7.1` from http://cdn.example.com/ for {words}.",
            f"- {words} (color)", rng.choice(BLANK_LINES), rng.choice(BLANK_LINES), "```js",
            "el.style.color = 'red'; el.style.color = 'blue';", "```",
            f"{words} {rng.choice(words_for(rng, encoding))}"]))
    return lines


def locale_lines(rng, count, encoding):
    lines = []
    while len(lines) < count:
        lines.append(rng.choice([
            f"title.{len(lines)}={rng.choice(NON_ASCII_WORDS)} {rng.choice(PROSE)}",
            "theme.color=Farbe color", "link=http://cdn.example.com/help", rng.choice(BLANK_LINES),
            'button=<a class="btn-large">OK</a>', f"dep=jquery@3.7.1 {rng.choice(NON_ASCII_WORDS)}"]))
    return lines


KINDS = {"css": css_lines, "html": html_lines, "php": php_lines, "md": markdown_lines, "txt": locale_lines}


def text_file(rng, kind, count, encoding=None, breaks=None, final_break=None):
    encoding = encoding or rng.choice(["utf8", "utf8", "utf8", "utf8-bom", "latin1"])
    breaks = breaks or rng.choice(["lf", "lf", "crlf", "crlf", "cr", "mixed"])
    final_break = rng.random() < 0.7 if final_break is None else final_break
    return encode_text(KINDS[kind](rng, count, encoding), encoding, breaks, final_break, rng)


def binary_asset(rng, size, with_words):
    """PNG-like bytes: the signature, chunks with big-endian lengths (so NUL bytes come early)."""
    out = bytearray(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x01\x00\x00\x00\x01\x00\x08\x06\x00\x00\x00")
    while len(out) < size:
        chunk = rng.randbytes(rng.randint(200, 2000))
        out += len(chunk).to_bytes(4, "big") + b"IDAT" + chunk + b"\n\r\n"
        if with_words and rng.random() < 0.2:
            out += b"tEXt color http://cdn.example.com/ jquery@3.7.1 " + BUTTON_CLASS.encode() + b"\n\n  \n"
    return bytes(out)


def long_bundles(rng):
    """The big one-line files: (path, bytes)."""
    files = []
    every = [COLOR, HTTP, PACKAGE, BUTTON_CLASS]

    def bundle(path, size, words, straddling=None, head=b"", tail=b""):
        placements = straddles(straddling, len(head), len(head) + size) if straddling else []
        files.append((path, head + Bundle(rng, words).line(size, placements, len(head)) + tail))

    bundle("assets/js/vendor.min.js", 6 * MIB, every, COLOR)
    bundle("assets/js/vendors~main.min.js", 4 * MIB + 777, every, PACKAGE, tail=b"\r\n")
    bundle("assets/js/app.min.js", 3 * MIB + 12345, [HTTP], HTTP + CDN, tail=b"\n")
    bundle("assets/js/i18n.bundle.js", 3 * MIB, [], tail=b"\n")
    bundle("assets/js/chunk-1.min.js", int(0.3 * MIB), [])
    bundle("assets/js/chunk-2.min.js", int(0.7 * MIB), [], PACKAGE)
    bundle("assets/js/chunk-3.min.js", int(1.1 * MIB), [], BUTTON_CLASS)
    bundle("assets/js/chunk-4.min.js", int(0.5 * MIB), [], COLOR, head=b"\xef\xbb\xbf")
    bundle("assets/js/legacy.min.js", 2 * MIB, [], tail=b"\r\n")
    bundle("assets/js/polyfills.min.js", MIB, every, tail=b"\r\n")
    bundle("assets/js/mac classic.min.js", int(0.4 * MIB), [COLOR], tail=b"\r")
    bundle("assets/css/theme.min.css", int(0.4 * MIB), [COLOR, BUTTON_CLASS])
    first = Bundle(rng, [COLOR]).line(int(0.4 * MIB)) + b"\r"
    second = Bundle(rng, []).line(int(0.5 * MIB), straddles(COLOR, len(first), len(first) + int(0.5 * MIB)), len(first))
    files.append(("assets/js/two lines.min.js", first + second))
    return files + source_maps(rng) + utf16_bundles(rng)


def source_maps(rng):
    """JSON source maps: the mappings as one long base64-VLQ string, the sources' text escaped."""
    files = []
    for path, size, words in [("assets/js/vendor.min.js.map", 4 * MIB, [COLOR, HTTP, PACKAGE]),
                              ("assets/js/app.min.js.map", 2 * MIB, [HTTP, BUTTON_CLASS]),
                              ("assets/js/chunk-2.min.js.map", int(0.8 * MIB), [])]:
        alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        segment = ",".join("".join(rng.choice(alphabet) for _ in range(rng.randint(4, 8))) for _ in range(600))
        head = '{"version":3,"file":"' + os.path.basename(path)[:-4] + '","sources":["webpack:///src/app.js"],"sourcesContent":["'
        content = Bundle(rng, words).line(size // 3).decode("utf-8").replace("\\", "\\\\").replace('"', '\\"')
        content = content.replace(";", ";\\n", 2000)
        body = head + content + '"],"names":[],"mappings":"'
        mappings = []
        left = size - len(body.encode("utf-8")) - 2
        while left > 0:
            piece = (segment + ";")[:left]
            mappings.append(piece)
            left -= len(piece)
        files.append((path, (body + "".join(mappings) + '"}').encode("utf-8")))
    return files


def utf16_bundles(rng):
    """Long UTF-16 lines with find words across 2^k code units, which is also across
    byte 2^(k+1) of the file."""
    files = []
    for path, units, codec, mark in [("assets/js/chunk-5.utf16le.js", 800_000, "utf-16-le", b"\xff\xfe"),
                                     ("assets/js/chunk-6.utf16be.js", 300_000, "utf-16-be", b"\xfe\xff")]:
        text = Bundle(rng, [COLOR]).line(units).decode("utf-8")
        text = "".join(c if c <= "\uffff" else "?" for c in text)  # so that an index is a code unit
        for k in range(17, 23):
            start = (1 << k) - 3
            if start + 8 < len(text):
                text = text[:start] + COLOR + text[start + len(COLOR):]
        files.append((path, mark + text.encode(codec)))
    return files


def small_files(rng):
    """The many small and middling text files of a site, in every encoding and line-break style."""
    files = []
    ext = {"css": "css", "html": "html", "php": "php", "md": "md", "txt": "txt"}
    names = ["index", "about", "Über uns", "café menu", "contact us", "Привет мир", "日本語 ページ", "news",
             "faq", "legal", "team", "blog post", "pricing", "careers"]
    folders = ["", "pages", "pages/en", "pages/de", "src/php", "docs", "assets/css", "partials", "blog/2024"]
    for n in range(240):
        kind = rng.choice(["css", "html", "html", "php", "md"])
        folder = rng.choice(folders)
        name = f"{rng.choice(names)} {n}" if rng.random() < 0.4 else f"{rng.choice(names)}-{n}"
        count = rng.choice([3, 20, 60, 200, 400, 2000])
        files.append((os.path.join(folder, f"{name}.{ext[kind]}"), text_file(rng, kind, count)))
    for n, (encoding, breaks) in enumerate([(e, b) for e in ("utf16le", "utf16be") for b in ("lf", "crlf", "cr", "mixed")]):
        files.append((f"locale/strings-{n} {encoding}.txt", text_file(rng, "txt", 150, encoding, breaks)))
    for n in range(8):
        files.append((f"assets/css/large-{n}.css", text_file(rng, "css", 15000, breaks=["lf", "crlf", "cr", "mixed"][n % 4])))
    for n, breaks in enumerate(["lf", "crlf", "cr", "mixed"]):
        files.append((f"docs/final-break-{breaks}.md", text_file(rng, "md", 30, "utf8", breaks, True)))
        files.append((f"docs/no-final-break-{breaks}.md", text_file(rng, "md", 30, "utf8-bom", breaks, False)))
    files += edge_files(rng)
    return files


def edge_files(rng):
    text_then_nul = text_file(rng, "md", 400, "utf8", "lf", True)
    return [
        ("docs/empty.md", b""),
        ("docs/mark only.md", b"\xef\xbb\xbf"),
        ("locale/mark only utf16.txt", b"\xff\xfe"),
        ("docs/blank only.md", b"\n  \r\n\t\r\r\n"),
        ("docs/blank only bom.md", b"\xef\xbb\xbf \n\n"),
        ("docs/one word.md", b"color"),
        ("docs/blank last line.md", b"color\n\t "),
        ("docs/cr then lf line.md", b"a color\r\n\ncolor\r\r\n"),
        ("logs/late-nul.log", text_then_nul[:9000] + b"\x00 color \x00\n" + text_then_nul[9000:]),
    ]


BLOCK_SIZES = [1 << k for k in range(12, 23)]  # 4 KiB .. 4 MiB, where readers and searchers cut


def ascii_lines(rng, size, breaks):
    """Exactly size bytes of ASCII CSS lines with the given breaks (the last may be cut)."""
    data = encode_text(css_lines(rng, size // 12 + 10, "ascii"), "utf8", breaks, True, rng)
    while len(data) < size:
        data += data
    return data[:size]


def across_blocks(rng, size, breaks, pieces):
    """size bytes of lines where pieces[n % len(pieces)] is laid with its '|' on the n-th
    block size, so that the bytes on either side of the mark fall in different blocks."""
    out = []
    at = 0
    for n, block in enumerate(b for b in BLOCK_SIZES if b + 64 < size):
        before, after = pieces[n % len(pieces)].split(b"|")
        start = block - len(before)
        out.append(ascii_lines(rng, start - at, breaks))
        out.append(before + after)
        at = start + len(before) + len(after)
    out.append(ascii_lines(rng, size - at, breaks))
    return b"".join(out)


def across_block_files(rng):
    """Line breaks, blank lines, find words and multi-byte characters cut by 2^k offsets."""
    crlf = across_blocks(rng, 5 * MIB, "crlf", [b"a color\r|\n", b"\r\n\r|\n\r\n", b"co|lor\r\n",
                                               b"\r\n \t\r|\ncolor"])
    mixed = across_blocks(rng, 2 * MIB, "mixed", [b"x color\r|y", b"\r|\n", b"z\n|\rcolor", b"\r|\r\n"])
    # é, 日 and 😀 cut between their bytes, and "café" against a block's end.
    one_line = across_blocks(rng, 3 * MIB, "lf", [b"caf\xc3|\xa9 color", b"\xe6\x97|\xa5", b"\xf0|\x9f\x98\x80",
                                                 b"caf\xc3\xa9|caf\xc3\xa9"])
    one_line = one_line.replace(b"\n", b";").replace(b"\r", b";")
    units = bytearray("\r\n".join(css_lines(rng, 30000, "ascii")).encode("utf-16-le"))
    for k in range(11, 21):  # code unit 2^k, byte 2^(k+1) of the line
        piece = ["\r\n", "color", "\U0001F600", "caf\u00e9"][k % 4].encode("utf-16-le")
        start = 2 * ((1 << k) - 1)
        units[start:start + len(piece)] = piece
    return [("assets/css/breaks across blocks.css", crlf),
            ("docs/mixed breaks across blocks.md", mixed),
            ("assets/js/characters across blocks.min.js", one_line),
            ("locale/breaks across blocks utf16.txt", b"\xff\xfe" + bytes(units))]


def binaries(rng):
    files = []
    for n in range(14):
        name = rng.choice(["logo", "hero", "sprite@2x", "Über", "icon 32", "bg"]) + f"-{n}.png"
        files.append((f"assets/img/{name}", binary_asset(rng, rng.randint(2000, 200_000), n % 2 == 0)))
    files.append(("assets/img/photo big.png", binary_asset(rng, 3 * MIB, True)))
    files.append(("assets/fonts/inter.woff2", b"wOF2\x00\x01\x00\x00" + binary_asset(rng, 80_000, True)[8:]))
    files.append(("favicon.ico", b"\x00\x00\x01\x00" + binary_asset(rng, 5000, False)[4:]))
    files.append(("assets/img/looks-like.html", b"<html>\x00color</html>\n"))
    return files


def deep_files(rng):
    files = []
    for chain, (part, count) in enumerate([("level", 22), ("n\u00edvel ", 24)]):
        folder = "deep" + "".join(f"/{part}{i:02d}" for i in range(count))
        files.append((f"{folder}/page.html", text_file(rng, "html", 40)))
        files.append((f"{folder}/style {chain}.css", text_file(rng, "css", 40)))
        middle = "deep" + "".join(f"/{part}{i:02d}" for i in range(count // 2))
        files.append((f"{middle}/notes.md", text_file(rng, "md", 40)))
    return files


def make_tree(root, seed=1):
    """Writes the tree under root (which must not exist yet); returns the relative paths written."""
    rng = random.Random(f"quenbrook-tree-{seed}")
    files = long_bundles(rng) + across_block_files(rng) + small_files(rng) + binaries(rng) + deep_files(rng)
    written = {}
    for path, data in files:
        written.setdefault(path, data)  # a name drawn twice keeps its first content
    os.makedirs(root)
    for path, data in written.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(data)
    return sorted(written)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("outdir")
    args = parser.parse_args()
    paths = make_tree(args.outdir, args.seed)
    total = sum(os.path.getsize(os.path.join(args.outdir, p)) for p in paths)
    print(f"{len(paths)} files, {total / MIB:.1f} MiB in {args.outdir}")


if __name__ == "__main__":
    sys.exit(main())
