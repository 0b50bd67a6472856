"""The launcher hands the game address over when its page picks a server; and without a
compositor it keeps its outline with a shape mask and shows the placeholder colour while its
page loads."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import SERVER_TWO_CARD, WEB_AREA, check_shaped_like_the_image  # noqa: E402


class LauncherHandsOverTheGameAddress(unittest.TestCase):
    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-launcher-", compositor=True, background=support.DESKTOP)
        self.addCleanup(self.sandbox.close)
        self.sandbox.display.move_mouse(5, 5)

    def test_picking_a_server_closes_the_launcher(self):
        d = self.sandbox.display
        run = self.sandbox.start(os.path.join(support.BINARY_DIR, "vorrel-demo")).wait_for_launcher()
        run.wait_for_page()
        # The card of server 2 in the page's list.
        d.click(*run.web_point(*SERVER_TWO_CARD))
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
        self.sandbox = support.Sandbox("vorrel-e2e-launcher-", compositor=False, background=support.DESKTOP)
        self.addCleanup(self.sandbox.close)
        self.server = self.sandbox.serve(os.path.join(support.DEMO_SKIN, "web"), held=("launcher.html",))
        package = support.skin_package(support.DEMO_SKIN, support.demo_changes(
            launcher_url=self.server.url("launcher.html"), placeholder=self.PLACEHOLDER))
        self.executable = self.sandbox.client(package, "vorrel-shape")
        self.sandbox.display.move_mouse(5, 5)

    def test_shape_mask_and_placeholder_until_the_page_has_loaded(self):
        d = self.sandbox.display
        run = self.sandbox.start(self.executable).wait_for_launcher()
        d.wait_until(lambda: self.server.requests, "the launcher page's request")
        time.sleep(1.0)
        loading = run.shot("shape-loading")
        check_shaped_like_the_image(self, loading, run)
        area = WEB_AREA
        for x, y in ((5, 5), (area["width"] // 2, area["height"] // 2), (area["width"] - 6, area["height"] - 6)):
            self.assertEqual(run.web_pixel(loading, x, y), self.PLACEHOLDER)

        self.server.release()
        run.wait_for_page()
        self.assertNotEqual(run.web_pixel(run.shot("shape-loaded"), area["width"] // 2, area["height"] // 2),
                            self.PLACEHOLDER)

        # The window manager's close ends the run, with no game address.
        d.press_key(run.background, "alt+F4")
        self.assertEqual(run.wait_for_exit(), 0)
        self.assertEqual(d.top_level_windows(), [])


if __name__ == "__main__":
    unittest.main()
