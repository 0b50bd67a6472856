"""The launcher of the real demo client (named "my game") as a user meets it, under its own X
server with openbox and a compositor (per-pixel alpha)."""
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402
from vorrel_e2e import CLOSE_CAPTION, LINKS, TITLE, check_shaped_like_the_image, link_of_type, matches_button  # noqa: E402


class LauncherOnCompositedScreen(unittest.TestCase):
    """One run of the demo client named "my game"; the tests go through it in order."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = support.Sandbox("vorrel-e2e-launcher-", compositor=True, background=support.DESKTOP)
        cls.addClassCleanup(cls.sandbox.close)
        cls.display = cls.sandbox.display
        cls.recorder = support.DefaultHandlerRecorder(cls.sandbox.home)
        executable = os.path.join(cls.sandbox.work, "apps", "my game")
        os.makedirs(os.path.dirname(executable))
        shutil.copy(os.path.join(support.BINARY_DIR, "vorrel-demo"), executable)
        cls.display.move_mouse(5, 5)
        cls.run_ = cls.sandbox.start(executable).wait_for_launcher()
        cls.run_.wait_for_page()

    def test_1_appears_centred_and_shaped_like_its_image(self):
        d, run = self.display, self.run_
        x, y, width, height = d.geometry(run.background)
        image = support.launcher_image()
        self.assertEqual((width, height), (image.width, image.height))
        self.assertEqual((x, y), ((d.width - image.width) // 2, (d.height - image.height) // 2))
        self.assertEqual(d.geometry(run.companion), (x, y, width, height))
        self.assertEqual(d.transient_for(run.companion), run.background)
        check_shaped_like_the_image(self, run.shot("composited"), run)

    def test_2_button_shows_its_down_image_while_held_over_it(self):
        d, run = self.display, self.run_
        link = LINKS[0]
        d.move_mouse(*run.centre_of(link))
        time.sleep(0.5)
        # The launcher's buttons have no over image: under the cursor the normal one stays.
        self.assertTrue(matches_button(self, run.shot("hover"), run, 1, "n"))
        d.mouse_down()
        time.sleep(0.5)
        self.assertTrue(matches_button(self, run.shot("down"), run, 1, "d"))
        # The address opens on the press, before any release.
        self.assertEqual(self.recorder.wait_for(1), ["https://vorrel.example/news?client=my%20game"])
        cx, cy = run.centre_of(link)
        d.move_mouse(cx, cy + 120)  # dragged off: normal again
        time.sleep(0.5)
        self.assertTrue(matches_button(self, run.shot("dragged-off"), run, 1, "n"))
        d.move_mouse(cx, cy)  # and back: down again
        time.sleep(0.5)
        self.assertTrue(matches_button(self, run.shot("dragged-back"), run, 1, "d"))
        d.mouse_up()
        time.sleep(0.5)
        self.assertTrue(matches_button(self, run.shot("released"), run, 1, "n"))

    def test_3_link_addresses_reach_the_default_handler(self):
        d, run = self.display, self.run_
        before = len(self.recorder.addresses())
        d.click(*run.centre_of(LINKS[1]))
        # Every ';' of a button's address becomes '&'.
        self.assertEqual(self.recorder.wait_for(before + 1)[before:],
                         ["https://pay.vorrel.example/recharge?client=my%20game&from=launcher"])
        d.move_mouse(*run.centre_of(LINKS[2]))
        d.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        self.assertEqual(self.recorder.wait_for(before + 3)[before + 1:],
                         ["https://forum.vorrel.example/?client=my%20game"] * 2)

    def test_4_enter_escape_and_a_release_off_the_close_button_close_nothing(self):
        d, run = self.display, self.run_
        cx, cy = run.centre_of(link_of_type(3))
        d.move_mouse(cx, cy)
        d.mouse_down()
        d.move_mouse(cx - 200, cy + 150)
        d.mouse_up()
        d.key("Return")
        d.key("Escape")
        time.sleep(1.5)
        self.assertEqual(d.windows_titled(CLOSE_CAPTION), [])
        self.assertIsNone(run.process.poll())
        self.assertEqual(len(d.windows_titled(TITLE)), 2)

    def test_5_close_button_cancelled_keeps_the_launcher(self):
        d, run = self.display, self.run_
        d.click(*run.centre_of(link_of_type(3)))
        d.answer_box(CLOSE_CAPTION, ok=False)
        time.sleep(0.5)
        self.assertIsNone(run.process.poll())
        self.assertEqual(len(d.windows_titled(TITLE)), 2)

    def test_6_minimise_iconifies_both_windows(self):
        d, run = self.display, self.run_
        d.click(*run.centre_of(link_of_type(2)))
        d.wait_until(lambda: d.is_iconified(run.background) and d.is_iconified(run.companion), "both iconified")
        d.activate(run.background)
        d.wait_until(lambda: not d.is_iconified(run.background) and not d.is_iconified(run.companion),
                     "both restored")
        d.move_mouse(5, 5)
        time.sleep(0.5)
        check_shaped_like_the_image(self, run.shot("restored"), run)

    def test_7_dragging_the_image_moves_both_windows(self):
        d, run = self.display, self.run_
        x0, y0, _, _ = d.geometry(run.background)
        # The title lettering: visible image, no control over it.
        d.move_mouse(x0 + 200, y0 + 70)
        d.mouse_down()
        for step in range(1, 11):
            d.move_mouse(x0 + 200 - 12 * step, y0 + 70 + 6 * step)
        d.mouse_up()
        d.wait_until(lambda: d.geometry(run.background)[:2] == (x0 - 120, y0 + 60), "the moved launcher", 10)
        d.wait_until(lambda: d.geometry(run.companion)[:2] == (x0 - 120, y0 + 60), "the companion following", 10)
        d.move_mouse(5, 5)
        time.sleep(0.5)
        check_shaped_like_the_image(self, run.shot("moved"), run)

    def test_8_close_confirmed_ends_the_process_without_a_game_window(self):
        d, run = self.display, self.run_
        d.click(*run.centre_of(link_of_type(3)))
        d.answer_box(CLOSE_CAPTION, ok=True)
        self.assertEqual(run.wait_for_exit(), 0)
        self.assertEqual(d.top_level_windows(), [])


if __name__ == "__main__":
    unittest.main()
