"""The demo's Debian package as an operator ships it: made by `vorrel-pack deb`, read back with
dpkg-deb, judged by lintian, desktop-file-validate and apt-get's simulation, then unpacked into
a temporary root (nothing is installed on this machine) and run from there under Xvfb, through
the launcher to the game window, with the debug log on."""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

PACK = os.path.join(support.BINARY_DIR, "vorrel-pack")
NAME = "star-harbor"
MAINTAINER = "Star Harbor Operators <ops@starharbor.example.org>"


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=300, **options)


class DebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = support.work_folder(cls, "vorrel-e2e-deb-")
        cls.deb = os.path.join(cls.work, NAME + ".deb")
        made = run([PACK, "deb", support.DEMO_SKIN, "-o", cls.deb, "--name", NAME, "--version", "1.0-1",
                    "--maintainer", MAINTAINER])
        assert made.returncode == 0, made.stderr
        cls.root = os.path.join(cls.work, "root")
        unpacked = run(["dpkg-deb", "-x", cls.deb, cls.root])
        assert unpacked.returncode == 0, unpacked.stderr

    def test_control_fields_and_depends_on_the_client_libraries(self):
        info = run(["dpkg-deb", "--info", self.deb])
        self.assertEqual(info.returncode, 0, info.stderr)
        fields = dict(re.findall(r"^ ([A-Za-z-]+): (.*)$", info.stdout, re.M))
        self.assertEqual(fields["Package"], NAME)
        self.assertEqual(fields["Version"], "1.0-1")
        self.assertEqual(fields["Maintainer"], MAINTAINER)
        self.assertIn("Star Harbor 星港", fields["Description"])
        depends = [d.split()[0] for d in fields["Depends"].split(", ")]
        for library_package in ("libc6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libminizip1", "libpng16-16"):
            self.assertIn(library_package, depends)
        print("Depends:", fields["Depends"])

    def test_contents_are_the_unstripped_client_its_link_menu_entry_icon_and_documents(self):
        contents = run(["dpkg-deb", "--contents", self.deb])
        self.assertEqual(contents.returncode, 0, contents.stderr)
        entries = {}
        for line in contents.stdout.splitlines():
            mode, owner, _size, _day, _time, path = line.split(None, 5)
            entries[path.split(" -> ")[0]] = (mode, owner, path)
        program = "./opt/%s/%s" % (NAME, NAME)
        self.assertEqual(entries[program][:2], ("-rwxr-xr-x", "root/root"))
        self.assertEqual(entries["./usr/bin/" + NAME][2], "./usr/bin/%s -> /opt/%s/%s" % (NAME, NAME, NAME))
        # The demo's logo is 20 x 20, no size of the hicolor theme: it is drawn into 22 x 22.
        for path in ("./usr/share/applications/%s.desktop" % NAME,
                     "./usr/share/icons/hicolor/22x22/apps/%s.png" % NAME,
                     "./usr/share/man/man6/%s.6.gz" % NAME,
                     "./usr/share/doc/%s/copyright" % NAME, "./usr/share/doc/%s/changelog.Debian.gz" % NAME):
            self.assertEqual(entries[path][:2], ("-rw-r--r--", "root/root"), path)

        # Not stripped: the client still carries the demo skin and its symbols.
        unpacked = os.path.join(self.root, "opt", NAME, NAME)
        listed = run([PACK, "list", unpacked])
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertIn("config/cg.txt", listed.stdout)
        self.assertIn(".symtab", run(["readelf", "-S", "-W", unpacked]).stdout)
        icon = support.Picture(os.path.join(self.root, "usr/share/icons/hicolor/22x22/apps", NAME + ".png"),
                               alpha=True)
        logo = support.demo_image("logo.png")
        self.assertEqual((icon.width, icon.height), (22, 22))
        # The square logo fills the square, scaled up, to its opaque corners.
        for (x, y), (lx, ly) in (((0, 0), (0, 0)), ((21, 21), (19, 19)), ((11, 11), (10, 10))):
            self.assertEqual(icon.pixel(x, y)[3], 255)
            self.assertLessEqual(support.colour_distance(icon.pixel(x, y)[:3], logo.pixel(lx, ly)[:3]), 48)

    def test_menu_entry_is_valid_and_names_the_game(self):
        entry = os.path.join(self.root, "usr/share/applications", NAME + ".desktop")
        validated = run(["desktop-file-validate", entry])
        self.assertEqual((validated.returncode, validated.stdout), (0, ""), validated.stderr)
        with open(entry, encoding="utf-8") as source:
            keys = dict(line.split("=", 1) for line in source.read().splitlines() if "=" in line)
        self.assertEqual(keys["Name"], support.CLOSE_CAPTION)  # the demo's initname
        self.assertEqual((keys["Exec"], keys["Icon"], keys["Categories"], keys["StartupWMClass"]),
                         (NAME, NAME, "Game;", NAME))

    def test_lintian_reports_no_errors(self):
        checked = run(["lintian", "--fail-on", "error", "--no-tag-display-limit", self.deb])
        print("lintian:\n" + (checked.stdout or "(nothing)"))
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertFalse([line for line in checked.stdout.splitlines() if line.startswith("E:")], checked.stdout)

    def test_apt_resolves_its_dependencies(self):
        simulated = run(["apt-get", "install", "--simulate", "-q", os.path.abspath(self.deb)])
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        self.assertRegex(simulated.stdout, r"Inst %s \(1\.0-1 " % NAME)

    def test_unpacked_client_runs_to_the_game_with_the_menu_entry_window_class(self):
        sandbox = support.Sandbox("vorrel-e2e-deb-run-")
        self.addCleanup(sandbox.close)
        program = os.path.join(self.root, "opt", NAME, NAME)
        # An argument the client does not know is ignored, as every argument but --version is.
        client = sandbox.start([program, "--unknown-argument"], output=sandbox.log("client.log"),
                               extra={"G_MESSAGES_DEBUG": "vorrel"})

        client.wait_for_launcher(timeout=60)
        wm_class = sandbox.display.window_property(client.background, "WM_CLASS")
        self.assertIn('"%s", "%s"' % (NAME, NAME), wm_class)
        # The profile is the executable's: named after its base name, the package name.
        profile = os.path.join(sandbox.home, ".local", "share", NAME)
        support.wait_until(lambda: os.path.isdir(profile), "the profile folder " + profile)

        client.wait_for_page()
        client.pick_server_two()
        client.wait_for_game_window()
        self.assertIn('"%s", "%s"' % (NAME, NAME), sandbox.display.window_property(client.window, "WM_CLASS"))
        with open(os.path.join(sandbox.work, "client.log"), encoding="utf-8", errors="replace") as log:
            text = log.read()
        self.assertRegex(text, r"vorrel-DEBUG.*the launcher hands over to the game window: \S+", text)
        self.assertNotIn("vorrel-WARNING", text)


if __name__ == "__main__":
    unittest.main()
