#!/usr/bin/env python3
# lang_check.py - checks the language file data/lang_strings.sil, lists what is left to translate
# and merges translated rows back into it. Standard library only.
#
#   scripts/lang_check.py                     check the file; exit 1 when anything is wrong
#   scripts/lang_check.py todo [--lang de,sv] rows with an empty column, as a TSV to fill in
#   scripts/lang_check.py merge FILE.tsv...   put the texts of filled TSV files into the file
#
# The file: UTF-8, '#' comment lines and blank lines anywhere, then the header
# "key pl en it de cs sv sk" and one key a line, its seven texts separated by tabs; a text holds
# \t, \n and \\ for a tab, a line break and a backslash. A line may end after its English text
# (a key added before its translations): the missing texts count as empty. Comment lines "# same: KEY KEY ..." name
# the keys that are the same text in every column on purpose (panel data, codes, names).
#
# A TSV for merge has a header "key <column> <column> ..." naming the columns it fills (any of
# pl en it de cs sv sk, in any order), then one key a line; an empty cell changes nothing. Merge
# fills empty texts only, unless --replace is given; it refuses every row whose text has other
# placeholders than the Polish one, and writes nothing when a row is refused.
import argparse
import os
import re
import sys

COLUMNS = ["pl", "en", "it", "de", "cs", "sv", "sk"]
HEADER = "key\t" + "\t".join(COLUMNS)
DEFAULT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "lang_strings.sil")

# The conversions the program's fill_text replaces (platform/text_fill.cpp): flags without blank,
# width, precision, length, conversion. "%%" is a percent sign, not a placeholder.
PLACEHOLDER = re.compile(r"%%|%[-+#0]*[0-9]*(?:\.[0-9]*)?[hlLqjzt]*[diouxXeEfFgGaAcsp]")
ESCAPE = re.compile(r"\\(.)")
SAME_MARK = "# same:"


def placeholders(text):
    return [m.group(0) for m in PLACEHOLDER.finditer(text) if m.group(0) != "%%"]


def bad_escape(text):
    """The first escape other than \\t \\n \\\\, or None."""
    i = 0
    while i < len(text):
        if text[i] == "\\":
            if i + 1 >= len(text) or text[i + 1] not in "tn\\":
                return text[i:i + 2]
            i += 2
        else:
            i += 1
    return None


def escapes(text):
    return [m.group(0) for m in ESCAPE.finditer(text) if m.group(0) != "\\\\"]


def edge_blanks(text):
    """Blanks at the start and the end of the text and of each of its lines."""
    return [(len(part) - len(part.lstrip(" ")), len(part) - len(part.rstrip(" "))) for part in text.split("\\n")]


class LanguageFile:
    """The file's lines as they stand, with the rows indexed by key."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", newline="") as f:
            self.lines = f.read().split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.rows = {}        # key -> line index
        self.problems = []    # (line number, message)
        self.same = {}        # key -> line number of its "# same:" entry
        header_seen = False
        for i, raw in enumerate(self.lines):
            line = raw[:-1] if raw.endswith("\r") else raw
            if i == 0 and line.startswith("\ufeff"):
                line = line[1:]
            if line.startswith(SAME_MARK):
                for key in line[len(SAME_MARK):].split():
                    self.same[key] = i + 1
                continue
            if not line.strip() or line.startswith("#"):
                continue
            if not header_seen:
                header_seen = True
                if line != HEADER:
                    self.problems.append((i + 1, "the header is not \"%s\"" % HEADER.replace("\t", " ")))
                continue
            fields = line.split("\t")
            key = fields[0]
            if not key or key != key.strip():
                self.problems.append((i + 1, "no key, or blanks around it"))
                continue
            if len(fields) > len(COLUMNS) + 1:   # fewer columns are texts still to write
                self.problems.append((i + 1, "%s: %d columns, more than %d" % (key, len(fields) - 1, len(COLUMNS))))
            for column, value in zip(COLUMNS, fields[1:]):
                if bad_escape(value):
                    self.problems.append((i + 1, "%s: %s: bad escape %s" % (key, column, bad_escape(value))))
            if key in self.rows:
                self.problems.append((i + 1, "%s: defined again (first on line %d)" % (key, self.rows[key] + 1)))
                continue
            self.rows[key] = i
        if not header_seen:
            self.problems.append((1, "no header line"))

    def texts(self, key):
        fields = self.lines[self.rows[key]].rstrip("\r").split("\t")[1:]
        return (fields + [""] * len(COLUMNS))[:len(COLUMNS)]

    def set_texts(self, key, texts):
        self.lines[self.rows[key]] = "\t".join([key] + texts)

    def write(self):
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(self.lines) + "\n")
        os.replace(tmp, self.path)


def text_problems(key, texts):
    """What is wrong with one row's texts against its Polish text."""
    found = []
    pl = texts[0]
    for column, value in zip(COLUMNS, texts):
        if not value:
            continue
        if column != "pl":
            if placeholders(value) != placeholders(pl):
                found.append("%s: %s: placeholders %s, Polish has %s" % (key, column, placeholders(value), placeholders(pl)))
            if escapes(value) != escapes(pl):
                found.append("%s: %s: escapes %s, Polish has %s" % (key, column, escapes(value), escapes(pl)))
            if edge_blanks(value) != edge_blanks(pl):
                found.append("%s: %s: leading/trailing blanks %s, Polish has %s" % (key, column, edge_blanks(value), edge_blanks(pl)))
    return found


