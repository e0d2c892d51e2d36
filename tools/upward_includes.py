#!/usr/bin/env python3
"""Checks the #include lines of src/ against the folders each folder declares
it uses (velk_folder() in CMakeLists.txt): lists every include that reaches a
folder its folder does not declare (the build fails on those too), and every
declared use no include needs any more (drop it from the declaration, so
folders that need nothing of each other stay apart). Prints the folder edges;
exits 1 when either list is not empty.
Usage: tools/upward_includes.py [REPO_DIR]"""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import folders  # noqa: E402

repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
uses, exempt = folders.read(repo)
src = os.path.join(repo, "src")
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
edges = collections.Counter()
undeclared = []
for folder, _, files in os.walk(src):
    top = os.path.relpath(folder, src).split(os.sep)[0]
    if top not in uses:
        continue
    for name in sorted(files):
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, src)
        for line in open(path, encoding="utf-8", errors="replace"):
            m = include.match(line)
            if not m or m.group(1) not in uses or m.group(1) == top:
                continue
            if m.group(1) in exempt.get(rel, ()):
                continue
            edges[(top, m.group(1))] += 1
            if m.group(1) not in uses[top]:
                undeclared.append("%s: %s" % (rel, line.strip()))
unused = ["%s uses %s" % (f, u) for f, us in uses.items() for u in us if (f, u) not in edges]
print("folders: %d, declared uses: %d, folder-to-folder edges: %d"
      % (len(uses), sum(len(u) for u in uses.values()), len(edges)))
print("%d include lines reach an undeclared folder" % len(undeclared))
for u in undeclared:
    print("  " + u)
print("%d declared uses that no include needs" % len(unused))
for u in unused:
    print("  " + u)
sys.exit(1 if undeclared or unused else 0)
