#!/usr/bin/env python3
"""Takes the README's screenshots of the demo client under its own Xvfb (with openbox and a
compositor, as a desktop has): the launcher with its page, then the game window after picking
server 2. Writes docs/launcher.png and docs/game.png.

    python3 scripts/screenshots.py [--build-dir build]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))


def crop(display, window, path, margin=0):
    """The window's part of the screen (with a margin of desktop around it) written to path."""
    x, y, width, height = display.geometry(window)
    left, top = max(0, x - margin), max(0, y - margin)
    right, bottom = min(display.width, x + width + margin), min(display.height, y + height + margin)
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", "-strip", path], env=display.environment(), check=True)
    print(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    arguments = parser.parse_args()
    os.environ["VORREL_BINARY_DIR"] = os.path.abspath(arguments.build_dir)
    os.environ["VORREL_SOURCE_DIR"] = os.path.abspath(ROOT)
    # Its working shots apart from any test run's.
    shots = tempfile.mkdtemp(prefix="vorrel-screenshots-shots-")
    os.environ["VORREL_E2E_SHOTS"] = shots
    import vorrel_e2e as support

    docs = os.path.join(ROOT, "docs")
    sandbox = support.Sandbox("vorrel-screenshots-", background=support.DESKTOP, compositor=True)
    try:
        # The pointer out of the way, so no card of the launcher page shows its tooltip.
        sandbox.display.move_mouse(0, 0)
        run = sandbox.start(os.path.join(support.BINARY_DIR, "vorrel-demo"))
        run.wait_for_launcher(timeout=60)
        run.wait_for_page()
        crop(sandbox.display, run.background, os.path.join(docs, "launcher.png"), margin=16)
        run.pick_server_two()
        window = run.wait_for_game_window()
        # The game page draws its first frames a moment after the window shows.
        support.wait_until(lambda: len(set(sandbox.display.shot("game-wait").region(
            *sandbox.display.geometry(window)[:2], 200, 200))) > 20, "the game page")
        crop(sandbox.display, window, os.path.join(docs, "game.png"))
    finally:
        sandbox.close()
        shutil.rmtree(shots, ignore_errors=True)


if __name__ == "__main__":
    main()
