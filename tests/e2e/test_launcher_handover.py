"""The launcher hands the game address over when its page picks a server; and without a
compositor it keeps its outline with a shape mask and shows the placeholder colour while its
page loads."""
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from launcher_support import (BINARY_DIR, LINKS, SKIN, TITLE, LauncherRun, check_shaped_like_the_image)  # noqa: E402


class LauncherHandsOverTheGameAddress(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-launcher-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        self.display = support.VirtualDisplay(compositor=True)
        self.display.set_background("#3366cc")
        self.display.move_mouse(5, 5)
        self.run_ = None

    def tearDown(self):
        if self.run_ is not None:
            self.run_.stop()
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_picking_a_server_closes_the_launcher(self):
        d = self.display
        self.run_ = run = LauncherRun(d, os.path.join(BINARY_DIR, "vorrel-demo"), self.home)
        run.wait_for_page()
        area = next(link for link in LINKS if link["type"] == 4)
        # The card of server 2 in the page's list.
        d.click(*run.screen_point(area["x"] + 530, area["y"] + 72))
        # The game window carries the same title: it is the launcher's own window that must go.
        launcher = run.background
        d.wait_until(lambda: launcher not in d.top_level_windows(), "the launcher to close")
        # Until the client has a game window the run ends here; with one, it shows next.
        deadline = time.monotonic() + 20
        while run.process.poll() is None and time.monotonic() < deadline and not d.top_level_windows():
            time.sleep(0.2)
        if run.process.poll() is not None:
            self.assertEqual(run.process.returncode, 0)
        else:
            self.assertTrue(d.top_level_windows(), "neither an ended run nor a game window")


class LauncherWithoutCompositor(unittest.TestCase):
    """The shape-mask path, and the placeholder colour while the launcher page loads."""

    PLACEHOLDER = (230, 80, 20)

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-launcher-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        self.server = support.LoopbackPageServer(os.path.join(SKIN, "web"), held=("launcher.html",))
        r, g, b = self.PLACEHOLDER
        package = support.skin_package(SKIN, {
            "loginCenterColor=3021327": "loginCenterColor=%d" % (r + g * 256 + b * 65536),
            "loginCenterColor=16777215": "loginCenterColor=%d" % (r + g * 256 + b * 65536),
            "url=pkg:///web/launcher.html": "url=" + self.server.url("launcher.html"),
        })
        self.executable = support.client_with_package(os.path.join(BINARY_DIR, "vorrel"), package,
                                                      os.path.join(self.work, "apps", "vorrel-shape"))
        self.display = support.VirtualDisplay(compositor=False)
        self.display.set_background("#3366cc")
        self.display.move_mouse(5, 5)
        self.run_ = None

    def tearDown(self):
        if self.run_ is not None:
            self.run_.stop()
        self.server.stop()
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_shape_mask_and_placeholder_until_the_page_has_loaded(self):
        d = self.display
        self.run_ = run = LauncherRun(d, self.executable, self.home)
        d.wait_until(lambda: self.server.requests, "the launcher page's request")
        time.sleep(1.0)
        loading = run.shot("shape-loading")
        check_shaped_like_the_image(self, loading, run)
        area = next(link for link in LINKS if link["type"] == 4)
        for x, y in ((5, 5), (area["width"] // 2, area["height"] // 2), (area["width"] - 6, area["height"] - 6)):
            self.assertEqual(run.web_pixel(loading, x, y), self.PLACEHOLDER)

        self.server.release()
        run.wait_for_page()
        self.assertNotEqual(run.web_pixel(run.shot("shape-loaded"), area["width"] // 2, area["height"] // 2),
                            self.PLACEHOLDER)

        # The window manager's close ends the run, with no game address.
        d.run(["xdotool", "windowactivate", "--sync", str(run.background)], check=False)
        d.key("alt+F4")
        self.assertEqual(run.wait_for_exit(), 0)
        self.assertEqual(d.top_level_windows(), [])


if __name__ == "__main__":
    unittest.main()
