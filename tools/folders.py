"""The folders of src/ and the folders each declares it uses, read from the
velk_folder() calls of CMakeLists.txt (cmake/Folders.cmake builds them); the
transitional exemptions of VELK_LAYER_EXEMPT too. Used by the tools that check
and draw the layout."""
import os
import re


def read(repo):
    """Returns (uses, exempt): uses maps each folder, in declaration order, to
    the list of folders it declares it uses; exempt maps a file (relative to
    src) to the set of further folders it may include."""
    cmake = open(os.path.join(repo, "CMakeLists.txt"), encoding="utf-8").read()
    cmake = re.sub(r"#[^\n]*", "", cmake)
    uses = {}
    for m in re.finditer(r"\bvelk_folder\(\s*([A-Za-z0-9_]+)([^)]*)\)", cmake):
        words = m.group(2).split()
        if words and words[0] == "USES":
            words = words[1:]
        uses[m.group(1)] = words
    exempt = {}
    m = re.search(r'set\(VELK_LAYER_EXEMPT "([^"]*)"\)', cmake)
    for entry in (m.group(1).split("|") if m and m.group(1) else []):
        name, _, folders = entry.partition(":")
        exempt[name] = set(folders.split(","))
    return uses, exempt


def reach(uses):
    """Every folder each folder reaches through its uses (not itself)."""
    out = {}

    def visit(f, seen):
        if f in out:
            return out[f]
        if f in seen:
            return set()
        seen = seen | {f}
        r = set()
        for u in uses.get(f, []):
            r.add(u)
            r |= visit(u, seen)
        out[f] = r
        return r

    for f in uses:
        visit(f, frozenset())
    return out


def direct(uses):
    """The uses that no other use already brings: the edges worth drawing."""
    r = reach(uses)
    return {f: sorted(u for u in us if not any(u in r[v] for v in us if v != u))
            for f, us in uses.items()}


def levels(uses):
    """Each folder's height: 0 for one that uses nothing, else one more than
    the highest folder it uses."""
    h = {}

    def height(f, seen):
        if f in h:
            return h[f]
        if f in seen:
            return 0
        h[f] = 1 + max((height(u, seen | {f}) for u in uses.get(f, [])), default=-1)
        return h[f]

    for f in uses:
        height(f, frozenset())
    return h
