// The browser control with the real engine: creation and visibility, the host settings and
// their flag rules, the owner's navigation events, new windows, and the pkg: scheme.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WebTestSupport.h"
#include "platform/Shell.h"
#include "platform/WebMainLoop.h"
#include "web/CWebBrowserEx.h"

namespace {

using web_test::Evaluate;
using web_test::WaitFor;

// Runs body as an async function in the view's page and returns its string result.
std::string CallIn(platform::WebView& view, const std::string& body) {
  bool answered = false;
  std::string text = "<timeout>";
  view.CallFunction(body, {}, [&](bool ok, const platform::ScriptValue& value) {
    answered = true;
    text = ok ? value.text : "<exception>";
  });
  WaitFor([&] { return answered; });
  return text;
}

class Browser : public ::testing::Test {
 protected:
  // Loads url in a fresh launcher-style browser (created hidden, host settings attached, no
  // external object) and shows it.
  void OpenLauncherStyle(const std::string& url) {
    ASSERT_TRUE(browser.Create(CWebBrowser::kStyleHidden, {0, 0, 800, 600}, window, 150, &events));
    browser.Navigate("about:blank");
    ASSERT_TRUE(browser.AttachHostUI(false));
    browser.Navigate(url);
    ASSERT_TRUE(WaitFor([&] { return events.Count("document", url) == 1; }));
    browser.Show();
    // Drawn on screen, so that input reaches the page.
    ASSERT_EQ(CallIn(*browser.View(), "await new Promise(r => requestAnimationFrame(() => r())); return 'drawn';"),
              "drawn");
  }

  web_test::HostWindow window;
  web_test::RecordingEvents events;
  CWebBrowserEx browser;
};

TEST_F(Browser, HostUIFlagsFollowTheOwnersRules) {
  // No control yet: nothing changes.
  EXPECT_FALSE(browser.AttachHostUI(false));
  EXPECT_TRUE(browser.m_webUI.show3DBorder);
  EXPECT_TRUE(browser.m_webUI.showScrollBars);
  EXPECT_FALSE(browser.m_webUI.IsConnected());

  ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 400, 300}, window, 170, &events));
  const std::size_t ownObservers = browser.View()->ObserverCount();
  EXPECT_TRUE(browser.AttachHostUI(true));
  EXPECT_FALSE(browser.m_webUI.show3DBorder);
  EXPECT_TRUE(browser.m_webUI.showScrollBars);
  EXPECT_TRUE(browser.AttachHostUI(false));
  EXPECT_FALSE(browser.m_webUI.showScrollBars);
  EXPECT_TRUE(browser.AttachHostUI(true));  // scroll bars only ever go off
  EXPECT_FALSE(browser.m_webUI.showScrollBars);
  // However often it is attached, there is one connection.
  EXPECT_EQ(browser.View()->ObserverCount(), ownObservers + 1);
  EXPECT_EQ(browser.m_webUI.ConnectedBrowser(), browser.View());

  // Connecting elsewhere ends the old connection; null only ends it.
  CWebBrowserEx other;
  ASSERT_TRUE(other.Create(CWebBrowser::kStyleVisible, {0, 0, 100, 100}, window, 171, nullptr));
  browser.m_webUI.ConnectBrowser(other.View());
  EXPECT_EQ(browser.View()->ObserverCount(), ownObservers);
  EXPECT_EQ(other.View()->ObserverCount(), ownObservers + 1);
  browser.m_webUI.ConnectBrowser(nullptr);
  EXPECT_EQ(other.View()->ObserverCount(), ownObservers);
  EXPECT_FALSE(browser.m_webUI.IsConnected());

  EXPECT_TRUE(browser.AttachHostUI(false));
  browser.DetachHostUI();
  EXPECT_FALSE(browser.m_webUI.IsConnected());
  EXPECT_EQ(browser.View()->ObserverCount(), ownObservers);
}

