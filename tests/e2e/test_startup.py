"""Start-up of the real client under its own X server: the firstUrl decision with the desktop
entry, and the message box of a client that carries no package."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

BINARY_DIR = os.environ.get("VORREL_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build"))
SOURCE_DIR = os.environ.get("VORREL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))


class StartUp(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-startup-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.display = support.VirtualDisplay(window_manager=True)

    def tearDown(self):
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_first_url_ends_the_run_after_making_the_desktop_entry(self):
        package = support.skin_package(os.path.join(SOURCE_DIR, "skins", "demo"),
                                       {"firstUrl=\r\n": "firstUrl=pkg:///web/game.html\r\n"})
        client = support.client_with_package(os.path.join(BINARY_DIR, "vorrel"), package,
                                             os.path.join(self.work, "apps", "star harbor"))
        run = subprocess.run([client], env=self.display.environment(self.home), timeout=60,
                             capture_output=True)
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
        subprocess.run([client], env=self.display.environment(self.home), timeout=60, check=True)
        self.assertEqual(os.stat(entry).st_mtime, 1000000000)

    def test_bare_client_says_that_no_package_is_appended(self):
        process = subprocess.Popen([os.path.join(BINARY_DIR, "vorrel")], env=self.display.environment(self.home))
        try:
            window = self.display.wait_for_window("启动失败")
            shot = self.display.screenshot(os.path.join(os.environ.get("VORREL_E2E_SHOTS", self.work),
                                                        "no-package.png"))
            self.assertTrue(os.path.getsize(shot) > 0)
            time.sleep(0.5)
            self.assertIsNone(process.poll(), "the message must wait for the user")
            self.display.press_key(window, "Return")
            self.assertEqual(process.wait(timeout=20), 0)
        finally:
            if process.poll() is None:
                process.kill()
        # Nothing else happened: no desktop entry for a client that could not start.
        self.assertEqual(os.listdir(os.path.join(self.home, "Desktop")), [])


if __name__ == "__main__":
    unittest.main()
