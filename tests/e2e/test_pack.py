"""vorrel-pack end to end: building a branded client, listing, extracting and checking skins.

Runs the built `vorrel-pack` and the bare client `vorrel` from VORREL_BINARY_DIR on the demo
skin of VORREL_SOURCE_DIR and on broken copies of it.
"""
import os
import resource
import shutil
import stat
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import vorrel_e2e as support  # noqa: E402

PACK = os.path.join(support.BINARY_DIR, "vorrel-pack")
CLIENT = os.path.join(support.BINARY_DIR, "vorrel")
DEMO = support.DEMO_SKIN


def pack(*args):
    return subprocess.run([PACK, *args], capture_output=True, text=True, timeout=120)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def skin_files(root):
    """Item name -> bytes of every regular file under root."""
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            files[os.path.relpath(path, root).replace(os.sep, "/")] = read_bytes(path)
    return files


def line_of(path, prefix):
    """1-based number of the last line of the file that starts with prefix."""
    found = 0
    with open(path, encoding="utf-8-sig") as text:
        for number, line in enumerate(text, 1):
            if line.startswith(prefix):
                found = number
    return found


class PackTest(unittest.TestCase):
    def setUp(self):
        self.tmp = support.work_folder(self, "vorrel-pack-test-")

    def build(self, skin=DEMO, client=CLIENT, name="branded"):
        out = os.path.join(self.tmp, name)
        result = pack("build", skin, client, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def test_round_trip_keeps_every_item_and_the_client(self):
        out = self.build()
        client = read_bytes(CLIENT)
        branded = read_bytes(out)
        self.assertTrue(branded.startswith(client), "the client's bytes come first, unchanged")
        self.assertTrue(os.stat(out).st_mode & stat.S_IXUSR, "the branded client stays executable")

        expected = skin_files(DEMO)
        self.assertIn("config/cg.txt", expected)
        self.assertIn("web/game.html", expected)

        # The appended bytes are a stand-alone ZIP: offsets count from its own start.
        archive_path = os.path.join(self.tmp, "package.zip")
        with open(archive_path, "wb") as archive:
            archive.write(branded[len(client):])
        with zipfile.ZipFile(archive_path) as archive:
            self.assertEqual(archive.namelist(), sorted(expected))
            for info in archive.infolist():
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED, info.filename)
                self.assertEqual(archive.read(info), expected[info.filename], info.filename)

        listed = pack("list", out)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        rows = {}
        for line in listed.stdout.splitlines():
            size, name = line.split()
            rows[name] = int(size)
        self.assertEqual(rows, {name: len(data) for name, data in expected.items()})

        unpacked = os.path.join(self.tmp, "unpacked")
        extracted = pack("extract", out, unpacked)
        self.assertEqual(extracted.returncode, 0, extracted.stderr)
        self.assertEqual(skin_files(unpacked), expected)

    def test_packing_a_branded_client_replaces_its_package(self):
        first = self.build(name="first")
        again = self.build(client=first, name="again")
        self.assertEqual(read_bytes(again), read_bytes(first))

    def test_build_refuses_a_client_that_is_no_executable(self):
        not_client = os.path.join(self.tmp, "notes.txt")
        with open(not_client, "w") as text:
            text.write("not a program\n")
        result = pack("build", DEMO, not_client, "-o", os.path.join(self.tmp, "out"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("not an executable", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "out")))

    def test_usage_errors(self):
        for args in ([], ["build", DEMO, CLIENT], ["list"], ["extract", CLIENT], ["frobnicate", DEMO]):
            with self.subTest(args=args):
                result = pack(*args)
                self.assertEqual(result.returncode, 2)
                self.assertIn("usage:", result.stderr)

    def test_extract_refuses_names_that_leave_the_folder(self):
        # A package made by a standard tool, appended to the client by a plain byte copy.
        archive_path = os.path.join(self.tmp, "evil.zip")
        with zipfile.ZipFile(archive_path, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("config/cg.txt", "[global]\nlinkCount=1\n")
            archive.writestr("../escaped.txt", "outside")
            archive.writestr("web/../../escaped2.txt", "outside")
            archive.writestr("/tmp/vorrel-absolute.txt", "absolute")
            archive.writestr("..\\escaped3.txt", "outside")
        client = os.path.join(self.tmp, "client")
        with open(client, "wb") as out:
            out.write(read_bytes(CLIENT) + read_bytes(archive_path))

        target = os.path.join(self.tmp, "a", "b")
        result = pack("extract", client, target)
        self.assertEqual(result.returncode, 1)
        for name in ("../escaped.txt", "web/../../escaped2.txt", "/tmp/vorrel-absolute.txt", "..\\escaped3.txt"):
            self.assertIn(name, result.stderr)
        self.assertEqual(skin_files(os.path.join(self.tmp, "a")), {"b/config/cg.txt": b"[global]\nlinkCount=1\n"})
        self.assertEqual(sorted(os.listdir(self.tmp)), ["a", "client", "evil.zip"])
        self.assertFalse(os.path.exists("/tmp/vorrel-absolute.txt"))

    def test_a_crafted_package_costs_a_bounded_amount_of_memory(self):
        # Items that inflate to far more than the tool may hold at once: 160 MiB of zeros (a
        # deflate ratio of about 1000, as high as deflate goes), once as a page and once as the
        # logo. The tool runs with 128 MiB of address space.
        big = 160 << 20
        archive_path = os.path.join(self.tmp, "bomb.zip")
        with zipfile.ZipFile(archive_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
            for name in os.listdir(os.path.join(DEMO, "config")):
                if name != "logo.png":
                    archive.write(os.path.join(DEMO, "config", name), "config/" + name)
            zeros = bytes(big)
            archive.writestr("web/level.bin", zeros)
            archive.writestr("config/logo.png", zeros)
        client = os.path.join(self.tmp, "client")
        with open(client, "wb") as out:
            out.write(read_bytes(CLIENT) + read_bytes(archive_path))

        def limited(*args):
            def limit():
                resource.setrlimit(resource.RLIMIT_AS, (128 << 20, 128 << 20))
            return subprocess.run([PACK, *args], capture_output=True, text=True, timeout=300, preexec_fn=limit)

        listed = limited("list", client)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertRegex(listed.stdout, r"\b%d  web/level.bin" % big)
        target = os.path.join(self.tmp, "out")
        extracted = limited("extract", client, target)
        self.assertEqual(extracted.returncode, 0, extracted.stderr)
        self.assertEqual(os.path.getsize(os.path.join(target, "web", "level.bin")), big)
        # The check reads the logo as an image: too large to be one, said as an error of its own.
        checked = limited("check", client)
        self.assertEqual(checked.returncode, 1, checked.stdout + checked.stderr)
        self.assertIn("config/logo.png", checked.stdout + checked.stderr)

    def test_list_and_check_of_a_file_without_package(self):
        for command in ("list", "check"):
            with self.subTest(command=command):
                result = pack(command, CLIENT)
                self.assertEqual(result.returncode, 1)
                self.assertIn("没有附加配置文件,请打包配置文件", result.stderr)

    def test_check_passes_the_demo_skin_and_its_client(self):
        for target in (DEMO, self.build()):
            with self.subTest(target=target):
                result = pack("check", target)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("0 errors, 0 warnings", result.stdout)

    def test_check_reports_a_broken_skin_with_section_key_and_line(self):
        skin = os.path.join(self.tmp, "skin")
        shutil.copytree(DEMO, skin)
        cg = os.path.join(skin, "config", "cg.txt")
        text = read_bytes(cg).decode("utf-8")
        long_title = "星" * 50  # 150 bytes, the field keeps 127
        replacements = [
            ("edgeImage2=2\r\n", "edgeImage2=40\r\n"),
            ("[gamePic16]\r\nx=196\r\n", "[gamePic16]\r\nx=239\r\n"),       # pill reaches past x 260
            ("[gamePic9]\r\nx=0\r\ny=35\r\n", "[gamePic9]\r\nx=0\r\ny=60\r\n"),  # third frame past y 120
            ("title=Vorrel 演示 · Star Harbor 星港\r\n", "title=" + long_title + "\r\n"),
            ("image=12\r\n", "image=17\r\n"),
            ("tips=设置\r\n", "tips=设置\r\nbogusKey=1\r\n"),
            ("VoZaru=1\r\n", "VoZaru=1\r\nfrobnicate=yes\r\nminGameWidth=1000px\r\n"),
        ]
        for old, new in replacements:
            self.assertIn(old, text)
            text = text.replace(old, new, 1)
        text += "\r\n[gamebutton10]\r\nx=-400\r\n"
        with open(cg, "wb") as f:
            f.write(text.encode("utf-8"))
        os.remove(os.path.join(skin, "config", "3_d.png"))

        result = pack("check", skin)
        self.assertEqual(result.returncode, 1, result.stdout)
        cases = [
            ("[global] edgeImage2: 40 names no sprite (picCount is 16)", "edgeImage2="),
            ("[gamePic16] x: rectangle (239,35,60,22) reaches outside the sheet (style.png is 260 x 120)", "[gamePic16]"),
            ("[gamePic9] interval: button frame 3 at y 108 reaches outside the sheet", "[gamePic9]"),
            ("[global] title: 150 bytes; the field keeps 127", "title=" + long_title),
            ("[gamebutton4] image: names no sprite (picCount is 16)", "image=17"),
            ("[link3] type: config/3_d.png missing", "[link3]"),
            ("warning: [gamebutton6] bogusKey: unknown key", "bogusKey="),
            ("warning: [global] frobnicate: unknown key", "frobnicate="),
            ("warning: [global] minGameWidth: \"1000px\" is not a number; it reads as 1000", "minGameWidth=1000px"),
            ("warning: [gamebutton10] not read (gameButtonCount is 9)", "[gamebutton10]"),
        ]
        lines = result.stdout.splitlines()
        for message, line_prefix in cases:
            with self.subTest(message=message):
                number = line_of(cg, line_prefix)
                if line_prefix.startswith("[gamePic"):  # reported at the key inside the section
                    key = "interval=" if "interval" in message else "x="
                    with open(cg, encoding="utf-8-sig") as f:
                        all_lines = f.read().splitlines()
                    number = next(n for n in range(number, len(all_lines) + 1) if all_lines[n - 1].startswith(key))
                if line_prefix == "[link3]":
                    with open(cg, encoding="utf-8-sig") as f:
                        all_lines = f.read().splitlines()
                    number = next(n for n in range(number, len(all_lines) + 1) if all_lines[n - 1].startswith("type="))
                expected = "config/cg.txt:%d: %s" % (number, message)
                self.assertTrue(any(line.startswith(expected) for line in lines),
                                "missing %r in:\n%s" % (expected, result.stdout))
        self.assertIn("6 errors, 4 warnings", result.stdout)
        # The same skin inside a client reads the same.
        packaged = pack("check", self.build(skin=skin))
        self.assertEqual(packaged.returncode, 1)
        self.assertEqual(packaged.stdout.splitlines()[:-1], lines[:-1])

    def test_check_reports_missing_images_and_links(self):
        skin = os.path.join(self.tmp, "skin")
        os.makedirs(os.path.join(skin, "config"))
        with open(os.path.join(skin, "config", "cg.txt"), "w") as cg:
            cg.write("[global]\nlinkCount=0\n")
        result = pack("check", skin)
        self.assertEqual(result.returncode, 1)
        for expected in ("config/cg.txt:2: [global] linkCount: below 1",
                         "config/main1.png: missing", "config/style.png: missing", "config/logo.png: missing"):
            self.assertIn(expected, result.stdout)
        os.remove(os.path.join(skin, "config", "cg.txt"))
        result = pack("check", skin)
        self.assertEqual(result.returncode, 1)
        self.assertIn("config/cg.txt: missing", result.stdout)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
