"""The restored game window of the demo skin under a real pointer and keyboard (xdotool), with a
probe page on loopback: drags from the strip, a button and the page, double clicks on a strip
button, right double clicks, the page's own full screen, and what assistive technology sees."""
import json
import os
import subprocess
import sys
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import DEMO_SKIN, TITLE  # noqa: E402

CONFIG = support.DEMO_CONFIG
MIN_WIDTH, MIN_HEIGHT = int(CONFIG["global"]["minGameWidth"]), int(CONFIG["global"]["minGameHeight"])
PAGE_RGB = (20, 160, 90)
TARGET_RGB = (200, 60, 40)
# The page's full-screen switch, at page (300, 150) with size 200 x 120.
SWITCH = (300, 150, 200, 120)

# The probe game page: a plain colour with a switch for its own full screen; client calls, full
# screen changes and the page's own mouse presses are reported to the loopback server.
PROBE_GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:rgb(20,160,90);height:100vh">
<div id="switch" style="position:absolute;left:300px;top:150px;width:200px;height:120px;
background:rgb(200,60,40)"></div>
<div id="chapter" style="position:absolute;left:600px;top:150px;width:100px;height:60px;background:#333"></div>
<script>
function report(what) { fetch('/report?' + encodeURIComponent(what)).catch(() => {}); }
window.ClientCallJs = function () { report('call:' + Array.from(arguments).join('|')); };
document.getElementById('switch').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen();
});
document.getElementById('chapter').addEventListener('click',
  () => window.external.JsCallClient('6', '第二章', ''));
document.addEventListener('fullscreenchange',
  () => report('fullscreen:' + (document.fullscreenElement ? 'in' : 'out')));
