"""Start-up of the real client under its own X server: the firstUrl decision with the desktop
entry, and the message box of a client that carries no package."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

BINARY_DIR = os.environ.get("VORREL_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build"))
SOURCE_DIR = os.environ.get("VORREL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))


def demo_package_with(replacements):
    """The demo skin zipped with Python's zipfile, with lines of config/cg.txt replaced."""
    skin = os.path.join(SOURCE_DIR, "skins", "demo")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for folder, _, files in sorted(os.walk(skin)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                item = os.path.relpath(path, skin).replace(os.sep, "/")
                with open(path, "rb") as source:
                    data = source.read()
                if item == "config/cg.txt":
                    text = data.decode("utf-8-sig")
                    for old, new in replacements.items():
                        assert old in text, old
                        text = text.replace(old, new)
                    data = b"\xef\xbb\xbf" + text.encode("utf-8")
                archive.writestr(item, data)
    return buffer.getvalue()


class StartUp(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-startup-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.display = support.VirtualDisplay(window_manager=True)

    def tearDown(self):
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def client_with_package(self, name, package):
        path = os.path.join(self.work, "apps", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            with open(os.path.join(BINARY_DIR, "vorrel"), "rb") as bare:
                out.write(bare.read())
            out.write(package)
        os.chmod(path, 0o755)
        return path

    def test_first_url_ends_the_run_after_making_the_desktop_entry(self):
        client = self.client_with_package("star harbor", demo_package_with({"firstUrl=": "firstUrl=pkg:///web/game.html"}))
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
