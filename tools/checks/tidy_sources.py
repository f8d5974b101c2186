#!/usr/bin/env python3
"""Writes a compile database with one entry per source for clang-tidy, from a build whose
sources are compiled several to a unit (CMake's unity build): the unit's command is the command
of every source it includes, so each source is read on its own, as it is written, with the same
flags. Entries that are not units are kept as they are.

  tidy_sources.py BUILD_DIR OUT_DIR     reads BUILD_DIR/compile_commands.json,
                                        writes OUT_DIR/compile_commands.json
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^#include "(.+)"\s*$')


def unit_sources(path):
    with open(path) as f:
        return [m.group(1) for m in map(INCLUDE.match, f) if m]


def expand(entries):
    out = []
    for entry in entries:
        unit = entry["file"]
        if not os.path.basename(unit).startswith("unity_"):
            out.append(entry)
            continue
        for source in unit_sources(unit):
            one = dict(entry)
            one["file"] = source
            if "command" in one:
                one["command"] = one["command"].replace(unit, source)
            if "arguments" in one:
                one["arguments"] = [source if a == unit else a for a in one["arguments"]]
            out.append(one)
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    build, out_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "compile_commands.json"), "w") as f:
        json.dump(expand(entries), f, indent=1)


main()