TEST_F(Browser, LauncherBrowsersStayHiddenUntilShown) {
  ASSERT_TRUE(browser.Create(CWebBrowser::kStyleHidden, {10, 20, 300, 200}, window, 150, &events));
  EXPECT_FALSE(browser.Create(CWebBrowser::kStyleHidden, {10, 20, 300, 200}, window, 151, &events));
  EXPECT_EQ(browser.ControlId(), 150);
  browser.Navigate("pkg:///web/plain.html");
  ASSERT_TRUE(WaitFor([&] { return events.Count("document", "pkg:///web/plain.html") == 1; }));
  EXPECT_FALSE(browser.View()->IsVisible());
  window.Show();  // showing the window shows no hidden child
  EXPECT_FALSE(browser.View()->IsVisible());
  browser.Show();
  EXPECT_TRUE(browser.View()->IsVisible());
  EXPECT_EQ(browser.get_LocationURL(), "pkg:///web/plain.html");
  // Every event carried the control's id.
  for (const auto& event : events.events) EXPECT_EQ(event.controlId, 150);
}

TEST_F(Browser, PagesGetNoScrollBarsAndNoExternalWithoutAnOwnerObject) {
  OpenLauncherStyle("pkg:///web/overflow.html");
  platform::WebView& view = *browser.View();
  EXPECT_EQ(Evaluate(view, "getComputedStyle(document.documentElement).overflow + ' ' + "
                           "getComputedStyle(document.body).overflow"),
            "hidden hidden");
  EXPECT_EQ(Evaluate(view, "getComputedStyle(frames[0].document.documentElement).overflow"), "hidden");
  // The launcher's pages have no window.external at all.
  EXPECT_EQ(Evaluate(view, "typeof window.external + ' ' + typeof frames[0].external"), "undefined undefined");

  // The user's wheel does not scroll it.
  ASSERT_EQ(std::system("xdotool mousemove 400 300 click --repeat 3 5"), 0);
  ASSERT_TRUE(WaitFor([&] { return Evaluate(view, "String(window.wheels)") == "3"; }));
  CallIn(view, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return '';");
  EXPECT_EQ(Evaluate(view, "String(window.scrollY)"), "0");
  browser.Hide();

  // The same page without the host settings scrolls: the checks above would see it.
  {
    CWebBrowserEx plain;
    web_test::RecordingEvents plainEvents;
    ASSERT_TRUE(plain.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 151, &plainEvents));
    plain.Navigate("pkg:///web/overflow.html");
    ASSERT_TRUE(WaitFor([&] { return plainEvents.Count("document") == 1; }));
    EXPECT_EQ(Evaluate(*plain.View(), "getComputedStyle(document.documentElement).overflow"), "visible");
    CallIn(*plain.View(), "await new Promise(r => requestAnimationFrame(r)); return '';");
    ASSERT_EQ(std::system("xdotool mousemove 400 300 click --repeat 3 5"), 0);
    EXPECT_TRUE(WaitFor([&] { return Evaluate(*plain.View(), "String(window.scrollY > 0)") == "true"; }));
  }

  // Ending the connection gives later documents the engine's defaults again.
  browser.DetachHostUI();
  browser.Navigate("pkg:///web/overflow.html?again");
  ASSERT_TRUE(WaitFor([&] { return events.Count("document", "pkg:///web/overflow.html?again") == 1; }));
  EXPECT_EQ(Evaluate(view, "getComputedStyle(document.documentElement).overflow"), "visible");
}

// Records the engine's context-menu requests of a view (returning false leaves the decision
// to the others).
struct ContextMenuProbe : platform::WebViewObserver {
  bool OnContextMenu() override {
    ++requests;
    return false;
  }
  int requests = 0;
};

void RightClickAt(const platform::Window& window, int x, int y) {
  const platform::Point origin = window.ScreenOrigin();
  const std::string command = "xdotool mousemove " + std::to_string(origin.x + x) + " " +
                              std::to_string(origin.y + y) + " click 3";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST_F(Browser, ARightClickOpensNoEngineMenu) {
  // First a view of the engine's own: the click and the popup check do see its menu.
  {
    CWebBrowserEx plain;
    web_test::RecordingEvents plainEvents;
    ASSERT_TRUE(plain.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 151, &plainEvents));
    plain.Navigate("pkg:///web/plain.html");
    ASSERT_TRUE(WaitFor([&] { return plainEvents.Count("document") == 1; }));
    ContextMenuProbe probe;
    plain.View()->Advise(&probe);
    RightClickAt(window, 200, 200);
    ASSERT_TRUE(WaitFor([&] { return probe.requests == 1; }));
    ASSERT_TRUE(WaitFor([] { return platform::MappedPopupWindowCount() > 0; }));
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    ASSERT_TRUE(WaitFor([] { return platform::MappedPopupWindowCount() == 0; }));
  }
  OpenLauncherStyle("pkg:///web/plain.html");
  ContextMenuProbe probe;
  browser.View()->Advise(&probe);
  RightClickAt(window, 200, 200);
  ASSERT_TRUE(WaitFor([&] { return probe.requests == 1; }));
  platform::RunMainLoopFor(std::chrono::milliseconds(300));  // room for a menu to map, were there one
  EXPECT_EQ(platform::MappedPopupWindowCount(), 0);
}

