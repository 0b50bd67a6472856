"""The real client when things around it go wrong: a read-only XDG data directory, a package
whose member is damaged, and a launcher page that never arrives."""
import io
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from launcher_support import BINARY_DIR, LINKS, SKIN, TITLE, LauncherRun  # noqa: E402

CLOSE_CAPTION = "^Star Harbor 星港$"  # initname
SHOTS = os.path.join(tempfile.gettempdir(), "vorrel-fault-shots")
os.makedirs(SHOTS, exist_ok=True)


def game_window(display):
    """The one window with the title once the launcher's two are gone, or None."""
    windows = display.find_windows("^" + TITLE + "$")
    return windows[0] if len(windows) == 1 and display.transient_for(windows[0]) is None else None


def read_only_command(directory, command):
    """command run with directory read-only for it: a read-only bind mount in a mount
    namespace of its own (root is not held back by permissions), else the permissions."""
    if os.geteuid() != 0:
        os.chmod(directory, 0o555)
        return command
    probe = subprocess.run(["unshare", "-m", "--", "sh", "-c", 'mount --bind -o ro "$1" "$1" && ! touch "$1/x"',
                            "sh", directory], capture_output=True)
    if probe.returncode != 0:
        raise unittest.SkipTest("no read-only bind mount here: %s" % probe.stderr.decode(errors="replace"))
    return ["unshare", "-m", "--", "sh", "-c", 'mount --bind -o ro "$1" "$1" && shift && exec "$@"', "sh",
            directory] + command


class ReadOnlyDataDirectory(unittest.TestCase):
    """The demo client with an XDG data directory it cannot write: it starts, plays and keeps
    quiet about it."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-faults-")
        self.home = os.path.join(self.work, "home")
        self.data = os.path.join(self.home, ".local", "share")
        os.makedirs(self.data)
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.display = support.VirtualDisplay()
        self.process = None

    def tearDown(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.display.stop()
        os.chmod(self.data, 0o755)
        shutil.rmtree(self.work, ignore_errors=True)

    def test_the_client_starts_and_plays_and_says_nothing_alarming(self):
        d = self.display
        command = read_only_command(self.data, [os.path.join(BINARY_DIR, "vorrel-demo")])
        log_path = os.path.join(self.work, "stderr.txt")
        with open(log_path, "w") as log:
            self.process = subprocess.Popen(command, env=d.environment(home=self.home), stdout=log, stderr=log)
        d.wait_until(lambda: len(d.find_windows("^" + TITLE + "$")) == 2, "the launcher's two windows", 60)
        background = [w for w in d.find_windows("^" + TITLE + "$") if d.transient_for(w) is None][0]
        x, y, _, _ = d.geometry(background)
        area = next(link for link in LINKS if link["type"] == 4)
        # Server 2's card in the launcher page, clicked until the page has loaded and takes it.
        deadline = time.monotonic() + 60
        while len(d.find_windows("^" + TITLE + "$")) == 2 and time.monotonic() < deadline:
            d.click(x + area["x"] + 530, y + area["y"] + 72)
            time.sleep(2)
        window = d.wait_until(lambda: game_window(d), "the game window", 60)
        x0, y0, _, _ = d.geometry(window)
        d.move_mouse(x0 + 640, y0 + 400)
        time.sleep(3)  # the game page loads

        # It plays: the page's "改标题" button reaches the client, which redraws its title.
        before = support.Picture(d.screenshot(os.path.join(SHOTS, "readonly-before.png"))).region(x0 + 34, y0 + 5, 400, 18)
        d.click(x0 + 1064, y0 + 47)
        time.sleep(1)
        after = support.Picture(d.screenshot(os.path.join(SHOTS, "readonly-title.png"))).region(x0 + 34, y0 + 5, 400, 18)
        self.assertGreater(sum(1 for a, b in zip(before, after) if support.colour_distance(a, b) > 30), 20,
                           "the title did not change")
        d.click(x0 + 1240, y0 + 47)  # the page's "退出"
        self.assertEqual(self.process.wait(timeout=20), 0)

        # Nothing kept, and nothing on stderr that would worry a user.
        self.assertEqual(os.listdir(self.data), [])
        with open(log_path, encoding="utf-8", errors="replace") as log:
            printed = log.read()
        if printed.strip():
            print("\nThe client printed with a read-only data directory:\n" + printed, file=sys.stderr)
        for word in ("CRITICAL", "WARNING", "ERROR", "Error", "error", "failed", "Failed", "denied", "Read-only"):
            self.assertNotIn(word, printed)


def damaged(package, item):
    """The package with one data byte of a stored item flipped: its CRC no longer matches."""
    data = bytearray(package)
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        info = archive.getinfo(item)
    assert info.compress_type == zipfile.ZIP_STORED
    name_length = int.from_bytes(data[info.header_offset + 26:info.header_offset + 28], "little")
    extra_length = int.from_bytes(data[info.header_offset + 28:info.header_offset + 30], "little")
    start = info.header_offset + 30 + name_length + extra_length
    data[start + info.file_size // 2] ^= 0x55
    return bytes(data)


def stored_demo_package(without=()):
    """The demo skin zipped with Python's zipfile, every item stored."""
    return support.skin_package(SKIN, compression=zipfile.ZIP_STORED, without=without)


