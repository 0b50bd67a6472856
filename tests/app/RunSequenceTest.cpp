// Start-up's failure table, run on real packaged executables made with `zip`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "FileText.h"
#include "app/CVorrelApp.h"
#include "platform/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// A 1 x 1 RGBA PNG.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Each test gets its own mkdtemp folder. Message boxes are routed to a handler that records
// "caption: text" in shown_ instead of displaying them.
class RunSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorrel-run-XXXXXX";
    root_ = mkdtemp(pattern);
    // Answers every box with IDOK, so the run goes on as if the user had pressed OK.
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
      shown_.push_back(request.caption + ": " + request.text);
      return platform::IDOK;
    });
  }
  void TearDown() override {
    // Restores the default message box handling so later tests are not routed into this fixture.
    platform::SetMessageBoxHandler(nullptr);
    fs::remove_all(root_);
  }

  // The bare client with a package of these items appended (none: nothing appended).
  fs::path PackagedClient(const std::map<std::string, std::string>& items, const std::string& tail = {}) {
    // The skin folder is rebuilt on each call so that items from an earlier case do not get into
    // the next archive.
    const fs::path skin = root_ / "skin";
    fs::remove_all(skin);
    for (const auto& [name, bytes] : items) {
      fs::create_directories((skin / name).parent_path());
      std::ofstream(skin / name, std::ios::binary) << bytes;
    }
    const fs::path archive = root_ / "package.zip";
    // zip -r adds to an archive that already exists, so the old one is removed first.
    fs::remove(archive);
    if (!items.empty()) {
      // Zipping from inside the skin folder makes the item names relative, such as config/cg.txt;
      // -X leaves out extra file attributes.
      const std::string command = "cd '" + skin.string() + "' && zip -q -r -X '" + archive.string() + "' .";
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
    const fs::path client = root_ / "client";
    std::ofstream out(client, std::ios::binary);
    // The client is the built vorrel binary, then the archive when there are items, then tail; the
    // "garbage appended" case therefore has only the tail after the binary.
    out << ReadFile(fs::path(VORREL_BINARY_DIR) / "vorrel");
    if (!items.empty()) out << ReadFile(archive);
    out << tail;
    return client;
  }

  // Runs one start-up: InitInstance, then ExitInstance. Whether a launcher background was loaded
  // is sampled between the two calls.
  bool Run(const fs::path& client) {
    CVorrelApp application;
    application.m_strExePath = client;
    const bool result = application.InitInstance();
    backgroundLoaded_ = application.m_pLauncherBackground != nullptr;
    exitStatus_ = application.ExitInstance();
    return result;
  }

  fs::path root_;
  std::vector<std::string> shown_;
  bool backgroundLoaded_ = false;
  // Stays -1 until Run sets it.
  int exitStatus_ = -1;
};

// The length comes from sizeof, so any zero bytes inside the PNG are kept.
const std::string kPng(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng);

TEST_F(RunSequenceTest, EachStartUpFailureShowsItsMessageAndEndsTheRun) {
  const std::string config = "[global]\nlinkCount=1\nfirstUrl=pkg:///none\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> items;
    std::string tail;
    std::vector<std::string> messages;
    bool background;
  };
  const Case cases[] = {
      {"nothing appended", {}, {}, {"启动失败: 没有附加配置文件,请打包配置文件"}, false},
      {"garbage appended", {}, "this is not a zip archive", {"启动失败: OpenZip失败"}, false},
      {"no configuration", {{"config/main1.png", kPng}}, {}, {"启动失败: 读取ini文件失败"}, false},
      {"configuration names no link", {{"config/cg.txt", "[global]\nlinkCount=0\n"}, {"config/main1.png", kPng}}, {},
       {}, false},
      {"no launcher background", {{"config/cg.txt", config}}, {}, {"启动失败: 读取图片失败"}, false},
      // firstUrl of three bytes or more: everything is prepared, then nothing is shown.
      {"firstUrl given", {{"config/cg.txt", config}, {"config/main1.png", kPng}}, {}, {}, true},
  };
  for (const Case& c : cases) {
    shown_.clear();
    // InitInstance returns false in every case, including the one that prepares everything.
    EXPECT_FALSE(Run(PackagedClient(c.items, c.tail))) << c.name;
    EXPECT_EQ(shown_, c.messages) << c.name;
    EXPECT_EQ(backgroundLoaded_, c.background) << c.name;
    // A failure message ends the run with status 1; a run that ends without one is no failure.
    EXPECT_EQ(exitStatus_, c.messages.empty() ? 0 : 1) << c.name;
  }
}

}  // namespace
