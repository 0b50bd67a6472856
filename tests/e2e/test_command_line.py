"""What the programs tell a shell: --version from the project's version, the client's exit
status (1 after one of its start-up failure messages, 0 after a run that went as it should),
silence in a normal run, and vorrel-pack's word about a branded client that was stripped."""
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

PACK = os.path.join(support.BINARY_DIR, "vorrel-pack")
CLIENT = os.path.join(support.BINARY_DIR, "vorrel")
DEMO_CLIENT = os.path.join(support.BINARY_DIR, "vorrel-demo")
STRIPPED_HINT = "may have been removed by stripping"


def project_version():
    with open(os.path.join(support.SOURCE_DIR, "CMakeLists.txt")) as source:
        return re.search(r"project\(vorrel VERSION ([0-9.]+)", source.read()).group(1)


class VersionTest(unittest.TestCase):
    def test_both_programs_print_the_project_version(self):
        # No display at all: the client answers before it starts the toolkit or opens a window.
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for program, name in ((CLIENT, "vorrel"), (DEMO_CLIENT, "vorrel"), (PACK, "vorrel-pack")):
            result = subprocess.run([program, "--version"], capture_output=True, text=True, env=env, timeout=30)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, "%s %s\n" % (name, project_version()), ""), program)


class ExitStatusTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = support.Sandbox("vorrel-e2e-status-", desktop_folder=True)
        self.addCleanup(self.sandbox.close)

    def run_to_the_end(self, client):
        return subprocess.run([client], env=self.sandbox.environment(), capture_output=True, text=True, timeout=60)

    def test_start_up_failure_message_exits_one(self):
        cases = {
            # The launcher background is missing: "读取图片失败".
            "no-background": support.skin_package(support.DEMO_SKIN, without=("config/main1.png",)),
            # No config/cg.txt: "读取ini文件失败".
            "no-configuration": support.skin_package(support.DEMO_SKIN, without=("config/cg.txt",)),
        }
        for name, package in cases.items():
            client = self.sandbox.client(package, name)
            run = self.sandbox.start(client)
            box = self.sandbox.display.wait_for_window("^启动失败$")
            self.sandbox.display.press_key(box, "Return")
            self.assertEqual(run.wait_for_exit(), 1, name)

    def test_run_that_shows_nothing_exits_zero_and_prints_nothing(self):
        # firstUrl set: everything is prepared, no window is shown, and that is no failure.
        package = support.skin_package(support.DEMO_SKIN, {"firstUrl=\r\n": "firstUrl=pkg:///web/game.html\r\n"})
        result = self.run_to_the_end(self.sandbox.client(package, "quiet"))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        # No link configured: the run ends without a message, and without a failure status.
        package = support.skin_package(support.DEMO_SKIN, {"linkCount=6": "linkCount=0"})
        result = self.run_to_the_end(self.sandbox.client(package, "no-links"))
        self.assertEqual(result.returncode, 0, result.stderr)


class StrippedClientTest(unittest.TestCase):
    def setUp(self):
        self.work = support.work_folder(self, "vorrel-e2e-strip-")

    def test_check_says_that_stripping_may_have_removed_the_package(self):
        stripped = os.path.join(self.work, "mygame")
        shutil.copy(DEMO_CLIENT, stripped)
        self.assertEqual(subprocess.run(["strip", stripped]).returncode, 0)
        self.assertLess(os.path.getsize(stripped), os.path.getsize(DEMO_CLIENT) // 4)
        result = subprocess.run([PACK, "check", stripped], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no package found", result.stderr)
        self.assertIn(STRIPPED_HINT, result.stderr)

        # Only an executable with nothing behind it gets the hint: not a damaged package, not
        # a file that is no executable.
        damaged = os.path.join(self.work, "damaged")
        with open(damaged, "wb") as out, open(CLIENT, "rb") as bare:
            out.write(bare.read() + b"this is not a zip archive")
        text = os.path.join(self.work, "notes.txt")
        with open(text, "w") as out:
            out.write("no executable\n")
        for path in (damaged, text):
            result = subprocess.run([PACK, "check", path], capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 1, path)
            self.assertNotIn(STRIPPED_HINT, result.stderr, path)

    def test_deb_of_a_stripped_client_refuses_with_the_same_hint(self):
        stripped = os.path.join(self.work, "mygame")
        shutil.copy(DEMO_CLIENT, stripped)
        subprocess.run(["strip", stripped], check=True)
        result = subprocess.run([PACK, "deb", stripped, "-o", os.path.join(self.work, "mygame.deb"),
                                 "--maintainer", "Ops <ops@example.org>"], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn(STRIPPED_HINT, result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.work, "mygame.deb")))


class InstallTest(unittest.TestCase):
    def test_install_puts_the_tools_and_guides_in_the_gnu_folders_and_they_work_from_there(self):
        prefix = support.work_folder(self, "vorrel-e2e-install-")
        installed = subprocess.run(["cmake", "--install", support.BINARY_DIR, "--prefix", prefix],
                                   capture_output=True, text=True, timeout=120)
        self.assertEqual(installed.returncode, 0, installed.stderr)
        for path in ("bin/vorrel", "bin/vorrel-pack", "share/doc/vorrel/README.md", "share/doc/vorrel/operators.md"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        # The installed packer finds the installed bare client beside it.
        deb = os.path.join(prefix, "demo.deb")
        made = subprocess.run([os.path.join(prefix, "bin", "vorrel-pack"), "deb", support.DEMO_SKIN, "-o", deb],
                              capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, DEBFULLNAME="Demo Operators", DEBEMAIL="ops@example.org"))
        self.assertEqual(made.returncode, 0, made.stderr)
        fields = subprocess.run(["dpkg-deb", "--field", deb, "Package", "Version", "Maintainer"],
                                capture_output=True, text=True, check=True).stdout
        self.assertEqual(fields, "Package: demo\nVersion: 1.0\nMaintainer: Demo Operators <ops@example.org>\n")


if __name__ == "__main__":
    unittest.main()
