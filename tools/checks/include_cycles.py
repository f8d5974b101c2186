#!/usr/bin/env python3
"""Fails when folders of src/ include each other in a cycle.

Two graphs are checked. Between the top-level folders of src/: every `#include "folder/..."`
in src/<from>/ is an edge from <from> to <folder>, and the platform implementations
(platform/linux, platform/fake, ...) count as the folder `platform`. Within the Linux platform:
the folders directly under src/platform/linux/ (platform/linux/x11, platform/linux/shell, ...)
are nodes of their own, and `#include "platform/linux/<folder>/..."` in one of them is an edge
to <folder>; each folder is a library, layered over the ones it includes.

Prints the edges with the files that make them, and each cycle found.
"""
import pathlib
import re
import sys

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINUX = ("platform", "linux")


def includes(path):
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        m = include.match(line)
        if m:
            yield m.group(1)


def collect(root):
    """The edges of both graphs: (from, to) -> the first file that makes the edge."""
    top, linux = {}, {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        parts = path.relative_to(root).parts
        if len(parts) < 2:
            continue
        where = str(path.relative_to(root))
        # A file in a folder of its own under platform/linux/ (not one lying in platform/linux/).
        source = "/".join(parts[:3]) if parts[:2] == LINUX and len(parts) > 3 else None
        for name in includes(path):
            target = name.split("/")
            if len(target) > 1 and target[0] != parts[0] and (root / target[0]).is_dir():
                top.setdefault((parts[0], target[0]), where)
            if source and tuple(target[:2]) == LINUX and len(target) > 3 and (root / name).parent.is_dir():
                dest = "/".join(target[:3])
                if dest != source:
                    linux.setdefault((source, dest), where)
    return top, linux


def find_cycles(edges):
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
    return graph, cycles


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    failed = False
    for where, edges in zip((str(root), f"{root}/platform/linux"), collect(root)):
        graph, cycles = find_cycles(edges)
        for cycle in cycles:
            print("include cycle: " + " -> ".join(cycle))
            for a, b in zip(cycle, cycle[1:]):
                print(f"  {a} -> {b}: {edges[(a, b)]}")
        if cycles:
            failed = True
        else:
            print(f"no include cycle between the {len(set(graph) | {b for _, b in edges})} folders of {where}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
