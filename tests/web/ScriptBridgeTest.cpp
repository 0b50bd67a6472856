// Both directions of the bridge with the real engine: the page's window.external.JsCallClient
// reaching the handler the game window gives its callback, and the client calling the page's
// ClientCallJs.
#include <gtest/gtest.h>

#include "WebTestSupport.h"
#include "game/GameDialogCallback.h"
#include "web/CWebBrowserEx.h"
#include "web/CWebPage.h"

namespace {

using web::Variant;
using web_test::Evaluate;
using web_test::WaitFor;

// Stands in for the game window's HandlePageCommand: keeps every record it is handed.
struct RecordingGame {
  void HandlePageCommand(const web::ArgumentRecord& arguments) { records.push_back(arguments); }
  std::vector<web::ArgumentRecord> records;
};

class ScriptBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game window's order: blank page, host settings, external object, the game address,
    // silent, and the document handed to the page caller.
    ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 800, 600}, window, 170, &events));
    browser.Navigate("about:blank");
    ASSERT_TRUE(browser.AttachHostUI(false));
    browser.m_webUI.SetExternal(&callback);
    browser.Navigate(kPage);
    browser.put_Silent(true);
    ASSERT_TRUE(page.AttachDocument(browser.get_Document()));
    ASSERT_TRUE(WaitFor([&] { return events.Count("document", kPage) == 1; }));
  }

  // Runs script in the page, then a marker call, and returns the records that arrived before
  // the marker (a call that posts nothing shows as no record).
  std::vector<web::ArgumentRecord> CallsOf(const std::string& script, std::string* answer = nullptr) {
    gameWindow.records.clear();
    const std::string result = Evaluate(*browser.View(), script);
    if (answer != nullptr) *answer = result;
    Evaluate(*browser.View(), "window.external.JsCallClient('marker')");
    EXPECT_TRUE(WaitFor([&] {
      return !gameWindow.records.empty() && gameWindow.records.back() == web::ArgumentRecord{Variant::String("marker")};
    }));
    std::vector<web::ArgumentRecord> before = gameWindow.records;
    if (!before.empty()) before.pop_back();
    return before;
  }

  static constexpr const char* kPage = "pkg:///web/bridge.html";
  web_test::HostWindow window;
  web_test::RecordingEvents events;
  RecordingGame gameWindow;
  game::GameDialogCallback callback{
      [this](const web::ArgumentRecord& arguments) { gameWindow.HandlePageCommand(arguments); }};
  CWebBrowserEx browser;
  web::CWebPage page;
};

TEST_F(ScriptBridge, PageCallsArriveAsRecordsLastArgumentFirst) {
  struct Case {
    const char* script;
    web::ArgumentRecord record;
  } cases[] = {
      // The string 1 is the code 1; the number 1 arrives as I4, which the handler reads as 0.
      {"window.external.JsCallClient('1')", {Variant::String("1")}},
      {"window.external.JsCallClient(1)", {Variant::I4(1)}},
      {"window.external.JsCallClient(4, 'pay?a=1;b=2', '')",
       {Variant::String(""), Variant::String("pay?a=1;b=2"), Variant::I4(4)}},
      // Two arguments: the second-to-last one is the code itself.
      {"window.external.JsCallClient('4', 'pay?a=1')", {Variant::String("pay?a=1"), Variant::String("4")}},
      {"window.external.JsCallClient('6', 'abc', 0)", {Variant::I4(0), Variant::String("abc"), Variant::String("6")}},
      {"window.external.JsCallClient()", {}},
      {"window.external.JsCallClient(1.5, true, null, undefined, function () {}, {a: 1}, 2147483648)",
       {Variant::Double(2147483648.0), Variant{}, Variant{}, Variant{}, Variant{}, Variant::Bool(true),
        Variant::Double(1.5)}},
      // A frame of the page has the same object.
      {"frames[0].external.JsCallClient('from frame')", {Variant::String("from frame")}},
  };
  for (const Case& c : cases) {
    const std::vector<web::ArgumentRecord> calls = CallsOf(c.script);
    ASSERT_EQ(calls.size(), 1u) << c.script;
    EXPECT_EQ(calls[0], c.record) << c.script;
  }
}

