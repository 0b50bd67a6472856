/*
 * Tests app::ExecutableBaseName and app::EnsureDesktopEntry inside a fresh temporary folder for
 * each test. Base names lose their folder and last extension. Entries are made only when the
 * executable is not on the desktop itself, and anything already holding the entry's name is left
 * alone. An absent desktop folder makes the call fail. An entry made for a path full of characters
 * with special meaning is read and launched through GLib's desktop-entry reader, which must start
 * exactly that file.
 */
#include "app/DesktopEntry.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileText.h"
#include "platform/GObjectPtr.h"

namespace fs = std::filesystem;

namespace {

// Writes in binary mode so the bytes land unchanged; the temporary stream truncates any file
// already there.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class DesktopEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/vorrel-desktop-XXXXXX";
    root_ = mkdtemp(pattern);
    desktop_ = root_ / "Desktop";
    fs::create_directories(desktop_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  fs::path desktop_;
};

TEST(ExecutableBaseName, CutsFolderAndLastExtension) {
  // Only the last extension goes, whatever it is: "a.b.exe" gives "a.b" and "a.b" gives "a". A
  // name that is nothing but a leading-dot name, such as ".hidden", keeps its dot.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/games/client.exe", "client"}, {"/opt/a.b.exe", "a.b"},     {"/opt/games/vorrel", "vorrel"},
      {"/opt/my game", "my game"},         {"/opt/.hidden", ".hidden"}, {"/opt/a.b", "a"},
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(app::ExecutableBaseName(path), base) << path;
}

TEST_F(DesktopEntryTest, FollowsTheRulesOfWhenToMakeIt) {
  using app::DesktopEntryOutcome;
  fs::create_directories(desktop_ / "Games");
  fs::create_directories(root_ / "desktop");

  // entry is where the .desktop file would appear; it is checked to exist only for outcomes of
  // Made.
  struct Case {
    const char* name;
    fs::path executable;
    std::string desktop;
    DesktopEntryOutcome expected;
    fs::path entry;
  };
  // The third case holds only because folders are compared by exact spelling: root_/desktop is not
  // taken for desktop_ (root_/Desktop), so an entry is made.
  const Case cases[] = {
      {"runs from the desktop itself", desktop_ / "client", desktop_.string(), DesktopEntryOutcome::RunsFromDesktop,
       desktop_ / "client.desktop"},
      {"runs from a folder inside the desktop", desktop_ / "Games" / "client", desktop_.string(),
       DesktopEntryOutcome::Made, desktop_ / "client.desktop"},
      {"folders that differ only in letter case", root_ / "desktop" / "runner", desktop_.string(),
       DesktopEntryOutcome::Made, desktop_ / "runner.desktop"},
      {"a dotted name keeps its inner dot", root_ / "a.b.exe", desktop_.string(), DesktopEntryOutcome::Made,
       desktop_ / "a.b.desktop"},
  };
  for (const Case& c : cases) {
    const std::string base = app::ExecutableBaseName(c.executable);
    EXPECT_EQ(app::EnsureDesktopEntry(c.executable, base, c.desktop), c.expected) << c.name;
    // When running from the desktop itself, no entry file may be created next to the executable.
    EXPECT_EQ(fs::exists(c.entry), c.expected == DesktopEntryOutcome::Made) << c.name;
    if (c.expected == DesktopEntryOutcome::Made) {
      // A made entry must carry the owner's execute bit.
      EXPECT_NE(fs::status(c.entry).permissions() & fs::perms::owner_exec, fs::perms::none) << c.name;
    }
  }
  // With no desktop folder given at all, the result is NoDesktop rather than Failed.
  EXPECT_EQ(app::EnsureDesktopEntry("/opt/client", "client", std::nullopt), DesktopEntryOutcome::NoDesktop);
}

// A regular file, a directory and a dangling symlink each count as an existing entry, whatever
// they hold.
TEST_F(DesktopEntryTest, LeavesWhateverIsAlreadyThereUntouched) {
  WriteFile(desktop_ / "notes.desktop", "not an entry");
  fs::create_directories(desktop_ / "folder.desktop");
  fs::create_symlink(root_ / "nowhere", desktop_ / "dangling.desktop");

  EXPECT_EQ(app::EnsureDesktopEntry("/opt/notes", "notes", desktop_.string()), app::DesktopEntryOutcome::AlreadyThere);
  EXPECT_EQ(ReadFile(desktop_ / "notes.desktop"), "not an entry");
  EXPECT_EQ(app::EnsureDesktopEntry("/opt/folder", "folder", desktop_.string()), app::DesktopEntryOutcome::AlreadyThere);
  EXPECT_TRUE(fs::is_directory(desktop_ / "folder.desktop"));
  EXPECT_EQ(app::EnsureDesktopEntry("/opt/dangling", "dangling", desktop_.string()),
            app::DesktopEntryOutcome::AlreadyThere);
  // The dangling link must not be followed, so its target stays absent.
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));

  // A second run finds the first run's entry and does not touch it, even when it was edited.
  ASSERT_EQ(app::EnsureDesktopEntry("/opt/game", "game", desktop_.string()), app::DesktopEntryOutcome::Made);
  // Appends a line to the entry the first call made; the second call must keep that edit.
  WriteFile(desktop_ / "game.desktop", ReadFile(desktop_ / "game.desktop") + "Comment=edited\n");
  const std::string edited = ReadFile(desktop_ / "game.desktop");
  EXPECT_EQ(app::EnsureDesktopEntry("/opt/game", "game", desktop_.string()), app::DesktopEntryOutcome::AlreadyThere);
  EXPECT_EQ(ReadFile(desktop_ / "game.desktop"), edited);
}

