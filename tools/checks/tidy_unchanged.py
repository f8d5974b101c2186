#!/usr/bin/env python3
"""Splits the sources given on standard input into those clang-tidy has already found clean in
exactly this form and those it must read, the way ccache does for the compiler: a source's key is
a digest of its preprocessed text with its comments (every header it includes, as included, and
the NOLINT marks), its compile flags,
the checks in .clang-tidy, the clang-tidy version and the extra arguments. The tree's own path is
taken out first, so that another clone of the same sources finds the same keys.

  TIDY=clang-tidy-N tidy_unchanged.py split BUILD_DIR CACHE_DIR EXTRA...
                                                          prints "<key> <file>" for each source
                                                          not yet found clean; the rest are
                                                          counted on standard error
  tidy_unchanged.py keep CACHE_DIR KEY                   records KEY as found clean
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def preprocessed(entry, root):
    args = shlex.split(entry["command"])
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c":
            continue
        out.append(arg)
    # The compiler's own launcher (ccache) is not needed to preprocess.
    if os.path.basename(out[0]) == "ccache":
        out = out[1:]
    result = subprocess.run(out + ["-E", "-P", "-C"], cwd=entry["directory"], capture_output=True)
    if result.returncode != 0:
        return None
    return result.stdout.replace(root.encode(), b"<root>")


def split(build, cache, extra):
    root = os.getcwd()
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = {os.path.realpath(e["file"]): e for e in json.load(f)}
    with open(".clang-tidy", "rb") as f:
        config = f.read()
    version = subprocess.run([os.environ.get("TIDY", "clang-tidy"), "--version"], capture_output=True).stdout
    def key_of(source):
        entry = entries.get(os.path.realpath(source))
        text = preprocessed(entry, root) if entry else None
        if text is None:
            return None  # not in the build or not preprocessable here: clang-tidy says why
        digest = hashlib.sha256()
        flags = " ".join(a for a in shlex.split(entry["command"]) if a.startswith(("-D", "-std", "-U")))
        for part in (text, flags.encode(), config, version, " ".join(extra).encode(), source.encode()):
            digest.update(hashlib.sha256(part).digest())
        return digest.hexdigest()

    sources = [line.strip() for line in sys.stdin if line.strip()]
    jobs = int(os.environ.get("TIDY_JOBS", "2"))
    known = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, key in zip(sources, pool.map(key_of, sources)):
            if key is None:
                print("- " + source)
            elif os.path.exists(os.path.join(cache, key)):
                known += 1
            else:
                print(key + " " + source)
    print(f"clang-tidy: {known} sources found clean before in this exact form", file=sys.stderr)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "split":
        split(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif len(sys.argv) == 4 and sys.argv[1] == "keep":
        os.makedirs(sys.argv[2], exist_ok=True)
        open(os.path.join(sys.argv[2], sys.argv[3]), "w").close()
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


main()
