#!/usr/bin/env python3
"""Counts the #include lines of src/ that reach from a layer to a higher one,
in the layer order the build keeps (VELK_LAYERS in CMakeLists.txt), and lists
them. Prints the folder-to-folder edges and exits 1 when any runs upwards.
Usage: tools/upward_includes.py [REPO_DIR]"""
import collections
import os
import re
import sys

repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
cmake = open(os.path.join(repo, "CMakeLists.txt")).read()
layers = re.search(r"set\(VELK_LAYERS ([^)]*)\)", cmake).group(1).split()
rank = {name: i for i, name in enumerate(layers)}
# Files the build lets include named higher folders while a move is in progress.
exempt = {}
m = re.search(r'set\(VELK_LAYER_EXEMPT "([^"]*)"\)', cmake)
for entry in (m.group(1).split("|") if m and m.group(1) else []):
    name, _, folders = entry.partition(":")
    exempt[name] = set(folders.split(","))
src = os.path.join(repo, "src")
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
edges = collections.Counter()
upward = []
for folder, _, files in os.walk(src):
    top = os.path.relpath(folder, src).split(os.sep)[0]
    if top not in rank:
        continue
    for name in files:
        path = os.path.join(folder, name)
        for line in open(path, encoding="utf-8", errors="replace"):
            m = include.match(line)
            if not m or m.group(1) not in rank or m.group(1) == top:
                continue
            edges[(top, m.group(1))] += 1
            if rank[m.group(1)] > rank[top] and \
                    m.group(1) not in exempt.get(os.path.relpath(path, src), ()):
                upward.append("%s: %s" % (os.path.relpath(path, src), line.strip()))
print("layers: " + " < ".join(layers))
print("%d folder-to-folder edges, %d of them upwards; %d include lines upwards"
      % (len(edges), sum(1 for (a, b) in edges if rank[b] > rank[a]), len(upward)))
for u in upward:
    print("  " + u)
sys.exit(1 if upward else 0)
