// The engine profile: one per executable base name under the XDG directories, kept across
// runs; clearing the cache keeps cookies and local storage; a home that cannot be written still
// gives working pages. Each run is a child process of this program with its own home.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "WebTestSupport.h"
#include "platform/WebEngine.h"
#include "web/CWebBrowserEx.h"
#include "web/WebProfile.h"

namespace {

using web_test::Evaluate;
using web_test::WaitFor;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Loads url in a new browser and keeps it.
struct LoadedPage {
  explicit LoadedPage(const std::string& url) {
    EXPECT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 400, 300}, window, 170, &events));
    browser.Navigate(url);
    EXPECT_TRUE(WaitFor([&] { return events.Count("document", url) == 1; }));
  }
  platform::WebView& View() { return *browser.View(); }
  web_test::HostWindow window;
  web_test::RecordingEvents events;
  CWebBrowserEx browser;
};

std::string Fetch(platform::WebView& view, const std::string& path) {
  bool answered = false;
  std::string text;
  view.CallFunction("return await (await fetch(path, {cache: 'no-store'})).text();", {{{"path", path}}, {}},
                    [&](bool ok, const platform::ScriptValue& value) {
                      answered = true;
                      text = ok ? value.text : "<exception>";
                    });
  WaitFor([&] { return answered; });
  return text;
}

// Whether a non-empty file whose path contains part lies below directory.
bool HasFileUnder(const std::string& directory, const std::string& part) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().string().find(part) != std::string::npos && it->is_regular_file(error) &&
        std::filesystem::file_size(it->path(), error) > 0)
      return true;
  }
  return false;
}

// One run of the client's profile, in a child process (VORREL_WEB_CHILD names the step).
TEST(WebProfileChild, Run) {
  const std::string step = Env("VORREL_WEB_CHILD");
  if (step.empty()) GTEST_SKIP() << "runs only as a child of the profile tests";
  web::EnsureWebProfile("profile-test", web_test::TestPackage());
  const std::string site = "http://127.0.0.1:" + Env("VORREL_WEB_PORT") + "/";
  if (step == "store") {
    LoadedPage page(site);
    ASSERT_EQ(Evaluate(page.View(), "document.cookie = 'login=alice; max-age=86400; path=/';"
                                    "localStorage.setItem('login', 'alice'); String(window.assetLoaded)"),
              "true");
    // The engine writes local storage and the cache a moment later; the run waits until both
    // are on disk.
    const std::string home = Env("HOME");
    ASSERT_TRUE(WaitFor([&] { return HasFileUnder(home + "/.local/share/profile-test/webkit", "localstorage"); }));
    ASSERT_TRUE(WaitFor([&] { return HasFileUnder(home + "/.cache/profile-test/webkit", "/Resource/"); }));
  } else if (step == "check") {
    const std::string logged = "document.cookie + ' ' + localStorage.getItem('login')";
    {
      LoadedPage page(site);
      EXPECT_EQ(Evaluate(page.View(), logged), "login=alice alice");
      // The script came from the disk cache the first run filled.
      EXPECT_EQ(Fetch(page.View(), "/hits"), "1");
    }
    bool cleared = false;
    web::ClearUrlCache([&](bool ok) { cleared = ok; });
    ASSERT_TRUE(WaitFor([&] { return cleared; }));
    LoadedPage again(site + "?after");
    EXPECT_EQ(Fetch(again.View(), "/hits"), "2");
    EXPECT_EQ(Evaluate(again.View(), logged), "login=alice alice");
  } else if (step == "readonly") {
    EXPECT_FALSE(platform::WebEngineKeepsData());
    LoadedPage page("pkg:///web/plain.html");
    EXPECT_EQ(Evaluate(page.View(), "localStorage.setItem('k', 'v'); localStorage.getItem('k') + document.title"),
              "vplain");
  } else if (step == "rendering") {
    // The browser sets user content of its own, which must not take the rendering's script away.
    LoadedPage page("pkg:///web/plain.html");
    EXPECT_EQ(Evaluate(page.View(), "(() => {"
                                    "  const gl = (o) => document.createElement('canvas').getContext('webgl', o);"
                                    "  return (gl({}) ? 'webgl' : 'none') + ' ' +"
                                    "         (gl({failIfMajorPerformanceCaveat: true}) ? 'webgl' : 'none');"
                                    "})()"),
              Env("VORREL_WEB_EXPECT"));
    // Phaser's renderer types as a game gets them: left to the engine (AUTO, or no type), WebGL
    // asked for, and AUTO from a game class of its own. A stand-in with Phaser's constants and
    // Game, published the way Phaser publishes itself.
    EXPECT_EQ(Evaluate(page.View(), "(() => {"
                                    "  window.Phaser = {AUTO: 0, CANVAS: 1, WEBGL: 2, Renderer: {Canvas: {}},"
                                    "                   Game: function Game(config) { this.type = config.type; }};"
                                    "  class MyGame extends Phaser.Game {}"
                                    "  return [new Phaser.Game({}), new Phaser.Game({type: Phaser.AUTO}),"
                                    "          new Phaser.Game({type: Phaser.WEBGL}), new MyGame({type: 0})]"
                                    "      .map((game) => String(game.type)).join(' ');"
                                    "})()"),
              Env("VORREL_PHASER_EXPECT"));
    // Phaser 2 (Phaser CE) publishes an object of constants first and adds Game to it later; a
    // game gives the renderer as the third argument or in a configuration, or calls Game as
    // the constructor of a class of its own.
    EXPECT_EQ(Evaluate(page.View(), "(() => {"
                                    "  window.PIXI = {CanvasRenderer: function CanvasRenderer() {}};"
                                    "  window.Phaser = {VERSION: '2.20.0', AUTO: 0, CANVAS: 1, WEBGL: 2};"
                                    "  Phaser.Game = function Game(width, height, renderer) {"
                                    "    this.type = typeof width === 'object' ? width.renderer : renderer;"
                                    "  };"
                                    "  function MyGame() { Phaser.Game.call(this, 800, 600, Phaser.AUTO); }"
                                    "  return [new Phaser.Game(800, 600), new Phaser.Game(800, 600, Phaser.AUTO),"
                                    "          new Phaser.Game(800, 600, Phaser.WEBGL), new Phaser.Game({renderer: 0}),"
                                    "          new MyGame()]"
                                    "      .map((game) => String(game.type)).join(' ');"
                                    "})()"),
              Env("VORREL_PHASER2_EXPECT"));
  }
}

class WebProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorrel-web-home-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    ASSERT_GT(server.Port(), 0);
  }
  void TearDown() override {
    std::filesystem::remove_all(home);
  }

  int RunStep(const std::string& step, std::map<std::string, std::string> environment, std::string* output) {
    environment["VORREL_WEB_CHILD"] = step;
    environment["VORREL_WEB_PORT"] = std::to_string(server.Port());
    environment["HOME"] = home.string();
    environment.emplace("XDG_DATA_HOME", "");
    environment.emplace("XDG_CACHE_HOME", "");
    return web_test::RunProgram({"/proc/self/exe", "--gtest_filter=WebProfileChild.Run"}, environment, output);
  }

  std::filesystem::path home;
  web_test::PageServer server;
};

TEST_F(WebProfile, LoginsSurviveARestartAndClearingTheCacheKeepsThem) {
  std::string output;
  ASSERT_EQ(RunStep("store", {}, &output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(home / ".local/share/profile-test/webkit/cookies.sqlite"));
  EXPECT_TRUE(std::filesystem::is_directory(home / ".cache/profile-test/webkit"));
  ASSERT_EQ(RunStep("check", {}, &output), 0) << output;
}

TEST_F(WebProfile, AHomeThatCannotBeWrittenStillShowsPages) {
  std::string output;
  EXPECT_EQ(RunStep("readonly", {{"XDG_DATA_HOME", "/dev/null/data"}}, &output), 0) << output;
  // Nothing alarming: no warning of ours or of the engine. Where the session offers an
  // accessibility bus the web process cannot reach (as under some CI sessions), the engine says
  // so; that is about the test's session, not about the profile.
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("a11y bus") != std::string::npos) continue;
    EXPECT_EQ(line.find("CRITICAL"), std::string::npos) << line;
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  }
}

TEST_F(WebProfile, SoftwareRenderingSteersEnginesThatMayChooseToTheirCanvas) {
  const struct {
    const char* rendering;
    const char* expected;  // a plain WebGL context, then one with failIfMajorPerformanceCaveat
    const char* phaser;    // the renderer types Phaser 3 games get
    const char* phaser2;   // and Phaser 2 games
  } cases[] = {
      {"software", "webgl none", "1 1 2 1", "1 1 2 1 1"},
      // Phaser finds no WebGL itself.
      {"software-no-webgl", "none none", "undefined 0 2 0", "undefined 0 2 0 0"},
      {"hardware", "webgl webgl", "undefined 0 2 0", "undefined 0 2 0 0"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunStep("rendering",
                      {{"VORREL_RENDERING", c.rendering},
                       {"VORREL_WEB_EXPECT", c.expected},
                       {"VORREL_PHASER_EXPECT", c.phaser},
                       {"VORREL_PHASER2_EXPECT", c.phaser2}},
                      &output),
              0)
        << c.rendering << ": " << output;
  }
}

}  // namespace