def check(lang_file):
    problems = ["line %d: %s" % p for p in lang_file.problems]
    empty = {c: [] for c in COLUMNS}
    for key in lang_file.rows:
        texts = lang_file.texts(key)
        for column, value in zip(COLUMNS, texts):
            if not value:
                empty[column].append(key)
        problems += text_problems(key, texts)
        all_same = len(set(texts)) == 1 and texts[0] != ""
        if key in lang_file.same and not all_same:
            problems.append("%s: listed under \"# same:\" but its columns differ" % key)
        if all_same and key not in lang_file.same:
            problems.append("%s: the same text \"%s\" in every column: translate it or list it under \"# same:\"" % (key, texts[0]))
    for key, line in lang_file.same.items():
        if key not in lang_file.rows:
            problems.append("line %d: \"# same:\" names %s, which the file does not define" % (line, key))
    for column in COLUMNS:
        if empty[column]:
            shown = " ".join(empty[column][:8]) + (" ..." if len(empty[column]) > 8 else "")
            problems.append("%s: %d empty texts: %s" % (column, len(empty[column]), shown))
    for p in problems:
        print(p)
    print("%d keys, %d problems" % (len(lang_file.rows), len(problems)))
    return 1 if problems else 0


def todo(lang_file, columns):
    print(HEADER)
    for key in lang_file.rows:
        texts = lang_file.texts(key)
        if any(not texts[COLUMNS.index(c)] for c in columns):
            print("\t".join([key] + texts))
    return 0


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\r\n") for l in f if l.strip() and not l.startswith("#")]
    if not lines:
        return [], []
    header = lines[0].split("\t")
    if header[0] != "key" or any(c not in COLUMNS for c in header[1:]):
        raise SystemExit("%s: the first line must be \"key\" and column names out of %s" % (path, " ".join(COLUMNS)))
    rows = []
    for n, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) > len(header):
            raise SystemExit("%s: row %d has %d columns, the header %d" % (path, n, len(fields), len(header)))
        rows.append((n, fields[0], dict(zip(header[1:], fields[1:]))))
    return header[1:], rows


def merge(lang_file, paths, replace):
    refused = []
    changed = 0
    for path in paths:
        _, rows = read_tsv(path)
        for n, key, cells in rows:
            if key not in lang_file.rows:
                refused.append("%s:%d: %s is not in the language file" % (path, n, key))
                continue
            texts = lang_file.texts(key)
            new = list(texts)
            for column, value in cells.items():
                i = COLUMNS.index(column)
                if value and (replace or not texts[i]):
                    new[i] = value
            bad = [p for p in text_problems(key, new) if p not in text_problems(key, texts)]
            bad += ["%s: %s: bad escape %s" % (key, c, bad_escape(v)) for c, v in zip(COLUMNS, new) if bad_escape(v)]
            if bad:
                refused += ["%s:%d: %s" % (path, n, b) for b in bad]
                continue
            if new != texts:
                lang_file.set_texts(key, new)
                changed += 1
    for r in refused:
        print(r)
    if refused:
        print("nothing written: %d problems" % len(refused))
        return 1
    lang_file.write()
    print("%d keys changed" % changed)
    return 0


def main():
    parser = argparse.ArgumentParser(description="Checks, lists and merges the texts of the language file.")
    parser.add_argument("--file", default=DEFAULT_FILE, help="the language file (default: data/lang_strings.sil)")
    sub = parser.add_subparsers(dest="command")
    sub.add_parser("check", help="check the file (the default)")
    p_todo = sub.add_parser("todo", help="print the rows with an empty column as a TSV")
    p_todo.add_argument("--lang", default=",".join(COLUMNS), help="columns to look at, e.g. de,sv")
    p_merge = sub.add_parser("merge", help="fill texts from TSV files")
    p_merge.add_argument("tsv", nargs="+")
    p_merge.add_argument("--replace", action="store_true", help="also replace texts that are not empty")
    args = parser.parse_args()

    lang_file = LanguageFile(args.file)
    if args.command == "todo":
        columns = [c for c in args.lang.split(",") if c]
        if any(c not in COLUMNS for c in columns):
            raise SystemExit("--lang takes column names out of " + " ".join(COLUMNS))
        return todo(lang_file, columns)
    if args.command == "merge":
        if lang_file.problems:
            for p in lang_file.problems:
                print("line %d: %s" % p)
            raise SystemExit("the language file has malformed lines: mend them first")
        return merge(lang_file, args.tsv, args.replace)
    return check(lang_file)


if __name__ == "__main__":
    sys.exit(main())
