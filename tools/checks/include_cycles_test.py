#!/usr/bin/env python3
"""include_cycles.py over small source trees: which includes make a cycle and which do not."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("include_cycles.py")

# Each case: files of a src/ tree as {path: [included paths]}, then the cycle the check must
# report (its first line), or None when it must pass.
CASES = [
    ("top-level folders in a cycle",
     {"a/x.hpp": ["b/y.hpp"], "b/y.hpp": ["a/z.hpp"], "a/z.hpp": []},
     "include cycle: a -> b -> a"),
    ("platform implementations count as one folder: platform/linux and platform/fake with core",
     {"core/c.hpp": ["platform/seam.hpp"], "platform/seam.hpp": [],
      "platform/fake/f.cpp": ["core/c.hpp"]},
     "include cycle: core -> platform -> core"),
    ("Linux folders layered one over another",
     {"platform/linux/shell/s.cpp": ["platform/linux/x11/x.hpp", "platform/linux/session/b.hpp"],
      "platform/linux/x11/x.hpp": ["platform/linux/session/b.hpp"],
      "platform/linux/session/b.hpp": ["platform/types.hpp"], "platform/types.hpp": []},
     None),
    ("a Linux backend including the shell that includes it",
     {"platform/linux/shell/s.cpp": ["platform/linux/x11/x.hpp"],
      "platform/linux/x11/x.cpp": ["platform/linux/shell/windows.hpp"],
      "platform/linux/x11/x.hpp": [], "platform/linux/shell/windows.hpp": []},
     "include cycle: platform/linux/shell -> platform/linux/x11 -> platform/linux/shell"),
    ("a cycle through three Linux folders",
     {"platform/linux/a/a.cpp": ["platform/linux/b/b.hpp"],
      "platform/linux/b/b.hpp": ["platform/linux/c/c.hpp"],
      "platform/linux/c/c.hpp": ["platform/linux/a/a.hpp"], "platform/linux/a/a.hpp": []},
     "include cycle: platform/linux/a -> platform/linux/b -> platform/linux/c -> platform/linux/a"),
    ("a folder's subfolder belongs to the folder",
     {"platform/linux/glib/bus.hpp": ["platform/linux/glib/inner/owned.hpp"],
      "platform/linux/glib/inner/owned.hpp": ["platform/linux/glib/bus.hpp"]},
     None),
]


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp) / "src"
        for name, included in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{i}"\n' for i in included))
        done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


failures = 0
for name, files, cycle in CASES:
    status, out = run(files)
    first = next((line for line in out.splitlines() if line.startswith("include cycle")), None)
    if (status != 0) != (cycle is not None) or first != cycle:
        failures += 1
        print(f"FAILED {name}: status {status}, expected {cycle!r}\n{out}")
print(f"{len(CASES) - failures} of {len(CASES)} cases passed")
sys.exit(1 if failures else 0)
