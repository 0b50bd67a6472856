"""The client on a player's own desktop settings: a screen scaled by 2 (GDK_SCALE=2 on 2560 x
1600), and a Chinese locale (zh_CN.UTF-8) for the texts GTK itself supplies."""
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from test_game_input import AccessibilityBus, work_area  # noqa: E402
from vorrel_e2e import CLOSE_CAPTION, DEMO_SKIN, LINKS, link_of_type  # noqa: E402

CONFIG = support.DEMO_CONFIG
SHEET = support.demo_image("style.png")
LOGO = support.demo_image("logo.png")
PAGE_RGB = (20, 160, 90)
SWITCH_RGB = (200, 60, 40)
# A box at page (300, 150), 200 x 120 CSS pixels.
SWITCH = (300, 150, 200, 120)

GAME_PAGE = """<!DOCTYPE html><html><body style="margin:0;background:rgb(20,160,90);height:100vh">
<div style="position:absolute;left:300px;top:150px;width:200px;height:120px;background:rgb(200,60,40)"></div>
</body></html>"""
# The launcher page goes to the game page on a click.
LAUNCHER_PAGE = """<!DOCTYPE html><html><body style="margin:0;background:#204060;height:100vh"
onclick="location.href = 'vorrel-play:' + 'GAME_URL'"></body></html>"""


class Halved:
    """A client run on a screen scaled by 2, seen in logical pixels: screenshots are taken
    down to half size (each 2 x 2 block averaged), window places halved."""

    def __init__(self, run):
        self.run = run

    def screen_point(self, x, y):
        ox, oy = self.run.origin()
        return ox // 2 + x, oy // 2 + y

    def shot(self, name):
        full = self.run.display.screenshot(support.shot_path(name))
        half = support.shot_path(name + "-logical")
        subprocess.run(["convert", full, "-scale", "50%", half], check=True)
        return support.Picture(half)


def check_shaped_like_the_image_when_scaled(test, picture, view):
    """As check_shaped_like_the_image, at points whose neighbours in the image look alike: a
    scaled image is smoothed, so its pixels next to an edge blend with their neighbours."""
    image = support.launcher_image()
    controls = [(l["x"], l["y"], l["x"] + max(l["width"], 120), l["y"] + max(l["height"], 32)) for l in LINKS]
    transparent = opaque = 0
    for y in range(1, image.height - 1, 7):
        for x in range(1, image.width - 1, 7):
            if any(left <= x < right and top <= y < bottom for left, top, right, bottom in controls):
                continue
            r, g, b, a = image.pixel(x, y)
            around = [image.pixel(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)]
            on_screen = picture.pixel(*view.screen_point(x, y))
            if all(p[3] == 0 for p in around):
                test.assertLessEqual(support.colour_distance(on_screen, support.DESKTOP_RGB), 2, (x, y, on_screen))
                transparent += 1
            elif all(p[3] >= 250 and support.colour_distance(p[:3], (r, g, b)) <= 12 for p in around):
                test.assertLessEqual(support.colour_distance(on_screen, (r, g, b)), 12, (x, y, on_screen, (r, g, b)))
                opaque += 1
    test.assertGreater(transparent, 100)
    test.assertGreater(opaque, 1000)


def within_neighbours(colour, image, x, y, slack=6):
    """Each channel of colour lies within the channel's range over the 3 x 3 pixels around
    (x, y) of the image (what smoothing can blend there), give or take slack."""
    around = [image.pixel(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)]
    return all(min(p[c] for p in around) - slack <= colour[c] <= max(p[c] for p in around) + slack
               for c in range(3))


def matches_button_when_scaled(test, picture, view, number, face):
    """The button's opaque pixels on screen are its image's, as smoothing leaves them."""
    link = LINKS[number - 1]
    image = support.button_image(number, face)
    checked = 0
    for y in range(2, image.height - 2, 3):
        for x in range(2, image.width - 2, 5):
            if image.pixel(x, y)[3] < 250:
                continue
            on_screen = picture.pixel(*view.screen_point(link["x"] + x, link["y"] + y))
            test.assertTrue(within_neighbours(on_screen, image, x, y), (number, x, y, on_screen, image.pixel(x, y)))
            checked += 1
    test.assertGreater(checked, 20)


