/*
 * Tests reading a ZIP package appended to an executable: finding where the ELF or PE image ends,
 * opening the archive from a file or from memory, and extracting items by exact name. Fixtures
 * build archives with both the zip tool and Python's zipfile and append them to a real ELF or a
 * minimal PE. Crafted ELF headers in both classes and byte orders pin how the image end is
 * computed. A failed open reports a Failure code and leaves the archive closed, so later reads
 * fail. The last test reruns a copy of this binary with a package appended.
 */
#include "package/PackageArchive.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "PackageFixtures.h"
#include "platform/ProcessPaths.h"

namespace {

using namespace package_test;
using package::Failure;
using package::FindExecutableImageEnd;
using package::PackageArchive;

// Opens `file` as a packaged executable and checks every item against `items`.
void ExpectEveryItemReads(const Bytes& file, const Items& items, const TempDir& dir) {
  // Every call writes to the same name in dir, so each call replaces the file an earlier one
  // wrote.
  const auto path = dir / "client";
  WriteFile(path, file);
  PackageArchive archive;
  ASSERT_TRUE(archive.OpenFile(path.string()));
  for (const auto& [name, content] : items) {
    Bytes read;
    EXPECT_TRUE(archive.ReadItem(name, read)) << name;
    EXPECT_EQ(read, content) << name;
  }
}

TEST(PackageArchive, ZipToolPackageAppendedToElfReadsAllSixteenItems) {
  TempDir dir;
  const Items items = SixteenSkinItems();
  ASSERT_EQ(items.size(), 16u);
  const Bytes file = Concat(RealElf(), ZipWithZipTool(dir, items));
  ExpectEveryItemReads(file, items, dir);

  // A second archive on the same file, since the helper's archive lives only inside the helper.
  PackageArchive archive;
  ASSERT_TRUE(archive.OpenFile((dir / "client").string()));
  const auto names = archive.ItemNames();
  // Seventeen names: the sixteen items plus the config/ directory entry in the zip tool's archive.
  EXPECT_EQ(names.size(), 17u);
  EXPECT_NE(std::find(names.begin(), names.end(), "config/"), names.end());
  // The directory entry is listed but is no item; reading twice extracts twice.
  Bytes bytes{1, 2, 3};
  // The buffer is preloaded with three bytes to show that a failed read empties it.
  EXPECT_FALSE(archive.ReadItem("config/", bytes));
  EXPECT_TRUE(bytes.empty());
  Bytes again;
  ASSERT_TRUE(archive.ReadItem("config/cg.txt", bytes));
  ASSERT_TRUE(archive.ReadItem("config/cg.txt", again));
  EXPECT_EQ(bytes, again);
}

// Each archive layout is built once and appended to both an ELF and a minimal PE, so the same
// layout is checked behind both image formats.
TEST(PackageArchive, PythonZipfilePackagesOpenOnElfAndPe) {
  struct Case {
    const char* what;
    PythonZipOptions options;
  };
  const Case cases[] = {
      {"deflated", {false, false, true}},
      {"stored", {true, false, true}},
      {"zip64 records", {false, true, false}},
  };
  const Items items = SixteenSkinItems();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Bytes zip = ZipWithPython(dir, items, c.options);
    ExpectEveryItemReads(Concat(RealElf(), zip), items, dir);
    ExpectEveryItemReads(Concat(MinimalPe(), zip), items, dir);
  }
}

TEST(PackageArchive, NamesMatchExactlyLetterCaseIncluded) {
  TempDir dir;
  const Items items{{"config/CG.TXT", ToBytes("[global]\n")}, {"config/Logo.png", ToBytes("x")}};
  PackageArchive archive;
  // OpenMemory accepts bare ZIP bytes. OpenFile on the same bytes with no executable in front
  // reports kNothingAppended, as the failure test below shows.
  const Bytes zip = ZipWithPython(dir, items, {});
  ASSERT_TRUE(archive.OpenMemory(zip));
  Bytes bytes;
  for (const char* name : {"config/cg.txt", "config/logo.png", "CONFIG/CG.TXT", "config/CG.TXT ", "cg.txt", ""})
    EXPECT_EQ(archive.ReadItem(name, bytes).failure, Failure::kItemUnreadable) << name;
  EXPECT_TRUE(archive.ReadItem("config/CG.TXT", bytes));
  EXPECT_EQ(bytes, ToBytes("[global]\n"));
}

