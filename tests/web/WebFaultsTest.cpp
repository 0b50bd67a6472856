// The engine's helper processes killed under a showing page: the web process ten times in a
// row, each time a new one, and the network process once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "WebTestSupport.h"
#include "web/CWebBrowserEx.h"

namespace {

using web_test::Evaluate;
using web_test::HelperProcessIds;
using web_test::PageServer;
using web_test::WaitFor;

class WebFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 170, &events));
    ASSERT_TRUE(browser.AttachHostUI(false));
  }

  void Load(const std::string& url) {
    const int before = events.Count("document", url);
    browser.Navigate(url);
    ASSERT_TRUE(WaitFor([&] { return events.Count("document", url) > before; })) << url;
  }

  web_test::HostWindow window;
  web_test::RecordingEvents events;
  CWebBrowserEx browser;
};

// The limiter lets a page come back by itself three times within a minute; after that each
// death shows the error page, whose link brings the page back. Either way every kill meets a
// new web process and ends with the page showing again.
TEST_F(WebFaults, TheWebProcessKilledTenTimesInARowComesBackEachTime) {
  const std::filesystem::path file = web_test::RunDirectory() / "ten-deaths.html";
  std::ofstream(file) << "<!DOCTYPE html><html><head><title>alive</title></head><body>alive</body></html>";
  const std::string url = "file://" + file.string();
  Load(url);

  std::set<int> killed;
  for (int death = 1; death <= 10; ++death) {
    // Every web process of this program, by PID; none of them one killed before.
    const std::vector<int> pids = web_test::WebProcessIds();
    ASSERT_FALSE(pids.empty()) << death;
    for (int pid : pids) {
      EXPECT_EQ(killed.count(pid), 0u) << "death " << death << " met process " << pid << " again";
      killed.insert(pid);
      ASSERT_EQ(kill(pid, SIGKILL), 0);
    }

    if (death <= 3) {
      ASSERT_TRUE(WaitFor([&] { return events.Count("document", url) == death + 1; })) << death;
    } else {
      ASSERT_TRUE(WaitFor([&] { return Evaluate(*browser.View(), "document.title") == "页面无法显示"; })) << death;
      EXPECT_EQ(browser.get_LocationURL(), url);
      Evaluate(*browser.View(), "document.querySelector('a').click(); 'clicked'");
    }
    ASSERT_TRUE(WaitFor([&] { return Evaluate(*browser.View(), "document.title") == "alive"; })) << death;
  }
  EXPECT_GE(killed.size(), 10u);
}

TEST_F(WebFaults, AfterTheNetworkProcessIsKilledTheNextNavigationWorks) {
  const PageServer server;
  ASSERT_GT(server.Port(), 0);
  const std::string base = server.Base();

  Load(base + "/first");
  EXPECT_EQ(Evaluate(*browser.View(), "document.title + ' ' + window.assetLoaded"), "profile true");
  const std::vector<int> network = HelperProcessIds("WebKitNetworkP");
  ASSERT_EQ(network.size(), 1u);
  ASSERT_EQ(kill(network[0], SIGKILL), 0);

  Load(base + "/second");
  EXPECT_EQ(browser.get_LocationURL(), base + "/second");
  EXPECT_TRUE(WaitFor([&] { return Evaluate(*browser.View(), "document.title + ' ' + window.assetLoaded") ==
                                   "profile true"; }));
  const std::vector<int> now = HelperProcessIds("WebKitNetworkP");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], network[0]);
}

}  // namespace
