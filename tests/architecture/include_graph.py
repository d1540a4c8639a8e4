#!/usr/bin/env python3
"""Checks what the program's files include, from the source tree:

- no two files include each other, directly or through others (a header and
  its source file count as one unit: Canvas.h with Canvas.cpp);
- the game and the robots include no Qt header, not even through the
  toolkit's headers they include;
- a library's files include only headers of that library, of the libraries
  it links and of what those pass on to their users, as CMake describes them
  in the file that cmake/Layers.cmake writes (krelvina_write_libraries). So
  an include that runs up the layers, or sideways to a library not linked, is
  refused even where the compiler would find the header (a header beside the
  file, in a folder two libraries share).

Usage: include_graph.py SOURCE_FOLDER LIBRARIES_FILE
Prints each circle or include it refuses and exits 1; exits 0 when there is none."""

import os
import re
import sys

FOLDERS = ["toolkit", "robot", "game", "ui", "tests", "bench", "data"]
WITHOUT_QT = ["robot", "game"]
SOURCE_ENDINGS = (".h", ".cpp")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
QT_HEADER = re.compile(r"^\s*#\s*include\s+<(Q\w+|Qt\w*/[^>]+)>", re.M)


def source_files(root):
    for folder in FOLDERS:
        for place, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(place, name), root)


def unit_of(path):
    return os.path.splitext(path)[0]


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = sorted(source_files(root))
        self.headers = {}
        for path in self.files:
            if path.endswith(".h"):
                self.headers.setdefault(os.path.basename(path), []).append(path)
        self.text = {}
        for path in self.files:
            with open(os.path.join(root, path), encoding="utf-8") as text:
                self.text[path] = text.read()

    def resolve(self, including, name):
        """The header a quoted include names: beside the including file
        first, then anywhere by its name; None for a header made at build time."""
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in self.text:
            return beside
        found = self.headers.get(os.path.basename(name), [])
        if len(found) > 1:
            raise SystemExit(f"{including}: \"{name}\" could be any of {found}")
        return found[0] if found else None

    def includes(self, path):
        for name in QUOTED.findall(self.text[path]):
            header = self.resolve(path, name)
            if header:
                yield header


def circles(tree):
    """The units that include one another, each group once (Tarjan)."""
    edges = {}
    for path in tree.files:
        unit = unit_of(path)
        edges.setdefault(unit, set())
        for header in tree.includes(path):
            if unit_of(header) != unit:
                edges[unit].add(unit_of(header))
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(edges.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return groups


def qt_reached(tree):
    """Each file of the game or the robots that reaches a Qt header, with the
    way it gets there."""
    found = []
    for start in tree.files:
        if start.split(os.sep)[0] not in WITHOUT_QT:
            continue
        way = {start: [start]}
        queue = [start]
        while queue:
            path = queue.pop(0)
            qt = QT_HEADER.findall(tree.text[path])
            if qt:
                found.append(" -> ".join(way[path]) + f" -> <{qt[0]}>")
                break
            for header in tree.includes(path):
                if header not in way:
                    way[header] = way[path] + [header]
                    queue.append(header)
    return found


class Library:
    def __init__(self, line):
        fields = line.rstrip("\n").split("\t")
        if len(fields) != 5:
            raise SystemExit(f"not a library's line: {line!r}")
        self.name, self.folder = fields[0], os.path.normpath(fields[1])
        self.links, self.passed_on, sources = (set(filter(None, f.split(","))) for f in fields[2:])
        self.units = {unit_of(os.path.normpath(os.path.join(self.folder, source)))
                      for source in sources}


def read_libraries(path):
    with open(path, encoding="utf-8") as lines:
        return {library.name: library for library in map(Library, lines) if library.name}


def owner(libraries, path):
    """The library a file belongs to: the one that builds its unit, else the
    one whose folder it lies in when only one library has that folder (a
    source of another platform, a header of its own); None outside them."""
    for library in libraries.values():
        if unit_of(path) in library.units:
            return library.name
    folder = os.path.dirname(path)
    sharing = [library.name for library in libraries.values() if library.folder == folder]
    if len(sharing) > 1:
        raise SystemExit(f"{path}: none of {sharing}, which share its folder, builds it; "
                         "add it to the sources of the one it belongs to")
    return sharing[0] if sharing else None


def visible(libraries, name):
    """The libraries whose headers a library sees: itself, what it links, and
    what those pass on, and so on."""
    seen = {name}
    waiting = list(libraries[name].links)
    while waiting:
        other = waiting.pop()
        if other not in seen:
            seen.add(other)
            waiting.extend(libraries[other].passed_on)
    return seen


def includes_out_of_reach(tree, libraries):
    """Each include of a header whose library the including file's library
    does not see."""
    found = []
    for path in tree.files:
        mine = owner(libraries, path)
        if mine is None:
            continue
        reach = visible(libraries, mine)
        for header in tree.includes(path):
            theirs = owner(libraries, header)
            if theirs is not None and theirs not in reach:
                found.append(f"{path} ({mine}) includes {header} ({theirs}), "
                             f"which {mine} does not link")
    return found


def problems_of(root, libraries_file):
    tree = Tree(root)
    problems = [f"these include one another: {', '.join(group)}" for group in circles(tree)]
    problems += [f"a Qt header in the game: {way}" for way in qt_reached(tree)]
    problems += includes_out_of_reach(tree, read_libraries(libraries_file))
    return tree, problems


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    tree, problems = problems_of(*sys.argv[1:])
    for problem in problems:
        print(problem)
    print(f"{len(tree.files)} files looked at, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