TEST(PackageArchive, OpenFailuresSayWhatFailed) {
  TempDir dir;
  const Bytes zip = ZipWithPython(dir, {{"config/cg.txt", ToBytes("[global]\n")}}, {});
  Bytes elfPointingOutside = Concat(RealElf(), zip);
  // e_shoff of a 64-bit ELF: far beyond the file.
  for (int i = 0; i < 8; ++i) elfPointingOutside[40 + i] = i == 5 ? 0x10 : 0;
  Bytes garbage(5000);
  // Deterministic bytes that form no ZIP structure.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 31 + 7);

  struct Case {
    const char* what;
    Bytes file;
    Failure failure;
  };
  // No appended data, headers pointing outside the file and a bare ZIP all give kNothingAppended.
  // Appended bytes that are not a complete ZIP give kArchiveUnreadable. An empty file cannot be
  // mapped.
  const Case cases[] = {
      {"elf with nothing appended", RealElf(), Failure::kNothingAppended},
      {"pe with nothing appended", MinimalPe(), Failure::kNothingAppended},
      {"pe whose last section runs past the end", Concat(MinimalPe(0x10000), zip), Failure::kNothingAppended},
      {"elf whose section table lies outside", elfPointingOutside, Failure::kNothingAppended},
      {"no executable at all", zip, Failure::kNothingAppended},
      {"garbage appended", Concat(RealElf(), garbage), Failure::kArchiveUnreadable},
      {"truncated zip appended", Concat(MinimalPe(), Bytes(zip.begin(), zip.end() - 10)), Failure::kArchiveUnreadable},
      {"empty file", Bytes{}, Failure::kFileUnmapped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / "client";
    WriteFile(path, c.file);
    PackageArchive archive;
    EXPECT_EQ(archive.OpenFile(path.string()).failure, c.failure);
    // Whatever the failure, the archive is left closed and reads fail.
    EXPECT_FALSE(archive.IsOpen());
    Bytes bytes;
    EXPECT_FALSE(archive.ReadItem("config/cg.txt", bytes));
  }

  PackageArchive archive;
  // A missing path and an empty path fail before any mapping. OpenMemory on an empty buffer has no
  // file step, so it reports kArchiveUnreadable.
  EXPECT_EQ(archive.OpenFile((dir / "does-not-exist").string()).failure, Failure::kFileUnopened);
  EXPECT_EQ(archive.OpenFile("").failure, Failure::kFileUnopened);
  EXPECT_EQ(archive.OpenMemory({}).failure, Failure::kArchiveUnreadable);
}

// Hand-built ELF headers of both classes and byte orders.
Bytes ElfHeader(bool is64, bool bigEndian, std::size_t fileSize) {
  // Zero-filled, with the ELF magic, the class byte (1 for 32-bit, 2 for 64-bit), the data byte (1
  // for little endian, 2 for big endian) and version 1. fileSize must be at least 7.
  Bytes file(fileSize, 0);
  file[0] = 0x7F, file[1] = 'E', file[2] = 'L', file[3] = 'F';
  file[4] = is64 ? 2 : 1;
  file[5] = bigEndian ? 2 : 1;
  file[6] = 1;
  return file;
}

// Writes the low width bytes of value at offset at, most significant byte first for big endian. at
// + width must lie inside file.
void Put(Bytes& file, bool bigEndian, std::size_t at, std::uint64_t value, unsigned width) {
  for (unsigned i = 0; i < width; ++i) {
    const unsigned shift = 8 * (bigEndian ? width - 1 - i : i);
    file[at + i] = static_cast<std::uint8_t>(value >> shift);
  }
}

// An ELF with one program header covering [progOffset, progOffset + progSize), a section table
// of two sections (a NOBITS one far past the end, and one with contents) at `sectionTable`.
Bytes CraftedElf(bool is64, bool bigEndian, std::size_t fileSize, std::uint64_t progOffset, std::uint64_t progSize,
                 std::uint64_t sectionTable, std::uint64_t sectionEnd) {
  Bytes f = ElfHeader(is64, bigEndian, fileSize);
  const unsigned w = is64 ? 8 : 4;
  const std::size_t ehsizeAt = is64 ? 52 : 40;
  const std::size_t phoff = is64 ? 64 : 52;
  // e_phoff and e_shoff. The program header table sits right after the ELF header, at 64 or 52.
  Put(f, bigEndian, is64 ? 32 : 28, phoff, w);
  Put(f, bigEndian, is64 ? 40 : 32, sectionTable, w);
  // e_ehsize, e_phentsize, e_phnum = 1, e_shentsize and e_shnum = 2, in that order.
  Put(f, bigEndian, ehsizeAt, is64 ? 64 : 52, 2);
  Put(f, bigEndian, ehsizeAt + 2, is64 ? 56 : 32, 2);
  Put(f, bigEndian, ehsizeAt + 4, 1, 2);
  Put(f, bigEndian, ehsizeAt + 6, is64 ? 64 : 40, 2);
  Put(f, bigEndian, ehsizeAt + 8, 2, 2);
  // p_offset and p_filesz of the single program header.
  Put(f, bigEndian, phoff + (is64 ? 8 : 4), progOffset, w);
  Put(f, bigEndian, phoff + (is64 ? 32 : 16), progSize, w);
  // The section entries are written only when the whole table fits. Otherwise e_shoff still points
  // at the table, so the image end falls outside the file.
  if (sectionTable + 2 * (is64 ? 64 : 40) <= fileSize) {
    const std::size_t s0 = sectionTable, s1 = sectionTable + (is64 ? 64 : 40);
    Put(f, bigEndian, s0 + 4, 8, 4);  // NOBITS
    // The NOBITS section claims offset and size 0x100000, far past any test file. Each expected
    // result ignores it, since such a section has no contents in the file.
    Put(f, bigEndian, s0 + (is64 ? 24 : 16), 0x100000, w);
    Put(f, bigEndian, s0 + (is64 ? 32 : 20), 0x100000, w);
    Put(f, bigEndian, s1 + 4, 1, 4);  // PROGBITS
    // Offset sectionEnd - 16 with size 16, so this section's contents end exactly at sectionEnd.
    Put(f, bigEndian, s1 + (is64 ? 24 : 16), sectionEnd - 16, w);
    Put(f, bigEndian, s1 + (is64 ? 32 : 20), 16, w);
  }
  return f;
}

// In a 4096-byte file, a table at 0x400 with two entries ends at 0x480 (64-bit) or 0x450 (32-bit),
// past the section contents at 0x380 and the program range at 0x300. 0x100 + 0xA00 gives 0xB00.
TEST(FindExecutableImageEnd, TakesTheFarthestEndOfEveryHeaderAndRange) {
  for (bool is64 : {false, true})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(is64 ? "64" : "32") + (bigEndian ? " big" : " little"));
      // The section table ends last.
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0, 0x300, 0x400, 0x380)),
                0x400u + 2 * (is64 ? 64 : 40));
      // A section's contents end last.
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0, 0x300, 0x200, 0x900)), 0x900u);
      // The program header's file range ends last.
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0x100, 0xA00, 0x200, 0x300)), 0xB00u);
      // Any of them outside the file means nothing is appended.
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0x100, 0x1000, 0x200, 0x300)),
                std::nullopt);
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0, 0x300, 0x200, 0x1010)), std::nullopt);
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, 0, 0x300, 0xFF0, 0x300)), std::nullopt);
      // Offsets that overflow when added.
      EXPECT_EQ(FindExecutableImageEnd(CraftedElf(is64, bigEndian, 4096, is64 ? ~0ull - 8 : 0xFFFFFFF0u, 0x100,
                                                  0x200, 0x300)),
                std::nullopt);
    }

  const Bytes elf = RealElf();
  // The image end stops at the real ELF's last byte, so 100 appended bytes are not counted.
  EXPECT_EQ(FindExecutableImageEnd(elf), elf.size());
  EXPECT_EQ(FindExecutableImageEnd(Concat(elf, Bytes(100, 0xAB))), elf.size());
  EXPECT_EQ(FindExecutableImageEnd(MinimalPe()), 0x600u);
}