class ScaledByTwo(unittest.TestCase):
    """The demo skin, scaled by 2: the launcher and then the game window show at their logical
    size, with image, shape, buttons and web area where they lie at scale 1."""

    def test_launcher_and_game_window_at_logical_size(self):
        sandbox = support.Sandbox("vorrel-e2e-scale-", compositor=True, background=support.DESKTOP,
                                  width=2560, height=1600)
        self.addCleanup(sandbox.close)
        d = sandbox.display
        pages = os.path.join(sandbox.work, "pages")
        os.makedirs(pages)
        server = sandbox.serve(pages)
        with open(os.path.join(pages, "game.html"), "w") as out:
            out.write(GAME_PAGE)
        with open(os.path.join(pages, "launcher.html"), "w") as out:
            out.write(LAUNCHER_PAGE.replace("GAME_URL", server.url("game.html")))
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=server.url("launcher.html")))
        executable = sandbox.client(package, "scaled game")
        d.move_mouse(5, 5)
        run = support.ClientRun(d, ["env", "GDK_SCALE=2", executable], sandbox.home, sandbox.log("client.log"))
        sandbox.on_close(run.stop)
        run.wait_for_launcher()
        view = Halved(run)

        # The launcher: its image's size in logical pixels, centred, shaped like its image,
        # its buttons' images in place.
        image = support.launcher_image()
        x, y, width, height = d.geometry(run.background)
        self.assertEqual((width, height), (2 * image.width, 2 * image.height))
        self.assertEqual((x // 2, y // 2), ((1280 - image.width) // 2, (800 - image.height) // 2))
        area = link_of_type(4)

        def launcher_page_shows():
            # The launcher page fills the web area, corner to corner.
            p = view.shot("scale2-launcher")
            corners = [p.pixel(*view.screen_point(area["x"] + dx, area["y"] + dy))
                       for dx, dy in ((2, 2), (area["width"] - 3, area["height"] - 3))]
            return p if all(support.colour_distance(c, (0x20, 0x40, 0x60)) <= 6 for c in corners) else None
        picture = d.wait_until(launcher_page_shows, "the launcher page", 60)
        check_shaped_like_the_image_when_scaled(self, picture, view)
        for link_type in (1, 2, 3):
            matches_button_when_scaled(self, picture, view, LINKS.index(link_of_type(link_type)) + 1, "n")

        # Into the game window: maximised onto the work area, in logical pixels.
        d.click(*[2 * v for v in view.screen_point(area["x"] + 40, area["y"] + 40)])
        run.wait_for_game_window()
        area = work_area(d)
        run.wait_for_geometry(area, "the maximised game window")
        x0, y0, w = area[0] // 2, area[1] // 2, area[2] // 2

        def page_shows():
            p = view.shot("scale2-game")
            return p if support.colour_distance(p.pixel(x0 + 100, y0 + 400), PAGE_RGB) <= 6 else None
        picture = d.wait_until(page_shows, "the game page", 60)
        # The strip's top piece stretched along it, the logo, the close button's normal frame.
        top = CONFIG["gamePic2"]
        for column in (300, 600):
            source = (int(top["x"]) + column * 16 // w, 13)
            self.assertLessEqual(support.colour_distance(picture.pixel(x0 + column, y0 + 13), SHEET.pixel(*source)[:3]),
                                 8, column)
        self.assertLessEqual(support.colour_distance(picture.pixel(x0 + 18, y0 + 14), LOGO.pixel(10, 10)[:3]), 8)
        close = CONFIG["gamebutton1"]
        sprite = CONFIG["gamePic%s" % close["image"]]
        for sx, sy in ((sx, sy) for sy in range(2, int(sprite["height"]) - 2, 2)
                       for sx in range(2, int(sprite["width"]) - 2, 3)):
            on_screen = picture.pixel(x0 + w + int(close["x"]) + sx, y0 + int(close["y"]) + sy)
            self.assertTrue(within_neighbours(on_screen, SHEET, int(sprite["x"]) + sx, int(sprite["y"]) + sy),
                            (sx, sy, on_screen))
        # The page starts right below the 27-pixel strip, in CSS pixels of the logical size:
        # its box's corners lie where they lie at scale 1.
        left, top_, bw, bh = SWITCH
        for (px, py), colour in (((left + 2, top_ + 2), SWITCH_RGB), ((left - 3, top_ - 3), PAGE_RGB),
                                 ((left + bw - 3, top_ + bh - 3), SWITCH_RGB), ((left + bw + 2, top_ + bh + 2), PAGE_RGB)):
            self.assertLessEqual(support.colour_distance(picture.pixel(x0 + px, y0 + 27 + py), colour), 6, (px, py))
        self.assertLessEqual(support.colour_distance(picture.pixel(x0 + 100, y0 + 28), PAGE_RGB), 6)
        self.assertGreater(support.colour_distance(picture.pixel(x0 + 100, y0 + 25), PAGE_RGB), 30)


def make_chinese_locale(folder):
    """zh_CN.UTF-8 compiled into folder (for LOCPATH); None with the reason when impossible."""
    if shutil.which("localedef") is None:
        return "localedef is missing (Debian package locales)"
    result = subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(folder, "zh_CN.UTF-8")],
                            capture_output=True, text=True)
    if not os.path.isdir(os.path.join(folder, "zh_CN.UTF-8")):
        return "localedef could not make zh_CN.UTF-8: " + result.stderr.strip()
    return None


class ChineseLocale(unittest.TestCase):

    def test_a_confirmation_has_gtks_chinese_ok_and_cancel(self):
        sandbox = support.Sandbox("vorrel-e2e-zh-", background=support.DESKTOP)
        self.addCleanup(sandbox.close)
        locales = os.path.join(sandbox.work, "locale")
        os.makedirs(locales)
        reason = make_chinese_locale(locales)
        if reason:
            self.skipTest(reason)
        d = sandbox.display
        bus = AccessibilityBus(sandbox)
        executable = sandbox.client(support.skin_package(DEMO_SKIN), "zh game")
        command = bus.command(["env", "-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES",
                               "LANG=zh_CN.UTF-8", "LOCPATH=" + locales, executable])
        run = sandbox.start(command, output=sandbox.log("client.log")).wait_for_launcher()
        d.click(*run.centre_of(link_of_type(3)))  # the launcher's close button asks first
        box = d.wait_for_window("^" + CLOSE_CAPTION + "$")
        d.activate(box)
        time.sleep(1)
        path = d.screenshot(support.shot_path("zh-CN-confirmation"))
        print("\nthe confirmation under zh_CN.UTF-8: " + path)
        nodes = d.wait_until(lambda: bus.tree(CLOSE_CAPTION, depth=8), "the box on the accessibility bus", 30)
        buttons = [n["name"] for n in nodes if n["role"] == "push button"]
        print("its buttons: %r" % buttons)
        self.assertEqual(len(buttons), 2, nodes)
        self.assertTrue(any(name.startswith("确定") for name in buttons), buttons)
        self.assertTrue(any(name.startswith("取消") for name in buttons), buttons)
        d.answer_box(CLOSE_CAPTION, ok=False)
        self.assertIsNone(run.process.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
