// A view whose web process is killed comes back with its page; one whose process keeps dying
// shows a short error page with a reload link instead of looping.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "WebTestSupport.h"
#include "web/CWebBrowserEx.h"

namespace {

using web_test::Evaluate;
using web_test::WaitFor;

void KillWebProcesses() {
  const std::vector<int> pids = web_test::WebProcessIds();
  ASSERT_FALSE(pids.empty());
  for (int pid : pids) kill(pid, SIGKILL);
}

TEST(WebRecovery, AKilledWebProcessBringsThePageBackAndRepeatedDeathsStopAtAnErrorPage) {
  const std::filesystem::path file = web_test::RunDirectory() / "recover.html";
  std::ofstream(file) << "<!DOCTYPE html><html><head><title>recover</title></head><body>recover</body></html>";
  const std::string url = "file://" + file.string();

  web_test::HostWindow window;
  web_test::RecordingEvents events;
  CWebBrowserEx browser;
  ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 170, &events));
  ASSERT_TRUE(browser.AttachHostUI(false));
  browser.Navigate(url);
  ASSERT_TRUE(WaitFor([&] { return events.Count("document", url) == 1; }));
  ASSERT_EQ(Evaluate(*browser.View(), "window.marker = 'old page'; document.title"), "recover");

  // Three deaths within the minute: each time the page comes back, freshly loaded.
  for (int death = 1; death <= 3; ++death) {
    KillWebProcesses();
    ASSERT_TRUE(WaitFor([&] { return events.Count("document", url) == death + 1; })) << death;
    EXPECT_EQ(Evaluate(*browser.View(), "document.title + ' ' + typeof window.marker"), "recover undefined");
    EXPECT_EQ(browser.get_LocationURL(), url);
  }

  // The fourth: a short error page at the page's address, whose link loads it afresh.
  KillWebProcesses();
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*browser.View(), "document.title") == "页面无法显示"; }));
  EXPECT_EQ(Evaluate(*browser.View(), "document.querySelector('a').href"), url);
  const int loads = events.Count("document", url);
  Evaluate(*browser.View(), "document.querySelector('a').click(); 'clicked'");
  ASSERT_TRUE(WaitFor([&] {
    return events.Count("document", url) > loads && Evaluate(*browser.View(), "document.title") == "recover";
  }));
}

}  // namespace
