"""The demo client whose XDG data and cache folders lie on a 1 MiB file system that fills up
while it runs: it still reaches and plays the game, keeps quiet about it and ends cleanly."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import DEMO_SKIN  # noqa: E402

LAUNCHER = """<!DOCTYPE html><html><body style="background:#204060">
<script>location.href = 'vorrel-play:' + location.origin + '/game.html';</script></body></html>"""

# The game stores more than the disk holds (local storage) and a login cookie, then offers a quit button
# that asks the client to end the run through page command 1.
GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:rgb(20,160,90);height:100vh">
<button id="quit" style="position:absolute;left:0;top:0;width:100%;height:100%;opacity:0"></button>
<script>
function report(what) { return fetch('/report?' + what).catch(() => {}); }
report('load');
let stored = 0;
const chunk = 'x'.repeat(100000);
for (let i = 0; i < 20; ++i) {
  try { localStorage.setItem('save' + i, chunk); stored += 1; } catch (e) { break; }
}
document.cookie = 'login=yes; max-age=86400; path=/';
document.getElementById('quit').addEventListener('click', () => window.external.JsCallClient('1'));
report('stored=' + stored).then(() => report('ready'));
</script></body></html>"""

# The client runs in a mount namespace of its own where a 1 MiB tmpfs holds its data and cache
# folders, already nearly full; the free space left is written to a file when it has ended.
SMALL_DISK = r'''
set -e
small="$1"; home="$2"; report="$3"; shift 3
mount -t tmpfs -o size=1m tmpfs "$small"
mkdir -p "$small/share" "$small/cache" "$home/.local/share" "$home/.cache"
mount --bind "$small/share" "$home/.local/share"
mount --bind "$small/cache" "$home/.cache"
head -c 700000 /dev/zero > "$small/filler"
set +e
"$@"
status=$?
df -k --output=avail "$small" | tail -1 > "$report"
exit $status
'''


class FullDisk(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            raise unittest.SkipTest("mounting a small tmpfs in a private mount namespace needs root")
        self.sandbox = support.Sandbox("vorrel-e2e-full-disk-")
        self.addCleanup(self.sandbox.close)
        pages = os.path.join(self.sandbox.work, "pages")
        os.makedirs(pages)
        for name, text in (("launcher.html", LAUNCHER), ("game.html", GAME)):
            with open(os.path.join(pages, name), "w") as out:
                out.write(text)
        self.server = self.sandbox.serve(pages)
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=self.server.url("launcher.html")))
        self.executable = self.sandbox.client(package, "full disk")

    def reports(self):
        return [path[len("/report?"):] for path in self.server.requests if path.startswith("/report?")]

    def test_the_client_plays_on_a_full_disk_and_says_nothing_alarming(self):
        d = self.sandbox.display
        small = os.path.join(self.sandbox.work, "small")
        os.makedirs(small)
        free_after = os.path.join(self.sandbox.work, "free-after.txt")
        command = ["unshare", "-m", "--", "sh", "-c", SMALL_DISK, "sh", small, self.sandbox.home, free_after,
                   self.executable]
        log_path = os.path.join(self.sandbox.work, "output.txt")
        with open(log_path, "w") as log:
            run = self.sandbox.start(command, output=log)
        window = run.wait_for_game_window(60)
        d.wait_until(lambda: "ready" in self.reports(), "the game page", 60)
        x0, y0, w, h = d.geometry(window)
        d.click(x0 + w // 2, y0 + h // 2)  # the page's quit button
        self.assertEqual(run.wait_for_exit(), 0)
        with open(free_after) as free:
            self.assertLess(int(free.read()), 64, "the small disk did not fill up")

        with open(log_path, encoding="utf-8", errors="replace") as log:
            printed = log.read()
        if printed.strip():
            print("\nThe client printed on a full disk:\n" + printed, file=sys.stderr)
        # The player sees nothing of it; on stderr only the engine's cookie store (libsoup, in the
        # network process) notes each write it could not make. Nothing else may show.
        others = "\n".join(line for line in printed.splitlines()
                           if not ("libsoup-WARNING" in line and "Failed to execute query" in line))
        for word in ("CRITICAL", "WARNING", "ERROR", "Error", "error", "failed", "Failed", "space", "full"):
            self.assertNotIn(word, others)


if __name__ == "__main__":
    unittest.main(verbosity=2)
