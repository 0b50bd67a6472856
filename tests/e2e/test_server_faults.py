"""The demo client when its game server fails: it answers an empty 500, resets the connection,
never answers, or goes away in the middle of the game. The game window shows the client's own
short error page with a link that tries again, and stays usable."""
import http.server
import os
import socket
import struct
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import CLOSE_CAPTION, DEMO_SKIN, TITLE  # noqa: E402

CONFIG = support.DEMO_CONFIG
STRIP = int(CONFIG["global"]["htmlHeadHeight"])
SERVER_PAGE = (150, 30, 160)  # the colour of the server's own error body
GAME_PAGE = (20, 160, 90)

LAUNCHER = """<!DOCTYPE html><html><body style="background:#204060">
<script>location.href = 'vorrel-play:' + location.origin + '/game.html';</script></body></html>"""

# A right click in the game reaches the page as ClientCallJs(2, ...); the page then loads itself
# again, as a game does when it changes scene.
GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:rgb(20,160,90);height:100vh">
<script>
fetch('/report?load').catch(() => {});
window.ClientCallJs = function (code) { if (String(code) === '2') location.reload(); };
</script></body></html>"""


class GameServer:
    """The launcher and game pages on loopback. mode says how the game page is answered: "ok",
    "empty 500", "500 with a page", "reset" (the connection is closed with a reset), or "silent"
    (the request is read and never answered)."""

    def __init__(self):
        self.mode = "ok"
        self.loads = 0
        self.game_requests = 0
        self.held = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?")[0]
                if path == "/launcher.html":
                    return self.reply(200, LAUNCHER.encode())
                if path == "/report":
                    server.loads += 1
                    return self.reply(200, b"ok")
                if path != "/game.html":
                    return self.reply(404, b"")
                server.game_requests += 1
                mode = server.mode
                if mode == "ok":
                    return self.reply(200, GAME.encode())
                if mode == "empty 500":
                    return self.reply(500, b"")
                if mode == "500 with a page":
                    return self.reply(500, b"<!DOCTYPE html><body style='background:rgb(%d,%d,%d)'>maintenance</body>"
                                      % SERVER_PAGE)
                if mode == "reset":
                    self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    self.close_connection = True
                    return None
                server.held.append(self.connection)  # silent: kept open, never answered
                threading.Event().wait(120)
                return None

            def reply(self, status, body):
                support.send_page(self, status, body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, name):
        return "http://127.0.0.1:%d/%s" % (self.port, name)

    def stop(self):
        """The server goes away: its port refuses connections from now on."""
        if self.httpd is None:
            return
        self.httpd.shutdown()
        self.httpd.server_close()
        for connection in self.held:
            try:
                connection.close()
            except OSError:
                pass
        self.httpd = None


class FailingGameServer(unittest.TestCase):
    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-server-", tray=True, background=support.DESKTOP)
        self.addCleanup(self.sandbox.close)
        self.display = self.sandbox.display
        self.server = GameServer()
        self.sandbox.on_close(self.server.stop)
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=self.server.url("launcher.html")))
        self.executable = self.sandbox.client(package, "failing server")
        self.display.move_mouse(5, 5)

    def start(self):
        # A server that never answers counts as failed after 3 s here (30 s for players).
        run = self.sandbox.start(self.executable, output=self.sandbox.log("client.log"),
                                 extra={"VORREL_PAGE_TIMEOUT_SECONDS": "3"})
        run.wait_for_game_window(60)
        return run

    def web_area(self, run):
        x0, y0, w, h = run.geometry()
        return x0, y0 + STRIP, w, h - STRIP

    def error_link(self, run, name):
        """Where the client's error page shows its link (the engine's link colours, blue or the
        purple of a visited address, in the top left of the page), or None."""
        x, y, _, _ = self.web_area(run)
        picture = self.display.shot(name)
        for py in range(y, y + 160, 2):
            for px in range(x, x + 220, 2):
                r, g, b = picture.pixel(px, py)
                if b > 120 and b > r + 40 and b > g + 80:
                    return px, py
        return None

    def page_colour(self, run, name):
        x, y, w, h = self.web_area(run)
        return self.display.shot(name).pixel(x + w // 2, y + h // 2)

    def test_each_failure_shows_the_client_page_whose_link_tries_again(self):
        for mode in ("empty 500", "reset", "silent"):
            with self.subTest(mode=mode):
                self.server.mode = mode
                run = self.start()
                name = "server-" + mode.replace(" ", "-")
                link = self.display.wait_until(lambda: self.error_link(run, name), "the error page", 40)
                # The server is back: the link loads the game.
                self.server.mode = "ok"
                loads = self.server.loads
                self.display.click(link[0] + 2, link[1] + 1)
                self.display.wait_until(lambda: self.server.loads > loads, "the game page after trying again", 30)
                self.display.wait_until(lambda: support.colour_distance(self.page_colour(run, name + "-again"),
                                                                        GAME_PAGE) < 8, "the game drawn", 20)
                self.close_by_its_button(run)

    def test_a_500_with_a_page_of_its_own_shows_that_page(self):
        self.server.mode = "500 with a page"
        run = self.start()
        self.display.wait_until(lambda: support.colour_distance(self.page_colour(run, "server-500-page"),
                                                                SERVER_PAGE) < 8, "the server's page", 30)
        self.assertIsNone(self.error_link(run, "server-500-page"))
        self.close_by_its_button(run)

    def test_a_server_gone_mid_game_leaves_a_usable_window(self):
        d = self.display
        run = self.start()
        d.wait_until(lambda: self.server.loads == 1, "the game page")
        self.server.stop()
        x, y, w, h = self.web_area(run)
        d.click(x + w // 2, y + h // 2, button=3)  # the page loads itself again
        d.wait_until(lambda: self.error_link(run, "server-gone"), "the error page", 40)

        # The settings menu works: its third entry is full screen, and F11 leaves it.
        maximised = run.geometry()
        settings = game_button(11)
        x0, y0, w0, _ = maximised
        d.click(x0 + w0 + settings[0] + 14, y0 + settings[1] + 11)
        time.sleep(0.7)
        for key in ("Down", "Down", "Down", "Return"):
            d.key(key)
        run.wait_for_geometry((0, 0, d.width, d.height), "full screen from the menu")
        d.press_key(run.window, "F11")
        run.wait_for_geometry(maximised, "maximised again")
        # Hidden to the tray with F9, and back with a click on its icon.
        d.press_key(run.window, "F9")
        d.wait_until(lambda: not d.windows_titled(TITLE), "the window to hide")
        self.assertIsNone(run.process.poll())
        self.show_from_the_tray()
        self.close_by_its_button(run)

    def show_from_the_tray(self):
        d = self.display
        tray = [int(w) for w in d.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"], check=False).split()]
        self.assertTrue(tray, "no tray")
        tx, ty, tw, th = d.geometry(tray[0])
        logo = support.demo_image("logo.png").pixel(10, 10)[:3]

        def icon():
            picture = d.shot("server-gone-tray")
            spots = [(x, y) for y in range(ty, ty + th) for x in range(tx, tx + tw)
                     if support.colour_distance(picture.pixel(x, y), logo) < 12]
            return spots[len(spots) // 2] if spots else None
        d.click(*d.wait_until(icon, "the icon in the tray", 10))
        d.wait_until(lambda: d.windows_titled(TITLE), "the window to come back")

    def close_by_its_button(self, run):
        close = game_button(5)
        x0, y0, w, _ = run.geometry()
        self.display.click(x0 + w + close[0] + 14, y0 + close[1] + 11)
        self.display.answer_box(CLOSE_CAPTION, ok=True)
        self.assertEqual(run.wait_for_exit(), 0)


def game_button(button_type):
    """(x, y) of the first [gamebuttonN] of the type, from the window's top right corner."""
    for number in range(1, 10):
        section = CONFIG["gamebutton%d" % number]
        if int(section["type"]) == button_type:
            return int(section["x"]), int(section["y"])
    raise KeyError(button_type)


if __name__ == "__main__":
    unittest.main(verbosity=2)
