#!/usr/bin/env python3
"""The layers of src/ as its includes draw them.

  tools/layers.py            prints the folders from the top layer down, with what each uses
  tools/layers.py --dot      the same as a Graphviz graph (docs/layers.dot is this output)
  tools/layers.py --check    exits 1, naming the include, when a folder uses one it may not,
                             when the units (a header with its source) include in a circle, or
                             when docs/layers.dot is not what --dot prints

A folder may use only the folders listed under it in LAYERS below; a change to the layering
is a change to that table, made on purpose and seen in review.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOURCE = os.path.join(ROOT, "src")
DOT_FILE = os.path.join(ROOT, "docs", "layers.dot")

# Each folder and the folders it may include, from the top of the run down.
LAYERS = {
    "app": {"launcher", "game", "run", "web", "controls", "configuration", "package", "platform"},
    "launcher": {"run", "controls", "web", "configuration", "package", "platform"},
    "game": {"run", "controls", "web", "configuration", "package", "platform"},
    "run": {"configuration", "package"},
    "controls": {"package", "platform"},
    "web": {"package", "platform"},
    "configuration": {"package"},
    "package": set(),
    "platform": set(),
}
WHAT = {
    "app": "main(), CVorrelApp: composes the run, the only voice at start-up",
    "launcher": "the translucent launcher window pair and its dialog",
    "game": "the game window, its commands, menus, tray and bridge callback",
    "run": "RunContext: what one run is made of, handed to each window",
    "controls": "skinned controls both windows use (CxSkinButton, shape regions, address template)",
    "web": "browser control, host UI handler, script bridge, engine profile, pkg: scheme",
    "configuration": "IniStore and LauncherConfig with its key table",
    "package": "the appended ZIP package, PNG decoding, Bitmap and Image",
    "platform": "the only code that knows GTK, GDK, GIO and WebKit",
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"', re.M)


def units():
    """{(folder, stem): set of (folder, stem) it includes}, a header and its source as one unit."""
    graph = {}
    for folder in sorted(os.listdir(SOURCE)):
        path = os.path.join(SOURCE, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            stem, extension = os.path.splitext(name)
            if extension not in (".h", ".cpp"):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as source:
                text = source.read()
            unit = graph.setdefault((folder, stem), set())
            for used_folder, used_file in INCLUDE.findall(text):
                if not os.path.isdir(os.path.join(SOURCE, used_folder)):
                    continue  # generated at build time (the version header), not a layer
                used = (used_folder, os.path.splitext(used_file)[0])
                if used != (folder, stem):
                    unit.add(used)
    return graph


def folder_uses(graph):
    uses = {folder: set() for folder, _ in graph}
    for (folder, _), used in graph.items():
        uses[folder].update(f for f, _ in used if f != folder)
    return uses


def violations(graph):
    found = []
    for (folder, stem), used in sorted(graph.items()):
        if folder not in LAYERS:
            found.append("src/%s is in no layer" % folder)
            continue
        for used_folder, used_stem in sorted(used):
            if used_folder != folder and used_folder not in LAYERS[folder]:
                found.append("src/%s/%s uses src/%s/%s, which is not below it" % (folder, stem, used_folder, used_stem))
    found.extend("include circle: " + " -> ".join("%s/%s" % unit for unit in circle) for circle in circles(graph))
    return found


def circles(graph):
    """One circle per strongly connected group of units (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for used in graph.get(unit, ()):
            if used not in graph:
                continue
            if used not in index:
                visit(used)
                low[unit] = min(low[unit], low[used])
            elif used in on_stack:
                low[unit] = min(low[unit], index[used])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(sorted(group) + [sorted(group)[0]])

    sys.setrecursionlimit(10000)
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return groups


def text_picture(uses):
    lines = []
    for folder in LAYERS:
        if folder in uses:
            below = ", ".join(f for f in LAYERS if f in uses[folder]) or "nothing of ours"
            lines.append("%-14s %s\n%-14s   uses: %s" % (folder + "/", WHAT[folder], "", below))
    return "\n".join(lines)


def dot(uses):
    lines = ["// Generated by tools/layers.py --dot from the includes of src/.",
             "digraph layers {", "  rankdir=TB;", '  node [shape=box, fontname="sans"];']
    for folder in LAYERS:
        if folder in uses:
            lines.append('  %s [label="src/%s"];' % (folder, folder))
    for folder in LAYERS:
        for used in (f for f in LAYERS if f in uses.get(folder, ())):
            lines.append("  %s -> %s;" % (folder, used))
    lines.append("}")
    return "\n".join(lines)


def main(argv):
    graph = units()
    uses = folder_uses(graph)
    if "--check" in argv:
        found = violations(graph)
        try:
            with open(DOT_FILE, encoding="utf-8") as committed:
                if committed.read().strip() != dot(uses).strip():
                    found.append("docs/layers.dot is out of date: tools/layers.py --dot > docs/layers.dot")
        except FileNotFoundError:
            found.append("docs/layers.dot is missing: tools/layers.py --dot > docs/layers.dot")
        for line in found:
            print(line)
        if not found:
            print("%d units in %d folders; every include points down, and none closes a circle" %
                  (len(graph), len(uses)))
        return 1 if found else 0
    print(dot(uses) if "--dot" in argv else text_picture(uses))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