TEST_F(ScriptBridge, CallsReturnAtOnceWithoutAValue) {
  std::string answer;
  CallsOf("String(window.external.JsCallClient('6', 'x', ''))", &answer);
  EXPECT_EQ(answer, "undefined");
}

TEST_F(ScriptBridge, OtherNamesAreScriptErrorsInThePage) {
  for (const char* name : {"jscallclient", "JSCALLCLIENT", "JsCallClient2", "Navigate", "toString"}) {
    std::string answer;
    const std::string script = std::string("try { window.external.") + name +
                               "('1'); 'no error' } catch (e) { e instanceof TypeError ? 'TypeError' : String(e) }";
    EXPECT_TRUE(CallsOf(script, &answer).empty()) << name;
    EXPECT_EQ(answer, "TypeError") << name;
  }
  std::string answer;
  CallsOf("try { window.external.JsCallClient = null; 'replaced' } catch (e) { e.constructor.name }", &answer);
  EXPECT_EQ(answer, "TypeError");
  EXPECT_EQ(Evaluate(*browser.View(), "'JsCallClient' in window.external && !('other' in window.external)"), "true");
}

TEST_F(ScriptBridge, APageCannotCutTheChannel) {
  const auto calls = CallsOf(
      "window.webkit.messageHandlers.vorrelExternal.postMessage = function () {};"
      "try { window.webkit = {messageHandlers: {}}; } catch (e) {}"
      "window.external.JsCallClient('still')");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], web::ArgumentRecord{Variant::String("still")});
}

TEST_F(ScriptBridge, CallsPostedPastTheBridgeAreRefused) {
  // Every frame sees the engine's channel; only the bridge's own calls carry the secret.
  const auto calls = CallsOf(
      "const channel = window.webkit.messageHandlers.vorrelExternal;"
      "channel.postMessage(['JsCallClient', '1']);"
      "channel.postMessage(['0'.repeat(64), location.href, 'JsCallClient', '1']);"
      "channel.postMessage([null, location.href, 'JsCallClient', '1']);");
  EXPECT_TRUE(calls.empty());
}

TEST_F(ScriptBridge, WithoutAGameWindowCallsAreAcceptedAndDoNothing) {
  game::GameDialogCallback unbound;  // a callback with no window to hand calls to
  browser.m_webUI.SetExternal(&unbound);
  EXPECT_EQ(Evaluate(*browser.View(), "window.external.JsCallClient('1'); 'ok'"), "ok");
  int id = 0;
  EXPECT_EQ(unbound.GetIDsOfNames("JsCallClient", id), web::S_OK);
  EXPECT_EQ(id, 100);
  EXPECT_EQ(unbound.Invoke(100, {Variant::String("1")}), web::S_OK);
  EXPECT_EQ(unbound.GetIDsOfNames("jsCallClient", id), web::E_NOTIMPL);
  browser.m_webUI.SetExternal(&callback);
  EXPECT_EQ(callback.Invoke(101, {Variant::String("1")}), web::S_OK);
  EXPECT_TRUE(gameWindow.records.empty());
  EXPECT_EQ(web::ClientCall().GetIDsOfNames("JsCallClient", id), web::E_NOTIMPL);
}

// What the page's ClientCallJs received in its latest call, pieces joined by U+0001.
std::string LatestCall(platform::WebView& view) {
  return Evaluate(view,
                  "window.received.length ? window.received[window.received.length - 1].join('\\u0001') : '<none>'");
}

