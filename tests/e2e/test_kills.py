"""The demo client killed with SIGKILL at chosen moments (launcher showing, hand-over, game page
loading, playing, the cookie store being written): the next start reaches the game every time,
and every login the engine had written to its cookie store before a kill is still there.
bench/kills runs the same with many kills at random moments."""
import http.server
import os
import random
import signal
import sqlite3
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import DEMO_SKIN  # noqa: E402

CLIENT_NAME = "killed game"
STAGES = ("launcher", "hand-over", "loading", "playing", "cookie store")

LAUNCHER = """<!DOCTYPE html><html><body style="background:#204060"><script>
fetch('/report?handover').catch(() => {});
location.href = 'vorrel-play:' + location.origin + '/game.html';
</script></body></html>"""

# The game reports the logins it finds, stores a new one (persistent cookie login<N>), tells the
# server, and then keeps rewriting a cookie for a while so that the store is busy.
GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:rgb(20,160,90);height:100vh"><script>
function report(what) { return fetch('/report?' + what).catch(() => {}); }
report('load&cookies=' + encodeURIComponent(document.cookie));
document.cookie = 'login%(number)d=yes; max-age=86400; path=/';
report('stored&number=%(number)d').then(() => {
  report('churn');
  let n = 0;
  const timer = setInterval(() => {
    document.cookie = 'churn' + (n %% 20) + '=' + n + '; max-age=86400; path=/';
    if (++n >= 400) clearInterval(timer);
  }, 3);
});
</script></body></html>"""


class KillServer:
    """Serves the launcher and game pages on loopback; both answers are held back a moment so
    that the launcher and the loading game page can be caught. Records what the pages report."""

    def __init__(self, delay=0.8):
        self.events = []  # (what, monotonic time, query)
        self.condition = threading.Condition()
        self.number = 0
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path, _, query = self.path.partition("?")
                if path == "/launcher.html":
                    server.record("launcher", query)
                    time.sleep(delay)
                    return self.reply(LAUNCHER)
                if path == "/game.html":
                    with server.condition:
                        server.number += 1
                        number = server.number
                    server.record("loading", query)
                    time.sleep(delay)
                    return self.reply(GAME % {"number": number})
                if path == "/report":
                    server.record(query.split("&")[0], query)
                    return self.reply("ok")
                return self.reply("", 404)

            def reply(self, text, status=200):
                try:
                    support.send_page(self, status, text.encode())
                except OSError:
                    pass  # the client was killed while it waited for the answer

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def record(self, what, query):
        with self.condition:
            self.events.append((what, time.monotonic(), query))
            self.condition.notify_all()

    def mark(self):
        with self.condition:
            return len(self.events)

    def wait_for(self, what, since, timeout=60):
        """The first event of that kind from index since on: (what, time, query)."""
        deadline = time.monotonic() + timeout
        with self.condition:
            while True:
                for event in self.events[since:]:
                    if event[0] == what:
                        return event
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("timed out waiting for " + what)
                self.condition.wait(left)

    def url(self, name):
        return "http://127.0.0.1:%d/%s" % (self.port, name)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def stored_logins(home):
    """Names of the login cookies in the engine's cookie store (read only), or None when the
    store is not there yet or cannot be read at the moment."""
    path = os.path.join(home, ".local", "share", CLIENT_NAME, "webkit", "cookies.sqlite")
    if not os.path.exists(path):
        return None
    try:
        connection = sqlite3.connect("file:%s?mode=ro" % urllib.parse.quote(path), uri=True, timeout=5)
        try:
            return {row[0] for row in connection.execute("SELECT name FROM moz_cookies WHERE name LIKE 'login%'")}
        finally:
            connection.close()
    except sqlite3.Error:
        return None


def marked_processes(mark):
    needle = ("VORREL_KILL_RUN=%s" % mark).encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/environ" % entry, "rb") as environ:
                    if needle in environ.read() + b"\0":
                        found.append(int(entry))
            except OSError:
                pass
    return found


class KillScenario:
    """A client with the pages of a KillServer, started and killed again and again with the same
    home. written holds the logins the cookie store held before some kill."""

    def __init__(self, sandbox, rng=None):
        self.sandbox = sandbox
        self.server = KillServer()
        sandbox.on_close(self.server.stop)
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=self.server.url("launcher.html")))
        self.executable = sandbox.client(package, CLIENT_NAME)
        self.written = set()
        self.rng = rng or random.Random()
        self.starts = 0

    def kill_at(self, stage, jitter=0.0):
        """Starts the client, checks the logins its page finds when it gets that far, and kills it
        at the stage (jitter seconds later). Raises AssertionError on a failed start or a lost
        login."""
        self.starts += 1
        mark = "%d-%d" % (os.getpid(), self.starts)
        since = self.server.mark()
        run = self.sandbox.start(self.executable, extra={"VORREL_KILL_RUN": mark})
        try:
            if stage == "launcher":
                self.server.wait_for("launcher", since)
            elif stage == "hand-over":
                self.server.wait_for("handover", since)
            elif stage == "loading":
                self.server.wait_for("loading", since)
            else:
                self.check_logins(self.server.wait_for("load", since))
                if stage == "cookie store":
                    self.server.wait_for("churn", since)
                else:
                    self.server.wait_for("stored", since)
            time.sleep(jitter)
            # What the store holds now was written before the kill.
            self.written |= stored_logins(self.sandbox.home) or set()
            run.process.send_signal(signal.SIGKILL)
            run.process.wait(timeout=10)
        finally:
            run.stop()
        # The engine's processes follow the client.
        support.wait_until(lambda: not marked_processes(mark), "the engine's processes to end", 20)

    def check_logins(self, load_event):
        cookies = urllib.parse.parse_qs(load_event[2]).get("cookies", [""])[0]
        found = {part.split("=")[0].strip() for part in cookies.split(";") if part.strip()}
        missing = self.written - found
        if missing:
            raise AssertionError("logins lost after a kill: %s (the page found %s)" % (sorted(missing), cookies))

    def final_check(self):
        """One more start that must reach the game and find every login written before a kill."""
        since = self.server.mark()
        run = self.sandbox.start(self.executable)
        try:
            self.check_logins(self.server.wait_for("load", since))
            run.wait_for_game_window(30)
        finally:
            run.stop()


class KilledAtEveryStage(unittest.TestCase):
    def test_each_start_after_a_kill_reaches_the_game_and_keeps_the_logins(self):
        sandbox = support.Sandbox("vorrel-e2e-kills-")
        self.addCleanup(sandbox.close)
        scenario = KillScenario(sandbox, random.Random(15))
        # Two rounds: the second starts on a profile that was killed at every stage.
        for stage in STAGES + STAGES:
            with self.subTest(stage=stage):
                scenario.kill_at(stage, scenario.rng.uniform(0, 0.3))
        self.assertTrue(scenario.written, "no login reached the cookie store before a kill")
        scenario.final_check()


if __name__ == "__main__":
    unittest.main(verbosity=2)
