#!/usr/bin/env python3
"""Fails when the top-level folders of src/ include each other in a cycle.

Every `#include "folder/..."` in src/<from>/ is an edge from <from> to <folder>; the
platform implementations (platform/linux, platform/fake, ...) count as the folder `platform`.
Prints the edges with the files that make them, and each cycle found.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
edges = {}  # (from, to) -> first file that makes the edge
for path in sorted(root.rglob("*")):
    if path.suffix not in (".cpp", ".hpp") or len(path.relative_to(root).parts) < 2:
        continue
    source = path.relative_to(root).parts[0]
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        m = include.match(line)
        if m and m.group(1) != source and (root / m.group(1)).is_dir():
            edges.setdefault((source, m.group(1)), str(path.relative_to(root)))

graph = {}
for a, b in edges:
    graph.setdefault(a, set()).add(b)

cycles, state, stack = [], {}, []


def visit(node):
    state[node] = "open"
    stack.append(node)
    for nxt in sorted(graph.get(node, ())):
        if state.get(nxt) == "open":
            cycles.append(stack[stack.index(nxt):] + [nxt])
        elif nxt not in state:
            visit(nxt)
    stack.pop()
    state[node] = "done"


for node in sorted(graph):
    if node not in state:
        visit(node)

for cycle in cycles:
    print("include cycle: " + " -> ".join(cycle))
    for a, b in zip(cycle, cycle[1:]):
        print(f"  {a} -> {b}: {edges[(a, b)]}")
if cycles:
    sys.exit(1)
print(f"no include cycle between the {len(graph)} folders of {root}")