document.addEventListener('mousedown', (e) => report('down:' + e.button));
report('load:');
</script></body></html>"""

PROBE_LAUNCHER = """<!DOCTYPE html><html><body style="background:#204060">
<script>location.href = 'vorrel-play:' + 'PROBE_URL';</script></body></html>"""


# The system's Python: the one Debian's python3-pyatspi is installed for.
SYSTEM_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def game_button(button_type):
    """(x, y, width, height) of the first [gamebuttonN] of the type."""
    for number in range(1, 10):
        section = CONFIG["gamebutton%d" % number]
        if int(section["type"]) == button_type:
            sprite = CONFIG["gamePic%s" % section["image"]]
            return int(section["x"]), int(section["y"]), int(sprite["width"]), int(sprite["height"])
    raise KeyError(button_type)


def work_area(display):
    return tuple(int(v) for v in display.run(["xprop", "-root", "_NET_WORKAREA"]).split("=")[1].split(",")[:4])


class AccessibilityBus:
    """A session bus of its own for a client whose accessibility bridge is on: the client and
    the AT-SPI queries meet there, and the accessibility services it starts end with it."""

    def __init__(self, sandbox):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE, text=True)
        sandbox.on_close(self.stop)
        self.address = self.daemon.stdout.readline().strip()
        self.display = sandbox.display

    def command(self, command):
        """The command run on this bus, with the accessibility bridge on."""
        return ["env", "-u", "NO_AT_BRIDGE", "-u", "GTK_A11Y", "DBUS_SESSION_BUS_ADDRESS=" + self.address] + command

    def tree(self, window, depth=3, focus=None):
        """The nodes of the windows named so (atspi_tree.py), or [] while there are none."""
        command = [SYSTEM_PYTHON, os.path.join(os.path.dirname(__file__), "atspi_tree.py"), window,
                   "--depth", str(depth)] + (["--focus", focus] if focus else [])
        env = self.display.environment(extra={"DBUS_SESSION_BUS_ADDRESS": self.address})
        env.pop("NO_AT_BRIDGE", None)
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError("AT-SPI query failed: " + result.stderr)
        return json.loads(result.stdout)

    def stop(self):
        support.stop_process(self.daemon)
        self.daemon.stdout.close()


def mouse_drag(display, start, end, steps=6):
    display.move_mouse(*start)
    display.mouse_down()
    for i in range(1, steps + 1):
        display.move_mouse(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
    display.mouse_up()


class RestoredGameWindowUnderAPointer(unittest.TestCase):
    """One run of the demo skin whose launcher goes straight to the probe page; the window is
    restored first, then the tests go through it in order."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = support.Sandbox("vorrel-e2e-input-", background=support.DESKTOP)
        cls.addClassCleanup(cls.sandbox.close)
        cls.display = d = cls.sandbox.display
        cls.recorder = support.DefaultHandlerRecorder(cls.sandbox.home)
        pages = os.path.join(cls.sandbox.work, "pages")
        os.makedirs(pages)
        cls.server = cls.sandbox.serve(pages)
        with open(os.path.join(pages, "probe.html"), "w") as out:
            out.write(PROBE_GAME)
        with open(os.path.join(pages, "launcher.html"), "w") as out:
            out.write(PROBE_LAUNCHER.replace("PROBE_URL", cls.server.url("probe.html")))
        package = support.skin_package(DEMO_SKIN, support.demo_changes(launcher_url=cls.server.url("launcher.html")))
        executable = cls.sandbox.client(package, "input game")
        cls.bus = AccessibilityBus(cls.sandbox)
        cls.run_ = cls.sandbox.start(cls.bus.command([executable]), output=cls.sandbox.log("client.log"))
        d.wait_until(lambda: cls.reports("load"), "the probe page", 90)
        cls.run_.wait_for_game_window()
        # Restored through its restore button: the first restore rectangle, centred.
        area = work_area(d)
        cls.restored = ((area[2] - MIN_WIDTH) // 2, (area[3] - MIN_HEIGHT) // 2, MIN_WIDTH, MIN_HEIGHT)
        d.click(*cls.button_centre(10))
        cls.run_.wait_for_geometry(cls.restored, "the restored window")

    @classmethod
    def reports(cls, kind):
        prefix = "/report?" + kind
        return [urllib.parse.unquote(p[len("/report?"):]) for p in cls.server.requests if p.startswith(prefix)]

    @classmethod
    def button_centre(cls, button_type):
        x, y, width, height = game_button(button_type)
        left, top, w, _ = cls.run_.geometry()
        maximised = (left, top, w) == work_area(cls.display)[:3]
        return left + w + x - (0 if maximised else 3) + width // 2, top + y + height // 2

    def setUp(self):
        self.assertEqual(self.run_.geometry(), self.restored, "each test starts from the restored window")

    def test_1_a_drag_from_a_strip_button_presses_it_and_never_moves_the_window(self):
        d, run = self.display, self.run_
        opened = len(self.recorder.addresses())
        start = self.button_centre(1)  # the "官方网站" link button: it opens its address when pressed
        mouse_drag(d, start, (start[0] - 60, start[1] + 40))
        self.recorder.wait_for(opened + 1)
        d.move_mouse(start[0] - 200, start[1] + 300)
        time.sleep(0.5)
        self.assertEqual(run.geometry(), self.restored)

    def test_2_a_drag_from_the_top_of_the_page_never_moves_the_window(self):
        d, run = self.display, self.run_
        x, y, _, _ = self.restored
        presses = len(self.reports("down"))
        mouse_drag(d, (x + 200, y + 27 + 4), (x + 260, y + 27 + 60))
        # The page saw the press: the drag was the page's.
        d.wait_until(lambda: len(self.reports("down")) > presses, "the page's mousedown")
        time.sleep(0.5)
        self.assertEqual(run.geometry(), self.restored)

    def test_3_a_drag_from_the_empty_strip_moves_the_window_by_the_drag(self):
        d, run = self.display, self.run_
        x, y, w, h = self.restored
        mouse_drag(d, (x + 400, y + 12), (x + 400 - 60, y + 12 + 40))
        run.wait_for_geometry((x - 60, y + 40, w, h), "the dragged window")
        mouse_drag(d, (x - 60 + 400, y + 40 + 12), (x + 400, y + 12))
        run.wait_for_geometry(self.restored, "the window dragged back")

    def test_4_a_double_click_on_a_link_button_opens_once_and_toggles(self):
        d, run = self.display, self.run_
        opened = len(self.recorder.addresses())
        d.move_mouse(*self.button_centre(1))
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        run.wait_for_geometry(work_area(d), "the maximised window")
        self.recorder.wait_for(opened + 1)
        time.sleep(1.5)  # a second opening would have arrived by now
        self.assertEqual(len(self.recorder.addresses()), opened + 1, self.recorder.addresses())
        # A double click on the empty strip of the maximised window restores it.
        x, y, w, _ = work_area(d)
        d.move_mouse(x + 500, y + 12)
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        run.wait_for_geometry(self.restored, "the restored window")

    def test_5_a_right_double_click_reaches_the_page_once_per_press_and_release(self):
        d = self.display
        x, y, _, _ = self.restored
        point = (x + 600, y + 400)
        calls = len(self.reports("call"))
        d.move_mouse(*point)
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "3"])
        d.wait_until(lambda: len(self.reports("call")) >= calls + 4, "four page calls")
        time.sleep(1)
        at = "%d,%d" % point
        self.assertEqual(self.reports("call")[calls:], ["call:2|" + at, "call:3|" + at, "call:2|" + at, "call:3|" + at])

    def enter_page_full_screen(self, name):
        d, run = self.display, self.run_
        x, y, _, _ = self.restored
        seen = len(self.reports("fullscreen"))
        d.click(x + 3 + SWITCH[0] + 20, y + 27 + SWITCH[1] + 20)
        run.wait_for_geometry((0, 0, d.width, d.height), "the page's full screen")
        d.wait_until(lambda: self.reports("fullscreen")[seen:] == ["fullscreen:in"], "fullscreenchange in")
        # The page over the whole screen: its colour at the four corners, its switch where the
        # page put it, from the screen's corner.
        picture = d.wait_until(lambda: self.page_covers_the_screen(d.shot("input-page-full-screen-" + name)),
                               "the page to cover the screen", 15)
        self.assertLessEqual(support.colour_distance(picture.pixel(SWITCH[0] + 5, SWITCH[1] + 5), TARGET_RGB), 6)
        return seen + 1

    def page_covers_the_screen(self, picture):
        corners = [(0, 0), (picture.width - 1, 0), (0, picture.height - 1), (picture.width - 1, picture.height - 1)]
        ok = all(support.colour_distance(picture.pixel(*c), PAGE_RGB) <= 6 for c in corners)
        return picture if ok else None

    def check_back_in_the_window(self, seen, name):
        d, run = self.display, self.run_
        run.wait_for_geometry(self.restored, "the restored window after full screen")
        d.wait_until(lambda: self.reports("fullscreen")[seen:] == ["fullscreen:out"], "fullscreenchange out")
        x, y, w, h = self.restored

        def framed(picture):
            corners_are_desktop = all(support.colour_distance(picture.pixel(*c), support.DESKTOP_RGB) <= 6
                                      for c in [(0, 0), (picture.width - 1, 0), (0, picture.height - 1),
                                                (picture.width - 1, picture.height - 1)])
            page_inside = support.colour_distance(picture.pixel(x + 3 + 100, y + 27 + 100), PAGE_RGB) <= 6
            strip = support.colour_distance(picture.pixel(x + 400, y + 12), PAGE_RGB) > 30
            return corners_are_desktop and page_inside and strip
        d.wait_until(lambda: framed(d.shot("input-after-full-screen-" + name)), "the framed window again", 15)

    def test_6_the_pages_full_screen_is_the_windows_and_every_way_out_tells_the_page(self):
        d, run = self.display, self.run_
        # Out by the page's own exitFullscreen (its switch, now at the screen's (300, 150)).
        seen = self.enter_page_full_screen("by-page")
        d.click(SWITCH[0] + 20, SWITCH[1] + 20)
        self.check_back_in_the_window(seen, "by-page")
        # Out by Escape.
        seen = self.enter_page_full_screen("by-escape")
        d.key("Escape")
        self.check_back_in_the_window(seen, "by-escape")
        # Out by F11, the window's own full-screen key: the page is told.
        seen = self.enter_page_full_screen("by-f11")
        d.key("F11")
        self.check_back_in_the_window(seen, "by-f11")

    def test_6b_a_page_full_screen_inside_the_players_full_screen_leaves_it_on(self):
        d, run = self.display, self.run_
        full = (0, 0, d.width, d.height)
        d.key("F11")
        run.wait_for_geometry(full, "full screen by F11")
        seen = len(self.reports("fullscreen"))
        d.click(SWITCH[0] + 20, SWITCH[1] + 20)
        d.wait_until(lambda: self.reports("fullscreen")[seen:] == ["fullscreen:in"], "fullscreenchange in")
        d.click(SWITCH[0] + 20, SWITCH[1] + 20)
        d.wait_until(lambda: self.reports("fullscreen")[seen:] == ["fullscreen:in", "fullscreen:out"],
                     "fullscreenchange out")
        time.sleep(1)
        self.assertEqual(run.geometry(), full)
        self.assertTrue(self.page_covers_the_screen(d.shot("input-players-full-screen-kept")))
        d.key("F11")
        run.wait_for_geometry(self.restored, "the restored window")

    def test_7_assistive_technology_sees_named_push_buttons_and_the_drawn_title(self):
        d = self.display
        nodes = d.wait_until(lambda: self.bus.tree(TITLE), "the game window on the accessibility bus", 30)
        buttons = [n for n in nodes if n["role"] == "push button"]
        print("\nAT-SPI, the game window %r:" % TITLE)
        for node in nodes:
            if node["role"] in ("frame", "push button"):
                print("  %s%s: %r%s" % ("  " * node["depth"], node["role"], node["name"],
                                       " (focusable)" if node["focusable"] else ""))
        self.assertEqual(nodes[0]["role"], "frame")
        self.assertEqual(nodes[0]["name"], TITLE)
        tips = [CONFIG["gamebutton%d" % n]["tips"] for n in range(1, 10)]
        self.assertEqual(sorted(b["name"] for b in buttons), sorted(tips))
        self.assertTrue(all(b["focusable"] for b in buttons))
        # Focused from assistive technology and pressed with the space bar, the maximise
        # button acts.
        self.bus.tree(TITLE, focus=CONFIG["gamebutton2"]["tips"])
        time.sleep(0.5)
        d.key("space")
        self.run_.wait_for_geometry(work_area(d), "the window maximised from the keyboard")
        x, y, _, _ = work_area(d)
        d.move_mouse(x + 500, y + 12)
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        self.run_.wait_for_geometry(self.restored, "the restored window")
        # The page renames the drawn title: the window is called so, its caption stays.
        x, y, _, _ = self.restored
        d.click(x + 3 + 620, y + 27 + 170)
        renamed = TITLE + "-第二章"
        nodes = d.wait_until(lambda: self.bus.tree(renamed, depth=0), "the renamed window", 30)
        self.assertEqual([(n["role"], n["name"]) for n in nodes], [("frame", renamed)])
        self.assertEqual(d.windows_titled(TITLE), [self.run_.window])

if __name__ == "__main__":
    unittest.main(verbosity=2)