TEST_F(Browser, OwnerEventsArriveInOrderOncePerLoad) {
  // What the owner sees when the link's navigation is announced.
  struct Owner : web_test::RecordingEvents {
    void BeforeNavigate2(int id, const std::string& url) override {
      RecordingEvents::BeforeNavigate2(id, url);
      if (browser != nullptr) locationAtBefore.push_back(browser->get_LocationURL());
    }
    CWebBrowser* browser = nullptr;
    std::vector<std::string> locationAtBefore;
  } owner;
  owner.browser = &browser;
  ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 170, &owner));
  browser.Navigate("pkg:///web/links.html");
  ASSERT_TRUE(WaitFor([&] { return owner.Count("document", "pkg:///web/links.html") == 1; }));
  const std::string target = "pkg:///web/target.html?from=link";
  Evaluate(*browser.View(), "document.getElementById('next').click(); 'clicked'");
  ASSERT_TRUE(WaitFor([&] { return owner.Count("document", target) == 1; }));
  // A third load, so that a late second DocumentComplete of the others would show.
  browser.Navigate("pkg:///web/plain.html");
  ASSERT_TRUE(WaitFor([&] { return owner.Count("document", "pkg:///web/plain.html") == 1; }));

  std::vector<std::string> sequence;
  for (const auto& event : owner.events)
    if (event.url == target) sequence.push_back(event.kind);
  EXPECT_EQ(sequence, (std::vector<std::string>{"before", "navigate", "document"}));
  EXPECT_EQ(owner.Count("document", "pkg:///web/links.html"), 1);
  EXPECT_EQ(owner.Count("document"), 3);
  EXPECT_EQ(owner.Count("navigate"), 3);
  // The link's address was announced while the old page still showed.
  ASSERT_EQ(owner.locationAtBefore.size(), 3u);
  EXPECT_EQ(owner.locationAtBefore[1], "pkg:///web/links.html");
}

TEST_F(Browser, AViewStartedAheadServesTheNextBrowserWithoutEventsOfItsOwn) {
  // The main loop runs for a while, whatever happens.
  const auto settle = [](int milliseconds) { WaitFor([] { return false; }, std::chrono::milliseconds(milliseconds)); };
  // Made at once, while the view's blank load may still run, and again once it has finished.
  for (const bool waitForTheBlankPage : {false, true}) {
    platform::WebView::StartNextAhead();
    if (waitForTheBlankPage) settle(500);
    web_test::RecordingEvents owner;
    CWebBrowser ahead;
    ASSERT_TRUE(ahead.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 171, &owner));
    ahead.Navigate("pkg:///web/plain.html");
    ASSERT_TRUE(WaitFor([&] { return owner.Count("document", "pkg:///web/plain.html") == 1; }));
    settle(300);
    EXPECT_EQ(owner.Count("document"), 1) << waitForTheBlankPage;
    EXPECT_EQ(owner.Count("navigate"), 1) << waitForTheBlankPage;
    EXPECT_EQ(Evaluate(*ahead.View(), "document.title"), "plain");
  }
}

