"""Shared pieces of the end-to-end tests: a private X server with a window manager (and, on
request, a compositor and a tray), input through xdotool, window queries and screenshots."""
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

    @staticmethod
    def wait_until(condition, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    def find_windows(self, name):
        """Visible windows whose name contains the text."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name], check=False)
        return [int(line) for line in out.split()]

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

    def press_key(self, window, key):
        # Synthetic events sent to a window are ignored by GTK: focus it and type for real.
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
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

    def screenshot(self, path):
        self.run(["import", "-window", "root", path])
        return path

    def pixel(self, path, x, y):
        """(r, g, b) of one pixel of a screenshot."""
        return Picture(path).pixel(x, y)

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


def colour_distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


class DefaultHandlerRecorder:
    """A desktop default handler for http and https addresses that writes each address it is
    given to a file, installed into a home folder's XDG data and config folders."""

    def __init__(self, home):
        self.record = os.path.join(home, "opened-addresses.txt")
        applications = os.path.join(home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        script = os.path.join(home, "record-address.sh")
        with open(script, "w") as out:
            out.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.record)
        os.chmod(script, 0o755)
        with open(os.path.join(applications, "vorrel-recorder.desktop"), "w") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\n"
                      "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n" % script)
        config = os.path.join(home, ".config")
        os.makedirs(config, exist_ok=True)
        for folder in (config, applications):
            with open(os.path.join(folder, "mimeapps.list"), "w") as out:
                out.write("[Default Applications]\nx-scheme-handler/http=vorrel-recorder.desktop\n"
                          "x-scheme-handler/https=vorrel-recorder.desktop\n")

    def addresses(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record) as record:
            return [line for line in record.read().splitlines() if line]

    def wait_for(self, count=1, timeout=20.0):
        return VirtualDisplay.wait_until(lambda: len(self.addresses()) >= count and self.addresses(),
                                         "%d opened address(es)" % count, timeout)


def stop_process(process):
    """Ends a client run that is still going: asked first, then killed."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()


def skin_package(skin_dir, replacements=None, compression=zipfile.ZIP_DEFLATED, without=()):
    """A skin folder zipped with Python's zipfile, with texts of config/cg.txt replaced
    (every occurrence; each must be there) and the items named in without left out."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as archive:
        for folder, _, files in sorted(os.walk(skin_dir)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                item = os.path.relpath(path, skin_dir).replace(os.sep, "/")
                if item in without:
                    continue
                with open(path, "rb") as source:
                    data = source.read()
                if item == "config/cg.txt" and replacements:
                    text = data.decode("utf-8-sig")
                    for old, new in replacements.items():
                        assert old in text, old
                        text = text.replace(old, new)
                    data = b"\xef\xbb\xbf" + text.encode("utf-8")
                archive.writestr(item, data)
    return buffer.getvalue()


def client_with_package(bare_client, package, path):
    """A client at path: the bare client with the package appended."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        with open(bare_client, "rb") as bare:
            out.write(bare.read())
        out.write(package)
    os.chmod(path, 0o755)
    return path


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
