#!/usr/bin/env python3
"""Design text checker: does the code carry every name and text a design text names?

Reads a markdown design text, takes every `backticked` name and every
"double-quoted" text of the chosen sections, and looks each one up in the
source tree (and the shipped data).  A name is found when its last dotted
part appears as a word; a text is found when it appears whole, either in a
source line or in a run of adjacent C++ string literals.

    tools/audit/check_design_text.py DESIGN.md --heading "Title words" [--heading ...]
        [--root DIR] [--dirs src data] [--ignore FILE] [--only names|texts] [--all]

Prints one line per item (missing ones only, unless --all) and exits 1 when
something is missing.  The ignore file holds one name or text per line
(blank lines and lines starting with "# " are skipped): items that are known
departures or plain prose.
"""
import argparse
import os
import re
import sys

SOURCE_EXT = {".cpp", ".h", ".hpp", ".cc", ".c", ".json", ".txt", ".css", ".cs", ".dat"}
BACKTICK = re.compile(r"`([^`\n]+)`")
DQUOTE = re.compile(r'"([^"\n]+)"')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WORDCHAR = r"[A-Za-z0-9_\u0080-\uffff]"


def sections(lines, headings):
    """Lines of the top-level sections whose title holds one of the headings."""
    if not headings:
        return lines
    out, keep = [], False
    for line in lines:
        if line.startswith("# "):
            title = line[2:].strip()
            keep = any(h in title for h in headings)
        if keep:
            out.append(line)
    return out


def name_of(item):
    """The identifier a backticked item names, or None for tags and prose."""
    s = item.strip()
    if s.startswith("<") or "=" in s or " " in s.split("(")[0].strip():
        return None
    s = s.split("(")[0]
    if re.search(r"<(?![A-Z]>)[^>]*>", s):
        return None  # a pattern of names (X<id>_<name>), not one name; Name<T> is one
    s = re.sub(r"<[^>]*>", "", s)
    s = s.strip().rstrip("()")
    if not s or s.endswith("/"):
        return None  # a folder
    return s.split(".")[-1].strip() or None


CODE_EXT = (".cpp", ".h", ".hpp", ".cc", ".c")


def strip_comments(text):
    """C++ text without its comments; string and char literals kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        else:
            out.append(c)
            i += 1
    return "".join(out)


def load_tree(root, dirs):
    files = []
    for d in dirs:
        base = os.path.join(root, d)
        for dirpath, _, names in os.walk(base):
            for n in names:
                if os.path.splitext(n)[1] in SOURCE_EXT:
                    p = os.path.join(dirpath, n)
                    try:
                        with open(p, encoding="utf-8") as f:
                            text = f.read()
                        if p.endswith(CODE_EXT):
                            text = strip_comments(text)
                        files.append((os.path.relpath(p, root), text))
                    except (UnicodeDecodeError, OSError):
                        pass
    return files


def literal_runs(text):
    """Adjacent string literals joined, as the compiler joins them."""
    runs, cur, last_end = [], [], None
    for m in LITERAL.finditer(text):
        gap = text[last_end:m.start()] if last_end is not None else None
        if cur and gap is not None and gap.strip() == "":
            cur.append(m.group(1))
        else:
            if cur:
                runs.append("".join(cur))
            cur = [m.group(1)]
        last_end = m.end()
    if cur:
        runs.append("".join(cur))
    return runs


def find_name(name, files, code_only=False):
    pat = re.compile(r"(?<!" + WORDCHAR + ")" + re.escape(name) + r"(?!" + WORDCHAR + ")")
    for path, text in files:
        if code_only:
            if not path.endswith(CODE_EXT):
                continue
            # A name must be code, not only the text of a message.
            text = LITERAL.sub('""', text)
        if pat.search(text):
            return path
    return None


def find_text(text, files, runs):
    # In code only string literals count; data files count whole.
    for path, content in files:
        if not path.endswith(CODE_EXT) and text in content:
            return path
    for path, rs in runs:
        for r in rs:
            if text in r:
                return path
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("design", help="markdown design text")
    ap.add_argument("--heading", action="append", default=[], help="words of a top-level heading to check (repeatable)")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(here)), help="tree root (default: this repository)")
    ap.add_argument("--dirs", nargs="+", default=["src", "data"], help="folders to search")
    ap.add_argument("--ignore", help="file of names and texts to skip")
    ap.add_argument("--only", choices=["names", "texts"])
    ap.add_argument("--all", action="store_true", help="print found items too")
    args = ap.parse_args()

    with open(args.design, encoding="utf-8") as f:
        lines = sections(f.read().splitlines(), args.heading)
    ignore = set()
    if args.ignore:
        with open(args.ignore, encoding="utf-8") as f:
            ignore = {l.rstrip("\n") for l in f if l.strip() and not l.startswith("# ")}

    names, texts, whole = [], [], {}
    for line in lines:
        # Backticked spans first, so a quote inside one is not taken for a text.
        for m in BACKTICK.finditer(line):
            n = name_of(m.group(1))
            if n and n not in names:
                names.append(n)
                whole[n] = m.group(1).strip()
        bare = BACKTICK.sub(" ", line)
        for m in DQUOTE.finditer(bare):
            t = m.group(1)
            if t not in texts:
                texts.append(t)

    files = load_tree(args.root, args.dirs)
    runs = [(p, literal_runs(t)) for p, t in files if p.endswith(CODE_EXT)]
    missing = 0
    if args.only != "texts":
        for n in names:
            if n in ignore:
                continue
            where = find_name(n, files, code_only=True)
            if not where and "." in whole[n]:
                # A platform's qualified name (a Java class, say) is text to the game.
                where = find_text(whole[n], files, runs)
            if not where:
                missing += 1
                print(f"MISSING name  {n}")
            elif args.all:
                print(f"ok      name  {n}  ({where})")
    if args.only != "names":
        for t in texts:
            if t in ignore:
                continue
            where = find_text(t, files, runs)
            if not where and re.fullmatch(WORDCHAR + "+", t):
                # A key that is a field's name: the record writer uses the name.
                where = find_name(t, files)
            if not where:
                missing += 1
                print(f"MISSING text  \"{t}\"")
            elif args.all:
                print(f"ok      text  \"{t}\"  ({where})")
    total = (0 if args.only == "texts" else len(names)) + (0 if args.only == "names" else len(texts))
    print(f"{total} items, {missing} missing", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