TEST_F(Browser, AnOwnerMayEndTheBrowserWhileANavigationIsAnnounced) {
  struct ClosingOwner : web_test::RecordingEvents {
    void BeforeNavigate2(int id, const std::string& url) override {
      RecordingEvents::BeforeNavigate2(id, url);
      if (url.find("target.html") != std::string::npos) browser->Destroy();
    }
    CWebBrowserEx* browser = nullptr;
  } owner;
  owner.browser = &browser;
  ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 150, &owner));
  ASSERT_TRUE(browser.AttachHostUI(false));
  browser.Navigate("pkg:///web/links.html");
  ASSERT_TRUE(WaitFor([&] { return owner.Count("document") == 1; }));
  browser.View()->Evaluate("document.getElementById('next').click()", {});
  ASSERT_TRUE(WaitFor([&] { return !browser.Exists(); }));
  EXPECT_FALSE(browser.m_webUI.IsConnected());
  // Another view still loads afterwards: the engine and the loop are fine.
  CWebBrowserEx next;
  web_test::RecordingEvents nextEvents;
  ASSERT_TRUE(next.Create(CWebBrowser::kStyleVisible, {0, 0, 100, 100}, window, 151, &nextEvents));
  next.Navigate("pkg:///web/plain.html");
  ASSERT_TRUE(WaitFor([&] { return nextEvents.Count("document") == 1; }));
  EXPECT_EQ(owner.Count("navigate", "pkg:///web/target.html?from=link"), 0);
}

void ClickElement(const platform::Window& window, platform::WebView& view, const std::string& id) {
  const std::string centre = Evaluate(view, "(function () { const r = document.getElementById('" + id +
                                                "').getBoundingClientRect(); return Math.round(r.left + r.width / 2) + ' ' + "
                                                "Math.round(r.top + r.height / 2); })()");
  const platform::Point origin = window.ScreenOrigin();
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(centre.c_str(), "%d %d", &x, &y), 2) << centre;
  const std::string command =
      "xdotool mousemove " + std::to_string(origin.x + x) + " " + std::to_string(origin.y + y) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST_F(Browser, NewWindowsOpenInTheDefaultBrowser) {
  std::vector<std::string> opened;
  platform::SetDefaultHandlerOpener([&](const std::string& uri) {
    opened.push_back(uri);
    return true;
  });
  OpenLauncherStyle("pkg:///web/links.html");
  ClickElement(window, *browser.View(), "blank");
  ASSERT_TRUE(WaitFor([&] { return opened.size() == 1; }));
  EXPECT_EQ(opened[0], "https://example.invalid/outside");
  ClickElement(window, *browser.View(), "popup");
  ASSERT_TRUE(WaitFor([&] { return opened.size() == 2; }));
  EXPECT_EQ(opened[1], "https://example.invalid/popup");
  platform::SetDefaultHandlerOpener({});
  // The engine opened nothing itself: the view stays where it was.
  EXPECT_EQ(browser.get_LocationURL(), "pkg:///web/links.html");
  EXPECT_EQ(events.Count("before", "https://example.invalid/outside"), 0);
}

TEST_F(Browser, PackagedPagesLoadTheirNeighboursAndNothingElse) {
  OpenLauncherStyle("pkg:///web/links.html");
  platform::WebView& view = *browser.View();
  // style.css, code.js and img/dot.png are found relative to the page.
  EXPECT_EQ(Evaluate(view, "getComputedStyle(document.body).color"), "rgb(1, 2, 3)");
  EXPECT_EQ(Evaluate(view, "String(window.codeRan)"), "true");
  ASSERT_TRUE(WaitFor([&] { return Evaluate(view, "String(window.presentLoaded)") == "true"; }));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(view, "String(window.missingFailed)") == "true"; }));
  EXPECT_EQ(CallIn(view, "const r = await fetch('code.js'); return r.headers.get('Content-Type') + ' ' + "
                         "(await r.text());"),
            "text/javascript window.codeRan = true;");
  for (const char* missing : {"missing.txt", "pkg:///web/", "pkg:///%2e%2e/%2e%2e/etc/hostname",
                              "pkg:///../../../../etc/hostname", "pkg:///WEB/STYLE.CSS"}) {
    EXPECT_EQ(CallIn(view, std::string("try { await fetch('") + missing + "'); return 'served'; } catch (e) { return 'error'; }"),
              "error")
        << missing;
  }
  // A packaged page keeps local storage.
  EXPECT_EQ(Evaluate(view, "localStorage.setItem('k', 'v'); localStorage.getItem('k')"), "v");
}

}  // namespace
