"""A page that tries what a careless or hostile page does, served from loopback, against a
branded client: new windows to other programs' schemes, an attachment, forged calls from a frame
of another site, a launcher frame handing over a file: address, a geolocation request. The
desktop's default handler for every scheme tried is a recorder, and the Downloads folder is
watched."""
import functools
import http.server
import os
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import CLOSE_CAPTION, DEMO_SKIN  # noqa: E402
from test_game import game_button, work_area  # noqa: E402

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile")
SCHEMES = ("http", "https", "smb", "sftp", "file", "vorrel-evil", "mailto")
# The game page's blocks (left, top, width, height) in page coordinates.
BLOCKS = {name: (40 + 160 * i, 40, 120, 80) for i, name in enumerate(("smb", "file", "sftp", "custom", "https",
                                                                        "download"))}
BLOCKS["same"] = (40, 160, 120, 80)
BLOCKS["listed"] = (200, 160, 120, 80)
PAY = "https://pay.vorrel.example/checkout?client=vorrel%2Dhostile"  # the client file name, percent-encoded


class HostileServer:
    """Serves the hostile pages on one loopback address; /attachment.bin answers as an
    attachment and /report?... is written down."""

    def __init__(self, address):
        self.reports = []
        self.requests = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                if self.path.startswith("/report?"):
                    server.reports.append(urllib.parse.unquote(self.path[len("/report?"):]))
                    self.send_response(204)
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.end_headers()
                    return
                if self.path == "/attachment.bin":
                    body = b"\x7fELF not really a program\n"
                    self.send_response(200)
                    self.send_header("Content-Type", "application/octet-stream")
                    self.send_header("Content-Disposition", 'attachment; filename="update.bin"')
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer((address, 0), functools.partial(Handler, directory=PAGES))
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def reported(self, prefix):
        return [r for r in self.reports if r.startswith(prefix)]


class HostilePage(unittest.TestCase):
    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-hostile-", background=support.DESKTOP)
        self.addCleanup(self.sandbox.close)
        self.d = self.sandbox.display
        self.game_site = HostileServer("127.0.0.1")
        self.sandbox.on_close(self.game_site.stop)
        self.other_site = HostileServer("127.0.0.2")
        self.sandbox.on_close(self.other_site.stop)
        home = self.sandbox.home
        self.recorder = support.DefaultHandlerRecorder(home, schemes=SCHEMES, mime_types=("text/plain",))
        self.downloads = os.path.join(home, "Downloads")
        os.makedirs(self.downloads)
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as out:
            out.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        port = self.game_site.port
        query = urllib.parse.urlencode({"cross": "http://127.0.0.2:%d" % self.other_site.port,
                                        "listed": "http://localhost:%d" % port})
        launcher = "http://127.0.0.1:%d/launcher.html?%s" % (port, query)
        changes = support.demo_changes(launcher_url=launcher)
        changes["gameheader=vorrel-play:"] = "gameheader=vorrel-play:\nbridgeSites=localhost"
        self.client = self.sandbox.client(support.skin_package(DEMO_SKIN, changes), "vorrel-hostile")

    def downloaded(self):
        found = []
        for folder, _, files in os.walk(self.sandbox.home):
            found += [os.path.join(folder, f) for f in files if "update" in f or "attachment" in f]
        return found + os.listdir(self.downloads)

    def page_point(self, run, name):
        left, top, _, _ = run.geometry()
        x, y, width, height = BLOCKS[name]
        # The game page starts below the title strip, inside the left edge.
        return left + 3 + x + width // 2, top + 27 + y + height // 2

    def pay_button(self, run):
        """The centre of the pay button (type 12), whose address the page may change."""
        x, y, width, height, _ = game_button(12)
        left, top, w, _ = run.geometry()
        maximised = (left, top, w) == work_area(self.d)[:3]
        return left + w + x - (0 if maximised else 3) + width // 2, top + y + height // 2

    def pay_address_after(self, run, previous):
        """Clicks the pay button until it opens something other than previous (the page's call
        may still be on its way), and returns what it opened."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            count = len(self.recorder.addresses())
            self.d.click(*self.pay_button(run))
            self.recorder.wait_for(count + 1)
            opened = self.recorder.addresses()[-1]
            if opened != previous:
                return opened
            time.sleep(0.5)
        return previous

    def test_the_page_reaches_nothing_it_may_not(self):
        d = self.d
        run = self.sandbox.start(self.client, output=self.sandbox.log("client.log")).wait_for_launcher()

        # The launcher's frames carried the marker (one to this site's game page, one to file:)
        # before its play button turned gold; neither handed anything over.
        def play_is_gold():
            pixel = run.web_pixel(run.shot("hostile-launcher"), 100, 60)
            return pixel[0] > 200 and pixel[2] < 100
        d.wait_until(play_is_gold, "the launcher page's frames to have tried", 90)
        self.assertEqual(len(run.titled()), 2, "a launcher frame handed an address over")
        d.click(*run.web_point(100, 60))
        run.wait_for_game_window()
        d.wait_until(lambda: self.game_site.reported("geo="), "the game page's geolocation answer", 60)
        games = [p for p in self.game_site.requests if p.startswith("/game.html")]
        self.assertTrue(games and all("from=main" in p for p in games), games)

        d.wait_until(lambda: self.other_site.reported("external="), "the cross-site frame's report", 60)
        # Permission denied is code 1; an allowed request without a location source would be 2.
        self.assertEqual(self.game_site.reported("geo="), ["geo=denied-1"])
        # The frame of another site found no window.external, and its forged calls on the
        # engine's channel, which every frame sees, changed nothing.
        self.assertEqual(self.other_site.reported("external="), ["external=undefined&channel=yes&forged=done"])

        # New windows: the other programs' schemes first, https last; only https opens.
        for name in ("smb", "file", "sftp", "custom", "https"):
            d.click(*self.page_point(run, name))
            time.sleep(0.3)
        self.recorder.wait_for(1)
        time.sleep(1)
        self.assertEqual(self.recorder.addresses(), ["https://shop.example/pay"])

        # The attachment: a question captioned like the client's confirmations; nothing is
        # written while it is up, and OK opens the address in the browser instead.
        d.click(*self.page_point(run, "download"))
        d.wait_for_window("^" + CLOSE_CAPTION + "$", 30)
        self.assertEqual(self.downloaded(), [])
        d.answer_box(CLOSE_CAPTION, ok=True)
        self.recorder.wait_for(2)
        self.assertEqual(self.recorder.addresses()[1], "http://127.0.0.1:%d/attachment.bin" % self.game_site.port)
        self.assertEqual(self.downloaded(), [])

        # The forged calls did not point the pay button at the phishing page: it opens the
        # skin's address. Then a frame of the game's own site changes it, and one of the
        # listed site (localhost).
        d.click(*self.pay_button(run))
        self.recorder.wait_for(3)
        self.assertEqual(self.recorder.addresses()[2], PAY)
        d.click(*self.page_point(run, "same"))
        self.assertEqual(self.pay_address_after(run, PAY), "https://same.example/")
        d.click(*self.page_point(run, "listed"))
        self.assertEqual(self.pay_address_after(run, "https://same.example/"), "https://listed.example/")
        self.assertNotIn("https://phish.example/", self.recorder.addresses())


if __name__ == "__main__":
    unittest.main()