// An absent desktop folder gives Failed, and the call must not create the folder.
TEST_F(DesktopEntryTest, MissingDesktopFolderIsNotCreated) {
  const fs::path absent = root_ / "NoDesktop";
  EXPECT_EQ(app::EnsureDesktopEntry("/opt/client", "client", absent.string()), app::DesktopEntryOutcome::Failed);
  EXPECT_FALSE(fs::exists(absent));
}

// GLib's own desktop-entry reader starts exactly the executable, however odd its path.
TEST_F(DesktopEntryTest, OddPathsSurviveTheExecLine) {
  // The folder name mixes quotes, a percent sign, a dollar variable, backticks, a backslash and a
  // semicolon: characters the Exec key or a shell would otherwise interpret.
  const fs::path folder = root_ / "my \"odd\" 100% $HOME `id` back\\slash; rm -rf";
  fs::create_directories(folder);
  const fs::path executable = folder / "run me.sh";
  const fs::path record = root_ / "started";
  // The script records its $0, the path it was started by, so the check sees exactly what the
  // launcher ran.
  WriteFile(executable, "#!/bin/sh\nprintf '%s' \"$0\" > '" + record.string() + "'\n");
  // owner_all includes execute, which the launch needs.
  fs::permissions(executable, fs::perms::owner_all);

  ASSERT_EQ(app::EnsureDesktopEntry(executable, app::ExecutableBaseName(executable), desktop_.string()),
            app::DesktopEntryOutcome::Made);
  const fs::path entry = desktop_ / "run me.desktop";
  // GLib returns null when it cannot parse the entry; the failure message then prints the entry's
  // text.
  const platform::GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(entry.c_str()));
  ASSERT_NE(info, nullptr) << ReadFile(entry);
  // The entry's name is the executable's base name, with its ".sh" removed.
  EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info.get())), "run me");

  GError* failure = nullptr;
  // The launch starts the process and returns without waiting for it, hence the polling below.
  const bool launched = g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &failure);
  const platform::GErrorPtr error(failure);
  ASSERT_TRUE(launched) << (error ? error->message : "");
  // Polls for up to 4 s (200 × 20 ms) until the record file appears.
  for (int i = 0; i < 200 && !fs::exists(record); ++i) g_usleep(20000);
  // The shell creates the file for its redirection before printf writes, so a further 50 ms lets
  // the write finish.
  g_usleep(50000);
  EXPECT_EQ(ReadFile(record), executable.string());
}

}  // namespace