TEST(FindExecutableImageEnd, RefusesUnusableHeaders) {
  const Bytes peStart = MinimalPe();
  Bytes noSections = MinimalPe();
  noSections[0x80 + 6] = 0;
  Bytes lfanewOutside = MinimalPe();
  // 0x3C is e_lfanew in the DOS header. Setting its top byte to 0x7F puts the PE header at
  // 0x7F000000 or beyond, past the end of the file.
  lfanewOutside[0x3C + 3] = 0x7F;
  Bytes tableOutside = MinimalPe();
  tableOutside[0x80 + 6] = 40;  // the last header would lie past the end of the file
  const Bytes cases[] = {
      Bytes{},
      ToBytes("MZ"),
      ToBytes("\x7F" "ELF"),
      ElfHeader(true, false, 20),
      Bytes(peStart.begin(), peStart.begin() + 0x100),
      noSections,
      lfanewOutside,
      tableOutside,
      ToBytes("PK\x03\x04 not an executable"),
  };
  // The index is streamed because byte buffers have no names to report.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(FindExecutableImageEnd(cases[i]), std::nullopt) << i;
}

// Byte offset of the first member's data in a ZIP file.
std::size_t FirstMemberData(const Bytes& zip) {
  // A ZIP local file header is 30 fixed bytes, with the name and extra-field lengths as
  // little-endian 16-bit values at 26 and 28. This assumes the first header starts at offset 0.
  const std::size_t nameLength = zip[26] | zip[27] << 8;
  const std::size_t extraLength = zip[28] | zip[29] << 8;
  return 30 + nameLength + extraLength;
}

