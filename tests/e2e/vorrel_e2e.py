"""What the end-to-end tests (and the benchmarks under bench/) share: where the programs and the
demo skin are, a sandbox for a test (a work folder with a home, a private X server with a window
manager and, on request, a compositor and a tray), input through xdotool, window queries and
screenshots, skin packages, runs of the client with its launcher and game windows, and loopback
page servers."""
import configparser
import functools
import http.server
import io
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY_DIR = os.environ.get("VORREL_BINARY_DIR", os.path.join(HERE, "../../build"))
SOURCE_DIR = os.environ.get("VORREL_SOURCE_DIR", os.path.join(HERE, "../.."))
DEMO_SKIN = os.path.join(SOURCE_DIR, "skins", "demo")
# Screenshots stay here for a person to look at.
SHOTS = os.environ.get("VORREL_E2E_SHOTS", os.path.join(tempfile.gettempdir(), "vorrel-e2e-shots"))

# What the demo skin shows: the title of every window of its run, the caption of its close
# confirmation (initname) and of its cache confirmation (clearFlashTitle).
TITLE = "Vorrel 演示 · Star Harbor 星港"
CLOSE_CAPTION = "Star Harbor 星港"
CLEAR_CAPTION = "清除缓存"
# The desktop colour the launcher tests put behind the launcher.
DESKTOP = "#3366cc"
DESKTOP_RGB = (51, 102, 204)


# ---------------------------------------------------------------- the demo skin

def _read_demo_config():
    parser = configparser.ConfigParser(strict=False, interpolation=None, comment_prefixes=(";",))
    with open(os.path.join(DEMO_SKIN, "config", "cg.txt"), encoding="utf-8-sig") as source:
        parser.read_file(source)
    return parser


DEMO_CONFIG = _read_demo_config()


def _demo_links():
    """The demo's [linkN] sections in order: dicts with x, y, width, height, type, url."""
    links = []
    for number in range(1, int(DEMO_CONFIG["global"]["linkCount"]) + 1):
        section = DEMO_CONFIG["link%d" % number]
        links.append({key: (section.get(key, "0") if key == "url" else int(section.get(key, "0")))
                      for key in ("x", "y", "width", "height", "type", "url")})
    return links


LINKS = _demo_links()


def link_of_type(link_type):
    """The first of the demo's links of that type (2 minimise, 3 close, 4 the web area)."""
    return next(link for link in LINKS if link["type"] == link_type)


WEB_AREA = link_of_type(4)
# Server 2's card in the demo's launcher page, from the web area's corner.
SERVER_TWO_CARD = (530, 72)


@functools.lru_cache(maxsize=None)
def demo_image(name):
    """An image of the demo's config folder, with alpha, read once."""
    return Picture(os.path.join(DEMO_SKIN, "config", name), alpha=True)


def launcher_image():
    return demo_image("main1.png")


def button_image(number, face):
    return demo_image("%d_%s.png" % (number, face))


def demo_changes(launcher_url=None, placeholder=None):
    """Replacements for the demo's cg.txt: another address for its launcher page, and the colour
    (r, g, b) its web area shows until that page has loaded."""
    changes = {}
    if placeholder is not None:
        r, g, b = placeholder
        changes["loginCenterColor=3021327"] = changes["loginCenterColor=16777215"] = \
            "loginCenterColor=%d" % (r + g * 256 + b * 65536)
    if launcher_url is not None:
        changes["url=pkg:///web/launcher.html"] = "url=" + launcher_url
    return changes


# ---------------------------------------------------------------- skin packages

