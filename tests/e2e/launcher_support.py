"""What the launcher's end-to-end tests share: the demo skin's links and images, a run of the
client with the launcher's two windows found, and checks of what the screen shows."""
import configparser
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

BINARY_DIR = os.environ.get("VORREL_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build"))
SOURCE_DIR = os.environ.get("VORREL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
SKIN = os.path.join(SOURCE_DIR, "skins", "demo")
DESKTOP = (51, 102, 204)  # the root colour behind the launcher
TITLE = "Vorrel 演示 · Star Harbor 星港"
CLOSE_CAPTION = "^Star Harbor 星港$"  # initname


def demo_links():
    """The demo's [linkN] sections in order: dicts with x, y, width, height, type, url."""
    parser = configparser.ConfigParser(strict=False, interpolation=None, comment_prefixes=(";",))
    with open(os.path.join(SKIN, "config", "cg.txt"), encoding="utf-8-sig") as source:
        parser.read_file(source)
    links = []
    for number in range(1, int(parser["global"]["linkCount"]) + 1):
        section = parser["link%d" % number]
        links.append({key: (section.get(key, "0") if key == "url" else int(section.get(key, "0")))
                      for key in ("x", "y", "width", "height", "type", "url")})
    return links


LINKS = demo_links()
# Screenshots stay here for a person to look at.
SHOTS = os.path.join(tempfile.gettempdir(), "vorrel-launcher-shots")
os.makedirs(SHOTS, exist_ok=True)
IMAGE = support.Picture(os.path.join(SKIN, "config", "main1.png"), alpha=True)


def button_image(number, face):
    return support.Picture(os.path.join(SKIN, "config", "%d_%s.png" % (number, face)), alpha=True)


class LauncherRun:
    """The client started from a temporary home under a display; the launcher's two windows."""

    def __init__(self, display, executable, home):
        self.display = display
        self.process = subprocess.Popen([executable], env=display.environment(home=home),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display.wait_until(lambda: len(display.find_windows("^" + TITLE + "$")) == 2, "the launcher's two windows")
        windows = display.find_windows("^" + TITLE + "$")
        companions = [w for w in windows if display.transient_for(w) is not None]
        assert len(companions) == 1, windows
        self.companion = companions[0]
        self.background = [w for w in windows if w != self.companion][0]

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
        path = os.path.join(SHOTS, "%s.png" % name)
        self.display.screenshot(path)
        return support.Picture(path)

    def web_pixel(self, picture, x, y):
        area = next(link for link in LINKS if link["type"] == 4)
        return picture.pixel(*self.screen_point(area["x"] + x, area["y"] + y))

    def wait_for_page(self, timeout=90):
        """Until the launcher page shows: its gold play button in the web area."""
        def page_shows():
            pixel = self.web_pixel(self.shot("wait"), 110, 218)
            return pixel[0] > 200 and pixel[2] < 130
        self.display.wait_until(page_shows, "the launcher page", timeout)

    def wait_for_exit(self, timeout=20):
        return self.process.wait(timeout=timeout)

    def stop(self):
        support.stop_process(self.process)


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
            if support.colour_distance(on_screen, (r, g, b)) > 10:
                return False
            checked += 1
    test.assertGreater(checked, 20)
    return True


def check_shaped_like_the_image(test, picture, run, opaque_from=250):
    """Where main1.png is fully transparent the desktop shows; where it is opaque and no
    control lies, its own colour shows."""
    controls = [(l["x"], l["y"], l["x"] + max(l["width"], 120), l["y"] + max(l["height"], 32)) for l in LINKS]
    transparent = opaque = 0
    for y in range(0, IMAGE.height, 7):
        for x in range(0, IMAGE.width, 7):
            if any(left <= x < right and top <= y < bottom for left, top, right, bottom in controls):
                continue
            r, g, b, a = IMAGE.pixel(x, y)
            on_screen = picture.pixel(*run.screen_point(x, y))
            if a == 0:
                test.assertLessEqual(support.colour_distance(on_screen, DESKTOP), 2, (x, y, on_screen))
                transparent += 1
            elif a >= opaque_from:
                test.assertLessEqual(support.colour_distance(on_screen, (r, g, b)), 12, (x, y, on_screen, (r, g, b)))
                opaque += 1
    test.assertGreater(transparent, 100)
    test.assertGreater(opaque, 1000)


