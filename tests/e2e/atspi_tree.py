"""Prints the accessibility tree of the top-level windows with a given name as JSON (one entry a
node: depth, role, name, whether it can take the focus), down to a depth. With --focus NAME it
also gives the keyboard focus to the push button of that name. Run on the session bus of the
program looked at, with its DISPLAY."""
import argparse
import json

import pyatspi


def walk(node, depth, max_depth):
    yield node, depth
    if depth >= max_depth:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, max_depth)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("window")
    parser.add_argument("--depth", type=int, default=3)
    parser.add_argument("--focus")
    args = parser.parse_args()
    nodes = []
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is None or window.name != args.window:
                continue
            for node, depth in walk(window, 0, args.depth):
                role = node.getRoleName()
                nodes.append({"depth": depth, "role": role, "name": node.name,
                              "focusable": node.getState().contains(pyatspi.STATE_FOCUSABLE)})
                if args.focus is not None and role == "push button" and node.name == args.focus:
                    node.queryComponent().grabFocus()
    print(json.dumps(nodes, ensure_ascii=False))


if __name__ == "__main__":
    main()
