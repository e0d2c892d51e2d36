#!/usr/bin/env python3
"""Draws the folders of src/ and what each uses, from their declarations in
CMakeLists.txt: one row per height (a folder sits one row above the highest
folder it uses), each folder with an arrow to the folders it uses that no
other of its uses brings already. README.md's layout section holds the
drawing between two marker lines.
Usage: tools/folder_graph.py [--check | --write] [REPO_DIR]
  (none)   prints the drawing
  --check  exits 1 when README.md's drawing is not the one the declarations make
  --write  puts the drawing into README.md"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import folders  # noqa: E402

BEGIN = "<!-- folder drawing: written by tools/folder_graph.py --write from CMakeLists.txt -->"
END = "<!-- end of folder drawing -->"


def drawing(repo):
    uses, _ = folders.read(repo)
    edges = folders.direct(uses)
    height = folders.levels(uses)
    order = list(uses)
    cells = {f: f + (" -> " + " ".join(edges[f]) if edges[f] else "") for f in uses}
    width = max(len(c) for c in cells.values()) + 4
    rows = []
    for h in sorted(set(height.values()), reverse=True):
        row = [f for f in order if height[f] == h]
        rows.append(("    " + "".join(cells[f].ljust(width) for f in row)).rstrip())
    return "\n".join(["```"] + rows + ["```"])


def main(argv):
    mode = argv[1] if len(argv) > 1 and argv[1].startswith("--") else ""
    rest = [a for a in argv[1:] if not a.startswith("--")]
    repo = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    text = drawing(repo)
    if not mode:
        print(text)
        return 0
    readme_path = os.path.join(repo, "README.md")
    readme = open(readme_path, encoding="utf-8").read()
    if BEGIN not in readme or END not in readme:
        print("README.md has no folder drawing between the marker lines:\n  %s\n  %s" % (BEGIN, END))
        return 1
    head, tail = readme.split(BEGIN, 1)
    old, tail = tail.split(END, 1)
    if mode == "--check":
        if old.strip("\n") == text:
            return 0
        print("README.md's folder drawing is not the one CMakeLists.txt declares; "
              "run tools/folder_graph.py --write. It should read:\n" + text)
        return 1
    if mode == "--write":
        open(readme_path, "w", encoding="utf-8").write(head + BEGIN + "\n" + text + "\n" + END + tail)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
