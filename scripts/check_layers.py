#!/usr/bin/env python3
"""Checks every #include "..." of the tree against the layer table of docs/ARCHITECTURE.md.

The table (the section "Layers and what may call what") has one row per folder, highest first:
the folder, the folders it may include ("everything below": every folder of the later rows), and
why. A file belongs to the longest folder of the table that holds it
and may include its own folder and the ones its row lists. The exceptions table beside it names
the includes allowed against the table, each with its reason: a file and the header it includes,
or a file and a folder (every header of that folder the file includes). The check fails, naming file and line, on an include the table forbids, on an exception
that no longer matches any include, on a file outside every folder of the table, and on a cycle
between folders: in the table's own permissions or among the includes outside the exceptions.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys

DOC = os.path.join("docs", "ARCHITECTURE.md")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")


def table_rows(lines, first_header):
    """The rows (lists of cells) of the markdown table whose header's first cell starts with first_header."""
    rows = []
    inside = False
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if not inside:
            if stripped.startswith("|") and stripped.strip("|").split("|")[0].strip().startswith(first_header):
                inside = True
            continue
        if not stripped.startswith("|"):
            break
        cells = [c.strip() for c in stripped.strip("|").split("|")]
        if all(set(c) <= set("-: ") for c in cells):
            continue  # the separator row
        rows.append((number, cells))
    return rows


def folder_name(text):
    return text.strip().rstrip("/") + "/"


def read_table(doc_path):
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    errors = []
    allowed = {}
    order = []  # folders by row, highest first
    below = {}  # folders whose row says "everything below", with the row's own extras
    for number, cells in table_rows(lines, "Folder"):
        if len(cells) < 2:
            errors.append(f"{doc_path}:{number}: a layer row needs a folder and what it may include")
            continue
        folders = [folder_name(t) for t in TICKED.findall(cells[0])]
        may = cells[1]
        targets = {folder_name(t) for t in TICKED.findall(may)}
        for folder in folders:
            if folder in allowed:
                errors.append(f"{doc_path}:{number}: {folder} has two rows")
            allowed[folder] = targets
            order.append(folder)
            if may.strip().lower().startswith("everything below"):
                below[folder] = len(order)
    if not allowed:
        errors.append(f"{doc_path}: no layer table (a table whose first column is 'Folder')")
    exceptions = {}
    for number, cells in table_rows(lines, "Exception"):
        ticked = TICKED.findall(cells[0])
        if len(ticked) != 2 or len(cells) < 2 or not cells[1]:
            errors.append(f"{doc_path}:{number}: an exception names `file` and `included header`, and a reason")
            continue
        exceptions[(ticked[0], ticked[1])] = number
    for folder, targets in allowed.items():
        for t in targets:
            if t not in allowed:
                errors.append(f"{doc_path}: {folder} may include {t}, which has no row")
    for folder, row in below.items():
        allowed[folder] = allowed[folder] | set(order[row:])
    return allowed, exceptions, errors


def owner(path, folders):
    best = None
    for folder in folders:
        if (path + "/").startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        rel = os.path.relpath(directory, root)
        subdirs[:] = sorted(d for d in subdirs
                            if not d.startswith(".") and not (rel == "." and d.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")


def resolve(root, including, target):
    """The included file relative to the root, or None for a header outside the tree."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, target)):
        return os.path.normpath(target).replace(os.sep, "/")
    return None


def find_cycle(graph):
    """One cycle of the graph as a list of nodes (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    allowed, exceptions, errors = read_table(os.path.join(root, DOC))
    if not allowed:
        return errors
    folders = list(allowed)
    used_exceptions = set()
    graph = {}
    where = {}  # (from folder, to folder) -> the first include that makes that edge
    for path in source_files(root):
        mine = owner(path, folders)
        if mine is None:
            errors.append(f"{path}: in no folder of the layer table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                if target is None:
                    continue
                theirs = owner(target, folders)
                if theirs is None:
                    errors.append(f"{path}:{number}: includes {target}, which is in no folder of the layer table")
                    continue
                if theirs == mine:
                    continue
                excepted = [key for key in ((path, target), (path, theirs)) if key in exceptions]
                if excepted:
                    used_exceptions.update(excepted)
                    continue
                if theirs not in allowed[mine]:
                    errors.append(f"{path}:{number}: {mine} may not include {target} ({theirs})")
                graph.setdefault(mine, set()).add(theirs)
                where.setdefault((mine, theirs), f"{path}:{number}")
    for key, number in sorted(exceptions.items(), key=lambda kv: kv[1]):
        if key not in used_exceptions:
            errors.append(f"{DOC}:{number}: the exception {key[0]} -> {key[1]} matches no include any more")
    cycle = find_cycle({f: allowed[f] for f in folders})
    if cycle:
        errors.append("the layer table lets folders include each other: " + " -> ".join(cycle))
    cycle = find_cycle(graph)
    if cycle:
        steps = [f"{a} ({where[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        errors.append("include cycle between folders: " + " -> ".join(steps) + f" -> {cycle[-1]}")
    return errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    errors = check(root)
    for e in errors:
        print(e)
    if errors:
        print(f"layer check: {len(errors)} problem(s)")
        return 1
    print("layer check: every include keeps the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
