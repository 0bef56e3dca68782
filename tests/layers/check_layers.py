#!/usr/bin/env python3
"""Fails when a source file includes a header of a library that its own library does not link.

Usage: check_layers.py LAYER_MAP ROOT

LAYER_MAP is written by the build: "library NAME LINKED..." and "file PATH LIBRARY" lines, with
paths relative to ROOT. A header without a line of its own belongs to the library of the .cpp
file beside it. Every .h and .cpp under ROOT/src must belong to a library.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_map(path):
    links, owner = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "library":
                links[words[1]] = set(words[2:])
            elif words[0] == "file":
                owner[words[1]] = words[2]
    return links, owner


def reachable(library, links):
    seen, todo = {library}, [library]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def owner_of(path, owner):
    if path in owner:
        return owner[path]
    stem, ext = os.path.splitext(path)
    return owner.get(stem + ".cpp") if ext == ".h" else None


def main(layer_map, root):
    links, owner = read_map(layer_map)
    problems = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            library = owner_of(path, owner)
            if library is None:
                problems.append(f"{path} belongs to no library")
                continue
            allowed = reachable(library, links)
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                target = os.path.join("src", included)
                if not os.path.exists(os.path.join(root, target)):
                    continue
                target_library = owner_of(target, owner)
                if target_library is None:
                    problems.append(f"{path} includes {included}, which belongs to no library")
                elif target_library not in allowed:
                    problems.append(f"{path} includes {included} ({target_library}), "
                                    f"which {library} does not link")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} wrong include(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
