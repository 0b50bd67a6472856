#include "web/CWebBrowser.h"

#include <chrono>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Shell.h"
#include "platform/WebView.h"
#include "web/AddressRules.h"
#include "web/DownloadOffer.h"
#include "web/ReloadLimiter.h"

namespace {

constexpr unsigned kVisibleBit = 0x10000000;  // WS_VISIBLE

// Shown in place of a page that cannot show. The link leads to the page's own address (an
// empty reference is the document's address), which loads it afresh.
std::string ErrorPage(const std::string& message) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>页面无法显示</title></head>"
         "<body style=\"font-family:sans-serif;margin:2em\"><p>" +
         message + "</p><p><a href=\"\">重新加载</a></p></body></html>";
}

// For a page whose web process keeps dying, and for one whose server fails.
constexpr const char* kCrashedMessage = "页面多次意外终止，已停止自动重新加载。";
constexpr const char* kUnreachableMessage = "无法连接游戏服务器，请稍后重试。";

// A game server that has not started answering after this long counts as failed; tests set a
// shorter time through the environment.
constexpr int kDefaultLoadTimeoutSeconds = 30;

std::chrono::milliseconds LoadTimeout() {
  const char* configured = std::getenv("VORREL_PAGE_TIMEOUT_SECONDS");
  const int seconds = configured != nullptr ? std::atoi(configured) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : kDefaultLoadTimeoutSeconds);
}

}  // namespace

// Turns what the view reports into the owner's events, keyed by the control id, and brings
// the page back when the web process dies.
struct CWebBrowser::Events : platform::WebViewObserver {
  explicit Events(CWebBrowser& owner, web::WebBrowserEvents* sink) : browser(owner), events(sink) {}

  bool AllowsNavigation(const std::string& uri) override {
    if (!browser.gameView_ || web::SchemeOf(uri) != "file") return true;
    platform::LogDebug("game view: navigation to a local file refused: " + uri);
    return false;
  }
  bool AllowsMainFrameLoad(const std::string& uri) override {
    // The engine names no address yet for the very first load of a view (the client's blank
    // page); stopping there would stop the load queued behind it.
    if (!browser.gameView_ || uri.empty() || web::AllowedAddress(uri, web::AddressUse::GameView)) return true;
    platform::LogDebug("game view: page address refused (not http, https, pkg or about:blank): " + uri);
    return false;
  }
  void OnNavigationRequested(const std::string& uri) override {
    if (events != nullptr) events->BeforeNavigate2(browser.controlId_, uri);
  }
  void OnMainFrameLoadStarted(const std::string& uri) override {
    if (events != nullptr) events->TopLevelNavigationStarted(browser.controlId_, uri);
  }
  // Pages open new windows in the desktop's browser or mail program, nowhere else: another
  // scheme could start any program that registered for it.
  void OnNewWindowRequested(const std::string& uri) override {
    const std::optional<std::string> address = web::AllowedAddress(uri, web::AddressUse::NewWindow);
    if (!address) {
      platform::LogDebug("new window refused (not http, https or mailto): " + uri);
      return;
    }
    platform::OpenWithDefaultHandler(*address, browser.parent_);
  }
  void OnDownloadRefused(const std::string& uri, const std::string& fileName) override {
    // The question runs a nested loop in which the page may end its window: nothing of the
    // browser is used once it is up.
    const auto ask = browser.askPlayer_;
    const auto outcome = web::DownloadOffer::Offer(
        uri, fileName, ask, [](const std::string& address) { platform::OpenWithDefaultHandler(address); });
    if (outcome == web::DownloadOffer::Outcome::Refused)
      platform::LogDebug("download dropped (not http or https): " + uri);
    else if (outcome == web::DownloadOffer::Outcome::Dropped)
      platform::LogDebug("download dropped while another question is up: " + uri);
  }
  void OnCommitted(const std::string& uri) override {
    if (events != nullptr) events->NavigateComplete2(browser.controlId_, uri);
  }
  void OnFinished(const std::string& uri) override {
    if (events != nullptr) events->DocumentComplete(browser.controlId_, uri);
  }
  void OnWebProcessTerminated(const std::string& uri) override {
    platform::WebView* view = browser.View();
    if (view == nullptr || uri.empty()) return;
    if (limiter.AllowReload()) view->LoadUri(uri);
    else view->LoadAlternateHtml(ErrorPage(kCrashedMessage), uri);
  }
  bool OnLoadFailed(const std::string& uri) override {
    platform::WebView* view = browser.View();
    if (view == nullptr) return false;
    view->LoadAlternateHtml(ErrorPage(kUnreachableMessage), uri);
    return true;
  }

  CWebBrowser& browser;
  web::WebBrowserEvents* events;
  web::ReloadLimiter limiter;
  unsigned cookie = 0;
};

CWebBrowser::CWebBrowser() = default;

CWebBrowser::~CWebBrowser() { Destroy(); }

bool CWebBrowser::Create(unsigned style, const platform::Rect& rect, platform::Window& parent, int controlId,
                         web::WebBrowserEvents* events) {
  if (view_ != nullptr) return false;
  view_ = std::make_unique<platform::WebView>();
  controlId_ = controlId;
  parent_ = &parent;
  events_ = std::make_unique<Events>(*this, events);
  events_->cookie = view_->Advise(events_.get());
  view_->SetLoadTimeout(LoadTimeout());
  parent.PlaceChild(view_->Widget(), rect);
  if ((style & kVisibleBit) != 0) view_->Show();
  return true;
}

void CWebBrowser::Navigate(const std::string& url) {
  if (view_ != nullptr) view_->LoadUri(url);
}

void CWebBrowser::put_Silent(bool silent) {
  if (view_ != nullptr) view_->SetSilent(silent);
}

void CWebBrowser::Stop() {
  if (view_ != nullptr) view_->Stop();
}

void CWebBrowser::Refresh() {
  if (view_ != nullptr) view_->Reload();
}

void CWebBrowser::GoBack() {
  if (view_ != nullptr) view_->GoBack();
}

void CWebBrowser::GoForward() {
  if (view_ != nullptr) view_->GoForward();
}

std::string CWebBrowser::get_LocationURL() const { return view_ != nullptr ? view_->Uri() : std::string(); }

void CWebBrowser::Show() {
  if (view_ != nullptr) view_->Show();
}

void CWebBrowser::Hide() {
  if (view_ != nullptr) view_->Hide();
}

void CWebBrowser::MoveTo(const platform::Rect& rect) {
  if (view_ != nullptr && parent_ != nullptr) parent_->MoveChild(view_->Widget(), rect);
}

void CWebBrowser::OnDestroyingView() {}

void CWebBrowser::Destroy() {
  if (view_ == nullptr) return;
  OnDestroyingView();
  view_->Unadvise(events_->cookie);
  view_.reset();
  events_.reset();
  parent_ = nullptr;
}
