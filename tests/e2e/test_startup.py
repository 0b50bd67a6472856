"""Start-up of the real client under its own X server: the firstUrl decision with the desktop
entry, the message box of a client that carries no package, and GTK's GL at start-up."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402


class StartUp(unittest.TestCase):
    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-startup-", desktop_folder=True)
        self.addCleanup(self.sandbox.close)
        self.display, self.home = self.sandbox.display, self.sandbox.home

    def test_first_url_ends_the_run_after_making_the_desktop_entry(self):
        package = support.skin_package(support.DEMO_SKIN, {"firstUrl=\r\n": "firstUrl=pkg:///web/game.html\r\n"})
        client = self.sandbox.client(package, "star harbor")
        run = subprocess.run([client], env=self.sandbox.environment(), timeout=60, capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
        self.assertEqual(self.display.top_level_windows(), [], "no window may be shown")
        entry = os.path.join(self.home, "Desktop", "star harbor.desktop")
        self.assertTrue(os.path.isfile(entry))
        self.assertTrue(os.access(entry, os.X_OK))
        with open(entry, encoding="utf-8") as source:
            text = source.read()
        self.assertIn('Exec="%s"' % client, text)

        # A second run finds the entry and leaves it as it is.
        os.utime(entry, (1000000000, 1000000000))
        subprocess.run([client], env=self.sandbox.environment(), timeout=60, check=True)
        self.assertEqual(os.stat(entry).st_mtime, 1000000000)

    def test_bare_client_says_that_no_package_is_appended(self):
        run = self.sandbox.start(os.path.join(support.BINARY_DIR, "vorrel"), output=None)
        window = self.display.wait_for_window("启动失败")
        shot = self.display.screenshot(support.shot_path("no-package"))
        self.assertTrue(os.path.getsize(shot) > 0)
        time.sleep(0.5)
        self.assertIsNone(run.process.poll(), "the message must wait for the user")
        self.display.press_key(window, "Return")
        # A run that ended with a start-up failure message says so in its exit status.
        self.assertEqual(run.wait_for_exit(), 1)
        # Nothing else happened: no desktop entry for a client that could not start.
        self.assertEqual(os.listdir(os.path.join(self.home, "Desktop")), [])

    def test_gtk_looks_for_gl_only_where_views_composite_with_it(self):
        # Without the compositor (software rendering) nothing of the client's own process draws
        # with GL, and GTK's look for it at start-up is left out: no GL vendor library is loaded.
        for rendering, loads_gl in (("software", False), ("hardware", True)):
            with self.subTest(rendering=rendering):
                run = self.sandbox.start(os.path.join(support.BINARY_DIR, "vorrel"), output=None,
                                         extra={"VORREL_RENDERING": rendering})
                window = self.display.wait_for_window("启动失败")
                with open("/proc/%d/maps" % run.process.pid) as maps:
                    mapped = maps.read()
                self.display.press_key(window, "Return")
                self.assertEqual(run.wait_for_exit(), 1)
                self.assertEqual("libGLX_" in mapped, loads_gl)


if __name__ == "__main__":
    unittest.main()