TEST(PackageArchive, DamagedMemberGivesNoBytes) {
  Bytes text;
  // The text repeats with period 105, the least common multiple of 15 and 7.
  for (int i = 0; i < 4000; ++i) text.push_back(static_cast<std::uint8_t>("vorrel package "[i % 15] + i % 7));
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "deflated");
    TempDir dir;
    Bytes zip = ZipWithPython(dir, {{"config/cg.txt", text}, {"config/ok.txt", ToBytes("fine")}},
                              PythonZipOptions{stored, false, false});
    const std::size_t data = FirstMemberData(zip);
    // Flips two bytes 40 bytes into the first member's data, leaving the headers and the second
    // member intact.
    zip[data + 40] ^= 0x5A;
    zip[data + 41] ^= 0xA5;
    PackageArchive archive;
    ASSERT_TRUE(archive.OpenMemory(zip));
    Bytes bytes(10, 0xEE);
    EXPECT_FALSE(archive.ReadItem("config/cg.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    // The archive stays usable for its other items.
    EXPECT_TRUE(archive.ReadItem("config/ok.txt", bytes));
    EXPECT_EQ(bytes, ToBytes("fine"));
  }
}

// The real start-up path: the running executable's own file, as the platform names it. With
// nothing appended the open says so; a copy of this test program with a package appended
// opens it and reads its items.
TEST(PackageArchiveOpen, ReadsThePackageAppendedToTheRunningExecutable) {
  // Child mode: the parent below sets this variable before running the packaged copy, so this
  // branch checks the appended item and returns.
  if (const char* expected = std::getenv("VORREL_EXPECT_PACKAGED_ITEM")) {
    PackageArchive archive;
    ASSERT_TRUE(archive.OpenFile(platform::ExecutablePath()));
    Bytes bytes;
    ASSERT_TRUE(archive.ReadItem("config/cg.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    return;
  }

  {
    PackageArchive archive;
    // The plain test binary carries no package, so its own open must say nothing is appended.
    EXPECT_EQ(archive.OpenFile(platform::ExecutablePath()).failure, Failure::kNothingAppended);
  }

  TempDir dir;
  const std::string content = "[global]\nfirstUrl=pkg:///index.html\n";
  const Bytes zip = ZipWithZipTool(dir, {{"config/cg.txt", ToBytes(content)}});
  const auto copy = dir / "packaged-test";
  // The copy is this binary's bytes followed by the ZIP. It is then made executable for its owner.
  WriteFile(copy, Concat(ReadFile(platform::ExecutablePath()), zip));
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  // The content is passed inside single quotes, so it must not contain one. The filter restricts
  // the child to this test, and the log captures both output streams.
  const std::string command = "VORREL_EXPECT_PACKAGED_ITEM='" + content + "' '" + copy.string() +
                              "' --gtest_filter=PackageArchiveOpen.* > '" + (dir / "log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const Bytes log = ReadFile(dir / "log");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::string(log.begin(), log.end());
  // Requiring exactly one passed test proves the child really ran this test, rather than matching
  // no test and exiting 0.
  EXPECT_NE(std::string(log.begin(), log.end()).find("[  PASSED  ] 1 test"), std::string::npos);
}

}  // namespace