def skin_items(skin_dir, replacements=None, without=()):
    """(item name, bytes) of every file of a skin folder in name order, with texts of
    config/cg.txt replaced (every occurrence; each must be there). Items named in without are left
    out; a name there that ends in "/" leaves out that folder."""
    for folder, _, files in sorted(os.walk(skin_dir)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            item = os.path.relpath(path, skin_dir).replace(os.sep, "/")
            if item in without or any(item.startswith(f) for f in without if f.endswith("/")):
                continue
            with open(path, "rb") as source:
                data = source.read()
            if item == "config/cg.txt" and replacements:
                text = data.decode("utf-8-sig")
                for old, new in replacements.items():
                    assert old in text, old
                    text = text.replace(old, new)
                data = b"\xef\xbb\xbf" + text.encode("utf-8")
            yield item, data


def skin_package(skin_dir, replacements=None, compression=zipfile.ZIP_DEFLATED, without=()):
    """A skin folder zipped with Python's zipfile (see skin_items)."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as archive:
        for item, data in skin_items(skin_dir, replacements, without):
            archive.writestr(item, data)
    return buffer.getvalue()


def write_skin(skin_dir, target, replacements=None, without=()):
    """A skin folder copied to target (see skin_items); returns target."""
    for item, data in skin_items(skin_dir, replacements, without):
        path = os.path.join(target, *item.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    return target


def client_with_package(bare_client, package, path):
    """A client at path: the bare client with the package appended."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        with open(bare_client, "rb") as bare:
            out.write(bare.read())
        out.write(package)
    os.chmod(path, 0o755)
    return path


# ---------------------------------------------------------------- the display

def wait_until(condition, what, timeout=30.0):
    """The first true value of condition(), asked every 0.1 s; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


class VirtualDisplay:
    """Xvfb on a free display number, with openbox unless window_manager is False."""

    def __init__(self, width=1280, height=800, window_manager=True, compositor=False, tray=False):
        read_fd, write_fd = os.pipe()
        self._processes = []
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        self.display = ":" + number.decode().strip()
        self.width, self.height = width, height
        self._runtime = tempfile.mkdtemp(prefix="vorrel-e2e-runtime-")
        os.chmod(self._runtime, 0o700)
        if window_manager:
            self._start(["openbox", "--sm-disable"])
            self.wait_until(lambda: self._has_window_manager(), "openbox")
        if compositor:
            self._start(["xcompmgr"])
            time.sleep(0.5)
        if tray:
            self._start(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                         "--height", "28", "--SetDockType", "true"])
            time.sleep(0.5)

    def _start(self, command):
        self._processes.append(subprocess.Popen(command, env=self.environment(), stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL))

    def _has_window_manager(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def environment(self, home=None, extra=None):
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1",
                    "XDG_RUNTIME_DIR": self._runtime})
        env.pop("WAYLAND_DISPLAY", None)
        if home is not None:
            env.update({"HOME": home, "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                        "XDG_CONFIG_HOME": os.path.join(home, ".config")})
        env.update(extra or {})
        return env

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.environment(), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (command, result.stderr))
        return result.stdout

    wait_until = staticmethod(wait_until)

    def find_windows(self, name):
        """Visible windows whose name matches the pattern."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name], check=False)
        return [int(line) for line in out.split()]

    def windows_titled(self, title):
        """Visible windows named exactly so."""
        return self.find_windows("^" + title + "$")

    def wait_for_window(self, name, timeout=30.0):
        return self.wait_until(lambda: (self.find_windows(name) or [None])[0], "window " + name, timeout)

    def top_level_windows(self):
        """Visible client windows (the window manager's own left out)."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "."], check=False)
        return [int(line) for line in out.split()]

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.run(["xdotool", "getwindowgeometry", "--shell", str(window)])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)

    def press_key(self, window, key):
        # Synthetic events sent to a window are ignored by GTK: focus it and type for real.
        self.activate(window)
        self.run(["xdotool", "key", key])

    def key(self, key):
        self.run(["xdotool", "key", key])

    def move_mouse(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x, y, button=1):
        self.move_mouse(x, y)
        self.run(["xdotool", "click", str(button)])

    def mouse_down(self, button=1):
        self.run(["xdotool", "mousedown", str(button)])

    def mouse_up(self, button=1):
        self.run(["xdotool", "mouseup", str(button)])

    def answer_box(self, caption, ok):
        """Answers the message box with exactly that caption: OK, or Cancel (its default); then
        waits for the box to go."""
        box = self.wait_for_window("^" + caption + "$")
        self.activate(box)
        time.sleep(0.3)
        if ok:
            self.key("shift+Tab")  # from Cancel, the default, to OK
        self.key("Return")
        self.wait_until(lambda: not self.windows_titled(caption), "the box to close")

    def screenshot(self, path):
        """The screen now, written whole to path (a run beside this one may be writing the same
        name: each capture goes to a file of its own first)."""
        fd, capture = tempfile.mkstemp(suffix=".png", dir=os.path.dirname(os.path.abspath(path)))
        os.close(fd)
        try:
            self.run(["import", "-window", "root", capture])
            os.replace(capture, path)
        finally:
            if os.path.exists(capture):
                os.unlink(capture)
        return path

    def shot(self, name):
        """The screen now, kept as shot_path(name); the pixels are read from this capture, never
        from what another run left under the same name."""
        target = shot_path(name)
        fd, capture = tempfile.mkstemp(suffix=".png", dir=os.path.dirname(target))
        os.close(fd)
        try:
            self.run(["import", "-window", "root", capture])
            picture = Picture(capture)
            os.replace(capture, target)
        finally:
            if os.path.exists(capture):
                os.unlink(capture)
        return picture

    def window_property(self, window, name):
        return self.run(["xprop", "-id", str(window), name], check=False)

    def is_iconified(self, window):
        return "Iconic" in self.window_property(window, "WM_STATE")

    def transient_for(self, window):
        """The window this one is transient for, or None."""
        out = self.window_property(window, "WM_TRANSIENT_FOR")
        return int(out.split("#")[1].strip(), 16) if "#" in out else None

    def set_background(self, colour):
        """A solid desktop colour that a compositor shows too (it draws the root's pixmap,
        which xsetroot -solid does not set)."""
        self.run(["hsetroot", "-solid", colour])

    def stop(self):
        for process in reversed(self._processes):
            process.terminate()
        for process in self._processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        self.xvfb.terminate()
        try:
            self.xvfb.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
        shutil.rmtree(self._runtime, ignore_errors=True)


class Picture:
    """The pixels of a screenshot (or any image file), read once; with alpha=True each pixel
    is (r, g, b, a)."""

    def __init__(self, path, alpha=False):
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
        self.width, self.height = (int(v) for v in size.stdout.split())
        self.channels = 4 if alpha else 3
        self.rgb = subprocess.run(["convert", path, "-depth", "8", "rgba:-" if alpha else "rgb:-"],
                                  capture_output=True, check=True).stdout

    def pixel(self, x, y):
        offset = (y * self.width + x) * self.channels
        return tuple(self.rgb[offset:offset + self.channels])

    def region(self, x, y, width, height):
        """Every pixel of the rectangle, row by row."""
        return [self.pixel(x + i, y + j) for j in range(height) for i in range(width)]


def shot_path(name):
    """Where the screenshot of that name is kept."""
    os.makedirs(SHOTS, exist_ok=True)
    return os.path.join(SHOTS, name + ".png")


def colour_distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


# ---------------------------------------------------------------- a test's sandbox

def work_folder(test, prefix):
    """An empty temporary folder, removed when the test (or test class) has finished."""
    folder = tempfile.mkdtemp(prefix=prefix)
    (test.addClassCleanup if isinstance(test, type) else test.addCleanup)(shutil.rmtree, folder, True)
    return folder


class Sandbox:
    """A work folder with a home in it (and its Desktop folder on request) and a private display
    (VirtualDisplay's options; with a background colour the desktop shows it). Runs, servers and
    files started through it end with close(), last first, the work folder with them."""

    def __init__(self, prefix, desktop_folder=False, background=None, **display_options):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self._cleanups = [lambda: shutil.rmtree(self.work, ignore_errors=True)]
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Desktop") if desktop_folder else self.home)
        try:
            self.display = VirtualDisplay(**display_options)
            self.on_close(self.display.stop)
            if background:
                self.display.set_background(background)
        except BaseException:
            self.close()
            raise

    def on_close(self, action):
        self._cleanups.append(action)

    def close(self):
        while self._cleanups:
            self._cleanups.pop()()

    def environment(self, extra=None):
        return self.display.environment(home=self.home, extra=extra)

    def client(self, package, name):
        """The bare client of the build with the package appended, as work/apps/name."""
        return client_with_package(os.path.join(BINARY_DIR, "vorrel"), package, os.path.join(self.work, "apps", name))

    def log(self, name):
        """A file of the work folder open for writing, closed on close()."""
        out = open(os.path.join(self.work, name), "w")
        self.on_close(out.close)
        return out

    def start(self, command, output=subprocess.DEVNULL, extra=None):
        """A ClientRun of the command (an executable or an argument list) from the home, with
        the extra environment variables."""
        run = ClientRun(self.display, command, self.home, output, extra)
        self.on_close(run.stop)
        return run

    def serve(self, folder, held=()):
        server = LoopbackPageServer(folder, held)
        self.on_close(server.stop)
        return server


# ---------------------------------------------------------------- a run of the client

def stop_process(process):
    """Ends a client run that is still going: asked first, then killed."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()


class ClientRun:
    """A client started from a home folder under a display: its launcher's two windows (the
    background and its companion, the one transient for it, which holds the web area), then its
    game window. Output goes to output (both streams; None: ours); extra is added to its
    environment."""

    def __init__(self, display, command, home, output=subprocess.DEVNULL, extra=None):
        self.display = display
        self.process = subprocess.Popen([command] if isinstance(command, str) else command,
                                        env=display.environment(home=home, extra=extra), stdout=output,
                                        stderr=subprocess.STDOUT if output is not None else None)
        self.background = self.companion = self.window = None

    def titled(self):
        return self.display.windows_titled(TITLE)

    # The launcher.

    def wait_for_launcher(self, timeout=30.0):
        d = self.display
        d.wait_until(lambda: len(self.titled()) == 2, "the launcher's two windows", timeout)
        windows = self.titled()
        companions = [w for w in windows if d.transient_for(w) is not None]
        assert len(companions) == 1, windows
        self.companion = companions[0]
        self.background = [w for w in windows if w != self.companion][0]
        return self

    def origin(self):
        x, y, _, _ = self.display.geometry(self.background)
        return x, y

    def screen_point(self, x, y):
        ox, oy = self.origin()
        return ox + x, oy + y

    def centre_of(self, link):
        size = button_image(LINKS.index(link) + 1, "n")
        return self.screen_point(link["x"] + size.width // 2, link["y"] + size.height // 2)

    def shot(self, name):
        return self.display.shot(name)

    def web_point(self, x, y):
        return self.screen_point(WEB_AREA["x"] + x, WEB_AREA["y"] + y)

    def web_pixel(self, picture, x, y):
        return picture.pixel(*self.web_point(x, y))

    def wait_for_page(self, timeout=90):
        """Until the launcher page shows: its gold play button in the web area."""
        def page_shows():
            pixel = self.web_pixel(self.shot("wait"), 110, 218)
            return pixel[0] > 200 and pixel[2] < 130
        self.display.wait_until(page_shows, "the launcher page", timeout)

    def pick_server_two(self, timeout=60):
        """Clicks server 2's card in the launcher page until the page has loaded and takes it,
        and the launcher goes."""
        card = self.web_point(*SERVER_TWO_CARD)
        deadline = time.monotonic() + timeout
        while len(self.titled()) == 2 and time.monotonic() < deadline:
            self.display.click(*card)
            time.sleep(2)

    # The game window.

    def wait_for_game_window(self, timeout=120):
        """The one window with the title once the launcher's two are gone. The launcher's windows
        go one by one: its background alone is no game window (known from wait_for_launcher,
        else told by the same window showing alone at two polls in a row)."""
        d = self.display
        launcher = {self.background, self.companion} - {None}
        seen = []

        def game_window():
            windows = self.titled()
            if len(windows) != 1 or windows[0] in launcher or d.transient_for(windows[0]) is not None:
                seen.clear()
                return None
            seen.append(windows[0])
            return windows[0] if launcher or seen[-2:] == [windows[0]] * 2 else None
        self.window = d.wait_until(game_window, "the game window", timeout)
        return self.window

    def geometry(self):
        return self.display.geometry(self.window)

    def wait_for_geometry(self, expected, what, timeout=15):
        self.display.wait_until(lambda: self.geometry() == expected, "%s %s (now %s)" % (what, expected, self.geometry()),
                                timeout)

    def wait_for_exit(self, timeout=20):
        return self.process.wait(timeout=timeout)

    def stop(self):
        stop_process(self.process)


# ---------------------------------------------------------------- checks of the demo's launcher

def matches_button(test, picture, run, number, face):
    """Pixels of the button on screen are those of its image for that face (opaque pixels)."""
    link = LINKS[number - 1]
    image = button_image(number, face)
    checked = 0
    for y in range(2, image.height - 2, 3):
        for x in range(2, image.width - 2, 5):
            r, g, b, a = image.pixel(x, y)
            if a < 250:
                continue
            on_screen = picture.pixel(*run.screen_point(link["x"] + x, link["y"] + y))
            if colour_distance(on_screen, (r, g, b)) > 10:
                return False
            checked += 1
    test.assertGreater(checked, 20)
    return True


def check_shaped_like_the_image(test, picture, run, opaque_from=250):
    """Where main1.png is fully transparent the desktop shows; where it is opaque and no
    control lies, its own colour shows."""
    image = launcher_image()
    controls = [(l["x"], l["y"], l["x"] + max(l["width"], 120), l["y"] + max(l["height"], 32)) for l in LINKS]
    transparent = opaque = 0
    for y in range(0, image.height, 7):
        for x in range(0, image.width, 7):
            if any(left <= x < right and top <= y < bottom for left, top, right, bottom in controls):
                continue
            r, g, b, a = image.pixel(x, y)
            on_screen = picture.pixel(*run.screen_point(x, y))
            if a == 0:
                test.assertLessEqual(colour_distance(on_screen, DESKTOP_RGB), 2, (x, y, on_screen))
                transparent += 1
            elif a >= opaque_from:
                test.assertLessEqual(colour_distance(on_screen, (r, g, b)), 12, (x, y, on_screen, (r, g, b)))
                opaque += 1
    test.assertGreater(transparent, 100)
    test.assertGreater(opaque, 1000)


# ---------------------------------------------------------------- around the client

class DefaultHandlerRecorder:
    """A desktop default handler for the schemes (http and https unless told otherwise) and
    MIME types given that writes each address it is given to a file, installed into a home
    folder's XDG data and config folders."""

    def __init__(self, home, schemes=("http", "https"), mime_types=()):
        self.record = os.path.join(home, "opened-addresses.txt")
        applications = os.path.join(home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        script = os.path.join(home, "record-address.sh")
        with open(script, "w") as out:
            out.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.record)
        os.chmod(script, 0o755)
        with open(os.path.join(applications, "vorrel-recorder.desktop"), "w") as out:
            types = ["x-scheme-handler/" + scheme for scheme in schemes] + list(mime_types)
            out.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\n"
                      "MimeType=%s;\nNoDisplay=true\n" % (script, ";".join(types)))
        config = os.path.join(home, ".config")
        os.makedirs(config, exist_ok=True)
        for folder in (config, applications):
            with open(os.path.join(folder, "mimeapps.list"), "w") as out:
                out.write("[Default Applications]\n" + "".join("%s=vorrel-recorder.desktop\n" % t for t in types))

    def addresses(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record) as record:
            return [line for line in record.read().splitlines() if line]

    def wait_for(self, count=1, timeout=20.0):
        return wait_until(lambda: len(self.addresses()) >= count and self.addresses(),
                          "%d opened address(es)" % count, timeout)


def send_page(handler, status, body):
    """An uncached HTML answer from a test server's request handler."""
    handler.send_response(status)
    handler.send_header("Content-Type", "text/html")
    handler.send_header("Content-Length", str(len(body)))
    handler.send_header("Cache-Control", "no-store")
    handler.end_headers()
    handler.wfile.write(body)


class LoopbackPageServer:
    """Serves a folder on 127.0.0.1 (a free port). Requests for held names wait until
    release() is called, so a test sees what shows while a page is still loading."""

    def __init__(self, folder, held=()):
        self.released = threading.Event()
        self.requests = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                if os.path.basename(self.path.split("?")[0]) in held:
                    server.released.wait(60)
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return "http://127.0.0.1:%d/%s" % (self.port, name)

    def release(self):
        self.released.set()

    def stop(self):
        self.released.set()
        self.httpd.shutdown()
        self.httpd.server_close()
