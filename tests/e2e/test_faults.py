"""The real client when things around it go wrong: a read-only XDG data directory, a package
whose member is damaged, and a launcher page that never arrives."""
import io
import os
import socket
import subprocess
import sys
import threading
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import BINARY_DIR, CLOSE_CAPTION, DEMO_SKIN, TITLE, WEB_AREA, link_of_type  # noqa: E402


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
        self.sandbox = support.Sandbox("vorrel-e2e-faults-", desktop_folder=True)
        self.addCleanup(self.sandbox.close)
        self.data = os.path.join(self.sandbox.home, ".local", "share")
        os.makedirs(self.data)
        self.sandbox.on_close(lambda: os.chmod(self.data, 0o755))

    def test_the_client_starts_and_plays_and_says_nothing_alarming(self):
        d = self.sandbox.display
        command = read_only_command(self.data, [os.path.join(BINARY_DIR, "vorrel-demo")])
        log_path = os.path.join(self.sandbox.work, "stderr.txt")
        with open(log_path, "w") as log:
            run = self.sandbox.start(command, output=log)
        run.wait_for_launcher(60)
        run.pick_server_two()
        window = run.wait_for_game_window(60)
        x0, y0, _, _ = d.geometry(window)
        d.move_mouse(x0 + 640, y0 + 400)
        time.sleep(3)  # the game page loads

        # It plays: the page's "改标题" button reaches the client, which redraws its title.
        before = d.shot("readonly-before").region(x0 + 34, y0 + 5, 400, 18)
        d.click(x0 + 1064, y0 + 47)
        time.sleep(1)
        after = d.shot("readonly-title").region(x0 + 34, y0 + 5, 400, 18)
        self.assertGreater(sum(1 for a, b in zip(before, after) if support.colour_distance(a, b) > 30), 20,
                           "the title did not change")
        d.click(x0 + 1240, y0 + 47)  # the page's "退出"
        self.assertEqual(run.wait_for_exit(), 0)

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
    return support.skin_package(DEMO_SKIN, compression=zipfile.ZIP_STORED, without=without)


class DamagedPackageMember(unittest.TestCase):
    """A client whose main1.png or cg.txt fails its CRC says what the start-up step says for
    an item it cannot read, and starts nothing."""

    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-faults-", desktop_folder=True)
        self.addCleanup(self.sandbox.close)

    def message_box(self, name, package):
        """The start-up message of a client carrying the package: its pixels, after which OK
        ends the run with nothing else shown."""
        d = self.sandbox.display
        run = self.sandbox.start(self.sandbox.client(package, name))
        box = d.wait_for_window("^启动失败$")
        time.sleep(0.7)
        self.assertEqual(d.windows_titled(TITLE), [])
        x, y, width, height = d.geometry(box)
        pixels = d.shot("damaged-%s" % name).region(x, y, width, height)
        d.press_key(box, "Return")
        self.assertEqual(run.wait_for_exit(), 1)  # a start-up failure is no success
        self.assertEqual(d.top_level_windows(), [])
        self.assertEqual(os.listdir(os.path.join(self.sandbox.home, "Desktop")), [])
        return (width, height), pixels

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
        self.sandbox = support.Sandbox("vorrel-e2e-faults-", background=support.DESKTOP)
        self.addCleanup(self.sandbox.close)
        self.server = SilentServer()
        self.sandbox.on_close(self.server.stop)
        package = support.skin_package(DEMO_SKIN, support.demo_changes(
            launcher_url="http://127.0.0.1:%d/launcher.html" % self.server.port, placeholder=self.PLACEHOLDER))
        self.executable = self.sandbox.client(package, "silent launcher")
        self.sandbox.display.move_mouse(5, 5)

    def test_the_placeholder_stays_and_the_close_button_still_ends_the_run(self):
        d = self.sandbox.display
        run = self.sandbox.start(self.executable).wait_for_launcher()
        d.wait_until(lambda: self.server.connections, "the launcher page's connection")
        time.sleep(5)
        picture = run.shot("never-loads")
        area = WEB_AREA
        for x, y in ((5, 5), (area["width"] // 2, area["height"] // 2), (area["width"] - 6, area["height"] - 6)):
            self.assertEqual(run.web_pixel(picture, x, y), self.PLACEHOLDER)

        d.click(*run.centre_of(link_of_type(3)))
        d.answer_box(CLOSE_CAPTION, ok=True)
        self.assertEqual(run.wait_for_exit(), 0)
        self.assertEqual(d.top_level_windows(), [])


if __name__ == "__main__":
    unittest.main()