TEST_F(ScriptBridge, ClientCallsReachThePageWithTheirPiecesAsData) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"2:-20,300", {"2", "-20,300"}},
      {"2::5,6:", {"2", "5,6"}},
      {"", {}},
      {"a\"b'c", {"a\"b'c"}},
      {"back\\slash\\", {"back\\slash\\"}},
      {"line\nbreak\r", {"line\nbreak\r"}},
      {"u\xe2\x80\xa8x", {"u\xe2\x80\xa8x"}},
      {"</script><script>window.pwned = 1</script>", {"</script><script>window.pwned = 1</script>"}},
      {"'); window.pwned = 1; ('", {"'); window.pwned = 1; ('"}},
      {"${window.pwned = 1}", {"${window.pwned = 1}"}},
      {"\xe4\xb8\xad\xe6\x96\x87", {"\xe4\xb8\xad\xe6\x96\x87"}},
  };
  int calls = 0;
  for (const Case& c : cases) {
    bool answered = false;
    bool called = false;
    ASSERT_TRUE(page.CallScriptFunction(
        "ClientCallJs", [&](bool ok, const Variant&) { answered = true, called = ok; }, c.text));
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(called);
    ++calls;
    std::string joined;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) joined += (i ? "\x01" : "") + c.pieces[i];
    EXPECT_EQ(LatestCall(*browser.View()), joined);
    EXPECT_EQ(Evaluate(*browser.View(), "String(window.received[window.received.length - 1].length)"),
              std::to_string(c.pieces.size()));
  }
  EXPECT_EQ(Evaluate(*browser.View(), "String(window.received.length)"), std::to_string(calls));
  EXPECT_EQ(Evaluate(*browser.View(), "typeof window.pwned"), "undefined");
  EXPECT_EQ(Evaluate(*browser.View(), "JSON.stringify(window.pageErrors)"), "[]");
}

TEST_F(ScriptBridge, NotifyPageSendsTheCodeAndThePosition) {
  EXPECT_TRUE(page.NotifyPage(2, "%d,%d", -20, 300));
  ASSERT_TRUE(WaitFor([&] { return LatestCall(*browser.View()) == "2\x01-20,300"; }));
  EXPECT_TRUE(page.NotifyPage(3, nullptr));
  ASSERT_TRUE(WaitFor([&] { return LatestCall(*browser.View()) == "3"; }));
}

TEST_F(ScriptBridge, TooManyPiecesAreNotSent) {
  EXPECT_FALSE(page.CallScriptFunction("ClientCallJs", {}, "1:2:3:4:5:6:7:8:9"));
  EXPECT_TRUE(page.CallScriptFunction("ClientCallJs", {}, "1:2:3:4:5:6:7:8"));
  ASSERT_TRUE(WaitFor([&] { return LatestCall(*browser.View()) == "1\x01" "2\x01" "3\x01" "4\x01" "5\x01" "6\x01" "7\x01" "8"; }));
  EXPECT_EQ(Evaluate(*browser.View(), "String(window.received.length)"), "1");
}

TEST_F(ScriptBridge, APageWithoutTheFunctionSeesNothing) {
  browser.Navigate("pkg:///web/plain.html");
  ASSERT_TRUE(WaitFor([&] { return events.Count("document", "pkg:///web/plain.html") == 1; }));
  bool answered = false;
  bool called = true;
  // The caller still holds the document it was given at the start: it reaches the page showing now.
  ASSERT_TRUE(page.CallScriptFunction("ClientCallJs", [&](bool ok, const Variant&) { answered = true, called = ok; },
                                      "2:1,1"));
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(Evaluate(*browser.View(), "JSON.stringify(window.pageErrors)"), "[]");
}

TEST(WebPage, WithoutADocumentNothingIsCalled) {
  web::CWebPage page;
  EXPECT_FALSE(page.AttachDocument(nullptr));
  EXPECT_FALSE(page.GetScriptObject());
  EXPECT_FALSE(page.CallScriptFunction("ClientCallJs", {}, "2:1,1"));
  EXPECT_FALSE(page.NotifyPage(2, "%d,%d", 1, 1));
  {
    web_test::HostWindow window;
    CWebBrowserEx browser;
    ASSERT_TRUE(browser.Create(CWebBrowser::kStyleVisible, {0, 0, 100, 100}, window, 170, nullptr));
    EXPECT_TRUE(page.AttachDocument(browser.get_Document()));
    EXPECT_FALSE(page.AttachDocument(nullptr));  // the held document stays
    EXPECT_FALSE(page.GetScriptObject());        // nothing loaded yet
    browser.Navigate("pkg:///web/plain.html");
    ASSERT_TRUE(WaitFor([&] { return page.GetScriptObject(); }));
  }
  // The browser has gone with its view.
  EXPECT_FALSE(page.GetScriptObject());
  EXPECT_FALSE(page.CallScriptFunction("ClientCallJs", {}, "2:1,1"));
}

}  // namespace
