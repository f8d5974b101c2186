#!/usr/bin/env python3
"""Fails when a module's id is written outside the places a module lives in.

A module is one folder and one row: its folder in src/ (named by the module table's include),
its folder in ui/src/views/ (named by the front end's table), the two tables themselves and the
build files. Anywhere else in the product's source (src/, ui/src/) the id written as a string
('clipboard_manager', "clipboard_manager", or a setting key "clipboard_manager.…") means a
module known outside its row. Tests and tools may name modules. Prints each place found.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
src = root / "src"
views = root / "ui" / "src" / "views"
module_table = src / "app" / "module_table.cpp"
views_table = views / "modules.ts"


def module_id(folder: pathlib.Path) -> str:
    """The id in the folder's row: `.id = "..."`, or `.id = NAME` with NAME defined in the file."""
    text = (folder / "module.cpp").read_text(encoding="utf-8")
    m = re.search(r'\.id\s*=\s*(?:"([^"]+)"|(\w+))', text)
    if m is None:
        sys.exit(f"no .id in {folder / 'module.cpp'}")
    if m.group(1):
        return m.group(1)
    named = re.search(r'\b' + re.escape(m.group(2)) + r'\s*=\s*"([^"]+)"', text)
    if named is None:
        sys.exit(f"{folder / 'module.cpp'}: .id = {m.group(2)} is not a string written in the file")
    return named.group(1)


core_folders = [src / f for f in re.findall(r'#include "(\w+)/module\.hpp"', module_table.read_text())
                if f != "modules"]
view_folders = [views / f for f in re.findall(r"from '\./(\w+)/module'", views_table.read_text())]
ids = {module_id(folder): folder for folder in core_folders}
if len(ids) != len(core_folders) or len(view_folders) != len(core_folders):
    sys.exit(f"{len(core_folders)} core modules, {len(set(ids))} ids, {len(view_folders)} view folders")

allowed = set(core_folders) | set(view_folders)
allowed_files = {module_table, views_table}
quoted = {i: re.compile(r"[\"'`]" + re.escape(i) + r"[\"'`.]") for i in ids}
found = []
for path in sorted(list(src.rglob("*")) + list((root / "ui" / "src").rglob("*"))):
    if not path.is_file() or path.name == "CMakeLists.txt" or path in allowed_files:
        continue
    if any(folder in path.parents for folder in allowed):
        continue
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        for i, pattern in quoted.items():
            if pattern.search(line):
                found.append(f"{path.relative_to(root)}:{number}: module id {i}: {line.strip()}")
for line in found:
    print(line)
if found:
    sys.exit(1)
print(f"the {len(ids)} module ids are written only in their folders, the two tables and the build files")