class DamagedPackageMember(unittest.TestCase):
    """A client whose main1.png or cg.txt fails its CRC says what the start-up step says for
    an item it cannot read, and starts nothing."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-faults-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.display = support.VirtualDisplay()

    def tearDown(self):
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def message_box(self, name, package):
        """The start-up message of a client carrying the package: its pixels, after which OK
        ends the run with nothing else shown."""
        client = support.client_with_package(os.path.join(BINARY_DIR, "vorrel"), package,
                                             os.path.join(self.work, "apps", name))
        d = self.display
        process = subprocess.Popen([client], env=d.environment(home=self.home), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            box = d.wait_for_window("^启动失败$")
            time.sleep(0.7)
            self.assertEqual(d.find_windows("^" + TITLE + "$"), [])
            x, y, width, height = d.geometry(box)
            picture = support.Picture(d.screenshot(os.path.join(SHOTS, "damaged-%s.png" % name)))
            pixels = picture.region(x, y, width, height)
            d.press_key(box, "Return")
            self.assertEqual(process.wait(timeout=20), 0)
            self.assertEqual(d.top_level_windows(), [])
            self.assertEqual(os.listdir(os.path.join(self.home, "Desktop")), [])
            return (width, height), pixels
        finally:
            if process.poll() is None:
                process.kill()

    def test_the_callers_message_for_a_damaged_image_and_a_damaged_configuration(self):
        intact = stored_demo_package()
        # Reference boxes: an item that is missing gives the caller's message ("读取图片失败"
        # for the launcher background, "读取ini文件失败" for the configuration).
        missing_image = self.message_box("missing-image", stored_demo_package(without=("config/main1.png",)))
        missing_config = self.message_box("missing-config", stored_demo_package(without=("config/cg.txt",)))
        self.assertNotEqual(missing_image, missing_config)
        # A damaged item is one that cannot be read: the same box, word for word.
        self.assertEqual(self.message_box("damaged-image", damaged(intact, "config/main1.png")), missing_image)
        self.assertEqual(self.message_box("damaged-config", damaged(intact, "config/cg.txt")), missing_config)


class SilentServer:
    """Accepts connections on loopback and never answers them."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.connections = []
        self.stopped = False
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while not self.stopped:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)

    def stop(self):
        self.stopped = True
        self.listener.close()
        for connection in self.connections:
            connection.close()


class LauncherPageThatNeverLoads(unittest.TestCase):
    PLACEHOLDER = (230, 80, 20)

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vorrel-e2e-faults-")
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        self.server = SilentServer()
        r, g, b = self.PLACEHOLDER
        package = support.skin_package(SKIN, {
            "loginCenterColor=3021327": "loginCenterColor=%d" % (r + g * 256 + b * 65536),
            "loginCenterColor=16777215": "loginCenterColor=%d" % (r + g * 256 + b * 65536),
            "url=pkg:///web/launcher.html": "url=http://127.0.0.1:%d/launcher.html" % self.server.port,
        })
        self.executable = support.client_with_package(os.path.join(BINARY_DIR, "vorrel"), package,
                                                      os.path.join(self.work, "apps", "silent launcher"))
        self.display = support.VirtualDisplay()
        self.display.set_background("#3366cc")
        self.display.move_mouse(5, 5)
        self.run_ = None

    def tearDown(self):
        if self.run_ is not None:
            self.run_.stop()
        self.server.stop()
        self.display.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_the_placeholder_stays_and_the_close_button_still_ends_the_run(self):
        d = self.display
        self.run_ = run = LauncherRun(d, self.executable, self.home)
        d.wait_until(lambda: self.server.connections, "the launcher page's connection")
        time.sleep(5)
        picture = run.shot("never-loads")
        area = next(link for link in LINKS if link["type"] == 4)
        for x, y in ((5, 5), (area["width"] // 2, area["height"] // 2), (area["width"] - 6, area["height"] - 6)):
            self.assertEqual(run.web_pixel(picture, x, y), self.PLACEHOLDER)

        cx, cy = run.centre_of(next(link for link in LINKS if link["type"] == 3))
        d.click(cx, cy)
        box = d.wait_for_window(CLOSE_CAPTION)
        d.run(["xdotool", "windowactivate", "--sync", str(box)], check=False)
        d.key("shift+Tab")  # from Cancel, the default, to OK
        d.key("Return")
        self.assertEqual(run.wait_for_exit(), 0)
        self.assertEqual(d.top_level_windows(), [])


if __name__ == "__main__":
    unittest.main()
