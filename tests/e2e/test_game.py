"""The game window of the real demo client as a user meets it, under its own X server with
openbox and a tray (trayer): from the launcher page to the end of the run."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import BINARY_DIR, CLEAR_CAPTION, CLOSE_CAPTION, DEMO_SKIN, TITLE  # noqa: E402

CONFIG = support.DEMO_CONFIG
GLOBAL = CONFIG["global"]
MIN_WIDTH, MIN_HEIGHT = int(GLOBAL["minGameWidth"]), int(GLOBAL["minGameHeight"])
STRIP = 27
SHEET = support.demo_image("style.png")
LOGO = support.demo_image("logo.png")


def game_button(button_type):
    """(x, y, width, height, sprite) of the first [gamebuttonN] of the type."""
    for number in range(1, 10):
        section = CONFIG["gamebutton%d" % number]
        if int(section["type"]) == button_type:
            sprite = CONFIG["gamePic%s" % section["image"]]
            return (int(section["x"]), int(section["y"]), int(sprite["width"]), int(sprite["height"]), sprite)
    raise KeyError(button_type)


def work_area(display):
    values = [int(v) for v in display.run(["xprop", "-root", "_NET_WORKAREA"]).split("=")[1].split(",")[:4]]
    return tuple(values)


def mouse_drag(display, start, end, steps=8):
    display.move_mouse(*start)
    display.mouse_down()
    for i in range(1, steps + 1):
        display.move_mouse(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    time.sleep(0.2)
    display.mouse_up()
    time.sleep(0.5)


class GameFromTheDemoLauncher(unittest.TestCase):
    """One run of the demo client: the launcher's page picks server 2, then the tests go
    through the game window in order."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = support.Sandbox("vorrel-e2e-game-", tray=True, background=support.DESKTOP)
        cls.addClassCleanup(cls.sandbox.close)
        cls.display = cls.sandbox.display
        cls.recorder = support.DefaultHandlerRecorder(cls.sandbox.home)
        cls.run_ = cls.sandbox.start(os.path.join(BINARY_DIR, "vorrel-demo"), output=cls.sandbox.log("client.log"))
        try:
            cls.pick_a_server()
        except Exception:
            cls.display.shot("game-no-game-window")
            raise

    @classmethod
    def pick_a_server(cls):
        cls.run_.wait_for_launcher()
        # Once the launcher page has loaded, its list shows server 2's card.
        time.sleep(3)
        cls.run_.pick_server_two()
        cls.run_.wait_for_game_window()
        cls.display.move_mouse(640, 400)
        # The game page has loaded once its dark sky shows below the strip.
        cls.display.wait_until(lambda: sum(cls.display.shot("game-loading").pixel(200, 500)) < 200, "the game page", 60)

    def button_centre(self, button_type):
        x, y, width, height, _ = game_button(button_type)
        left, top, w, _ = self.run_.geometry()
        maximised = (left, top, w) == work_area(self.display)[:3]
        return left + w + x - (0 if maximised else 3) + width // 2, top + y + height // 2

    def test_1_opens_maximised_on_the_work_area_with_the_skin_drawn(self):
        d, run = self.display, self.run_
        area = work_area(d)
        self.assertEqual(run.geometry(), area)
        picture = d.shot("game-maximised")
        x0, y0 = area[0], area[1]
        # The top edge piece stretched along the strip (nearest pixel), column 7 of 16.
        top = CONFIG["gamePic2"]
        for column in (300, 600):
            source = (int(top["x"]) + column * 16 // area[2], 13)
            self.assertLessEqual(support.colour_distance(picture.pixel(x0 + column, y0 + 13), SHEET.pixel(*source)[:3]),
                                 6, column)
        # The logo at (logx, logy).
        self.assertLessEqual(support.colour_distance(picture.pixel(x0 + 8 + 10, y0 + 4 + 10), LOGO.pixel(10, 10)[:3]), 6)
        # The close button's normal frame at the right end of the strip.
        bx, by, bw, bh, sprite = game_button(5)
        for sx, sy in ((4, 11), (14, 11), (20, 5)):
            self.assertLessEqual(support.colour_distance(picture.pixel(x0 + area[2] + bx + sx, y0 + by + sy),
                                                         SHEET.pixel(int(sprite["x"]) + sx, int(sprite["y"]) + sy)[:3]),
                                 6, (sx, sy))
        # The title text in titleColor (11197680 = RGB(240, 220, 170)) somewhere after the logo.
        title = picture.region(x0 + 34, y0 + 5, 200, 18)
        colour = (240, 220, 170)
        self.assertTrue(any(support.colour_distance(p, colour) < 40 for p in title), "no title text drawn")
        # Below the strip the game page shows (its dark sky), not the dialog colour.
        dark = [p for p in (picture.pixel(x0 + 200, y0 + 500), picture.pixel(x0 + 900, y0 + 650),
                            picture.pixel(x0 + 500, y0 + 300)) if sum(p) < 200]
        self.assertGreaterEqual(len(dark), 2)

    def test_2_double_click_on_the_strip_restores_to_the_minimum_size(self):
        d, run = self.display, self.run_
        area = work_area(d)
        d.move_mouse(area[0] + 500, area[1] + 12)
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "60", "1"])
        expected = (max(0, (area[0] + area[2] - MIN_WIDTH - area[0]) // 2),
                    max(0, (area[1] + area[3] - MIN_HEIGHT - area[1]) // 2), MIN_WIDTH, MIN_HEIGHT)
        run.wait_for_geometry(expected, "the first restore rectangle")
        # The page follows the new size: its dark sky fills the frame's inside.
        d.wait_until(lambda: sum(d.shot("game-restored").pixel(expected[0] + 500, expected[1] + 150)) < 200,
                     "the page to fill the restored window", 15)
        picture = d.shot("game-restored")
        # Framed now: the left border piece at x 0..2 of the window.
        left = CONFIG["gamePic4"]
        self.assertLessEqual(support.colour_distance(picture.pixel(expected[0] + 1, expected[1] + 300),
                                                     SHEET.pixel(int(left["x"]) + 1, 20)[:3]), 8)

    def test_3_dragging_the_title_strip_moves_the_window(self):
        d, run = self.display, self.run_
        x, y, w, h = run.geometry()
        mouse_drag(d, (x + 400, y + 12), (x + 400 - 90, y + 12 + 45))
        run.wait_for_geometry((x - 90, y + 45, w, h), "the dragged window")

    def test_4_dragging_a_border_resizes_never_below_the_minimum(self):
        d, run = self.display, self.run_
        x, y, w, h = run.geometry()
        mouse_drag(d, (x + w - 1, y + h - 1), (x + w + 100, y + h + 20))
        run.wait_for_geometry((x, y, w + 101, h + 21), "the grown window")
        x, y, w, h = run.geometry()
        mouse_drag(d, (x + w - 1, y + h // 2), (x + 300, y + h // 2))
        time.sleep(0.5)
        self.assertEqual(run.geometry(), (x, y, MIN_WIDTH, h))
        mouse_drag(d, (x + 1, y + h - 1), (x + 400, y + 200))
        time.sleep(0.5)
        nx, ny, nw, nh = run.geometry()
        self.assertEqual((ny, nh), (y, MIN_HEIGHT))
        self.assertGreaterEqual(nw, MIN_WIDTH)
        self.assertEqual(nx + nw, x + MIN_WIDTH)

    def test_5_double_click_maximises_again_and_f11_covers_the_screen(self):
        d, run = self.display, self.run_
        x, y, w, h = run.geometry()
        d.move_mouse(x + 500, y + 12)
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "60", "1"])
        run.wait_for_geometry(work_area(d), "the maximised window")
        d.press_key(run.window, "F11")
        run.wait_for_geometry((0, 0, d.width, d.height), "full screen")
        picture = d.shot("game-fullscreen")
        r, g, b = picture.pixel(640, 10)  # the page, no title strip
        self.assertLess(r + g + b, 200)
        d.press_key(run.window, "F11")
        run.wait_for_geometry(work_area(d), "maximised again")

    def test_6_settings_menu_opens_under_its_button(self):
        d, run = self.display, self.run_
        bx, by = self.button_centre(11)
        left, bottom = bx - 14, by - 11 + 22
        d.move_mouse(bx, by)
        time.sleep(0.5)
        before = d.shot("game-before-menu")
        d.click(bx, by)
        time.sleep(1)
        picture = d.shot("game-menu")

        def light(p, x, y):
            return all(c > 235 for c in p.pixel(x, y))

        # The menu's light face: from one pixel below the button, under the button (slid left
        # only as far as the screen edge needs), where the page showed before.
        self.assertFalse(light(picture, left + 10, bottom))
        self.assertTrue(light(picture, left + 10, bottom + 3))
        self.assertTrue(light(picture, left + 10, bottom + 80))
        self.assertFalse(light(before, left + 10, bottom + 80))
        # Its third entry is full screen: pick it with the keyboard.
        d.key("Down")
        d.key("Down")
        d.key("Down")
        d.key("Return")
        run.wait_for_geometry((0, 0, d.width, d.height), "full screen from the menu")
        d.press_key(run.window, "F11")
        run.wait_for_geometry(work_area(d), "maximised again")

    def hide_and_find_icon(self):
        d, run = self.display, self.run_
        d.press_key(run.window, "F9")
        d.wait_until(lambda: not d.windows_titled(TITLE), "the window to hide")
        tray = [int(w) for w in d.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"], check=False).split()]
        self.assertTrue(tray, "no tray")
        tx, ty, tw, th = d.geometry(tray[0])

        def icon_spots():
            # The icon is the logo: its light centre in the tray.
            picture = d.shot("game-tray")
            return [(x, y) for y in range(ty, ty + th) for x in range(tx, tx + tw)
                    if support.colour_distance(picture.pixel(x, y), LOGO.pixel(10, 10)[:3]) < 12]
        spots = d.wait_until(icon_spots, "the icon in the tray", 10)
        self.assertIsNone(run.process.poll())
        return spots[len(spots) // 2]

    def test_7_f9_hides_to_the_tray_and_a_click_on_the_icon_brings_it_back(self):
        d, run = self.display, self.run_
        d.click(*self.hide_and_find_icon())
        d.wait_until(lambda: d.windows_titled(TITLE), "the window to come back")
        self.assertEqual(run.geometry(), work_area(d))

    def test_7b_the_icon_menu_dismissed_or_declined_brings_the_window_back(self):
        d, run = self.display, self.run_
        d.click(*self.hide_and_find_icon(), button=3)
        time.sleep(1)
        d.key("Escape")
        d.wait_until(lambda: d.windows_titled(TITLE), "the window after a dismissed menu")
        d.click(*self.hide_and_find_icon(), button=3)
        time.sleep(1)
        d.key("Down")
        d.key("Return")  # "退出游戏", the close confirmation
        d.answer_box(CLOSE_CAPTION, ok=False)
        d.wait_until(lambda: d.windows_titled(TITLE), "the window after a declined close")
        self.assertIsNone(run.process.poll())
        # The window manager's close (Alt+F4) asks too.
        d.press_key(run.window, "alt+F4")
        d.answer_box(CLOSE_CAPTION, ok=False)
        self.assertIsNone(run.process.poll())

    def test_8_the_page_changes_the_title_and_the_pay_link(self):
        d, run = self.display, self.run_
        x0, y0, _, _ = run.geometry()
        before = d.shot("game-before-title").region(x0 + 34, y0 + 5, 400, 18)
        # The page's "改标题" and "充值 100 金币" buttons (right end of its bar, below the strip).
        d.click(x0 + 1064, y0 + 47)
        time.sleep(1)
        after = d.shot("game-title").region(x0 + 34, y0 + 5, 400, 18)
        changed = sum(1 for a, b in zip(before, after) if support.colour_distance(a, b) > 30)
        self.assertGreater(changed, 20, "the title did not change")
        d.click(x0 + 1155, y0 + 47)
        time.sleep(1)
        d.click(*self.button_centre(12))
        self.assertIn("https://pay.vorrel.example/checkout?server=2&coins=100", self.recorder.wait_for(1))

    def test_9_the_page_quits_the_run(self):
        d, run = self.display, self.run_
        x0, y0, _, _ = run.geometry()
        d.click(x0 + 1240, y0 + 47)  # the page's "退出"
        self.assertEqual(run.process.wait(timeout=20), 0)


PROBE_LAUNCHER = """<!DOCTYPE html><html><body style="background:#204060">
<script>location.href = 'vorrel-play:' + 'PROBE_URL';</script></body></html>"""

# The probe game page: a plain colour, and every client call and its cookie reported to the
# loopback server.
PROBE_GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:rgb(20,160,90);height:100vh">
<script>
function report(what) { fetch('/report?' + encodeURIComponent(what)).catch(() => {}); }
window.ClientCallJs = function () { report('call:' + Array.from(arguments).join('|')); };
report('load:' + document.cookie);
if (!document.cookie.includes('kept=yes'))
  document.cookie = 'kept=yes; max-age=86400; path=/';
</script></body></html>"""


class GameWithAProbePage(unittest.TestCase):
    """The demo skin whose launcher page goes straight to a probe page served on loopback."""

    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-game-")
        self.addCleanup(self.sandbox.close)
        self.display = self.sandbox.display
        pages = os.path.join(self.sandbox.work, "pages")
        os.makedirs(pages)
        self.server = self.sandbox.serve(pages)
        with open(os.path.join(pages, "probe.html"), "w") as out:
            out.write(PROBE_GAME)
        with open(os.path.join(pages, "launcher.html"), "w") as out:
            out.write(PROBE_LAUNCHER.replace("PROBE_URL", self.server.url("probe.html")))
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=self.server.url("launcher.html")))
        self.executable = self.sandbox.client(package, "probe game")
        self.log = self.sandbox.log("client.log")

    def reports(self, kind):
        prefix = "/report?" + kind
        import urllib.parse
        return [urllib.parse.unquote(p[len("/report?"):]) for p in self.server.requests if p.startswith(prefix)]

    def start(self):
        run = self.sandbox.start(self.executable, output=self.log)
        count = len(self.reports("load"))
        self.display.wait_until(lambda: len(self.reports("load")) > count, "the probe page", 60)
        run.wait_for_game_window()
        return run

    def test_right_clicks_reach_the_page_with_screen_points_and_no_menu(self):
        d = self.display
        run = self.start()
        x0, y0, w, h = run.geometry()
        d.move_mouse(x0 + 400, y0 + 300)
        d.run(["xdotool", "mousedown", "3"])
        time.sleep(0.3)
        d.run(["xdotool", "mouseup", "3"])
        d.wait_until(lambda: len(self.reports("call")) >= 2, "the page calls")
        self.assertEqual(self.reports("call")[:2], ["call:2|%d,%d" % (x0 + 400, y0 + 300),
                                                    "call:3|%d,%d" % (x0 + 400, y0 + 300)])
        time.sleep(0.5)
        picture = d.shot("game-probe-right-click")
        # No menu of the engine's own: the page's colour all round the pointer.
        for dx, dy in ((5, 5), (40, 20), (80, 60), (20, 100)):
            self.assertLessEqual(support.colour_distance(picture.pixel(x0 + 400 + dx, y0 + 300 + dy), (20, 160, 90)), 6)

    def test_close_asks_first_and_ok_ends_the_process(self):
        d = self.display
        run = self.start()
        close = game_button(5)
        x0, y0, w, _ = run.geometry()
        target = (x0 + w + close[0] + 14, y0 + close[1] + 11)
        d.click(*target)
        d.answer_box(CLOSE_CAPTION, ok=False)
        time.sleep(0.5)
        self.assertIsNone(run.process.poll())
        # Enter and Escape close nothing.
        d.press_key(run.window, "Return")
        d.press_key(run.window, "Escape")
        time.sleep(0.5)
        self.assertFalse(d.windows_titled(CLOSE_CAPTION))
        d.click(*target)
        d.answer_box(CLOSE_CAPTION, ok=True)
        self.assertEqual(run.process.wait(timeout=20), 0)

    def test_clearing_the_cache_keeps_the_cookie_and_restart_starts_a_new_process(self):
        d = self.display
        run = self.start()
        self.assertEqual(self.reports("load")[-1], "load:")
        x0, y0, w, _ = run.geometry()
        settings = game_button(11)
        menu_at = (x0 + w + settings[0] + 14, y0 + settings[1] + 11)
        d.click(*menu_at)
        time.sleep(0.7)
        d.key("Down")
        d.key("Down")
        d.key("Return")  # the second entry: clear the cache
        d.answer_box(CLEAR_CAPTION, ok=True)
        time.sleep(1)
        self.assertIsNone(run.process.poll())
        d.click(*menu_at)
        time.sleep(0.7)
        d.key("Down")
        d.key("Return")  # the first entry: restart
        d.answer_box(CLOSE_CAPTION, ok=True)
        self.assertEqual(run.process.wait(timeout=20), 0)
        # A new process of the same executable comes up, and its page still has the cookie.
        d.wait_until(lambda: len(self.reports("load")) >= 2, "the restarted client's page", 60)
        self.assertEqual(self.reports("load")[1], "load:kept=yes")
        # The restarted client is no child of ours: it is ended through its own window.
        window = d.wait_for_window("^" + TITLE + "$")
        x0, y0, w, _ = d.geometry(window)
        close = game_button(5)
        d.click(x0 + w + close[0] + 14, y0 + close[1] + 11)
        d.answer_box(CLOSE_CAPTION, ok=True)
        d.wait_until(lambda: not d.windows_titled(TITLE), "the restarted client to end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
