#include "web/CWebUIController.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Sites.h"
#include "web/ScriptValues.h"

namespace embedded {
extern const char bridge_js[];
extern const char bridge_relay_js[];
extern const char no_scrollbars_css[];
}  // namespace embedded

CWebUIController::CWebUIController() : reach_("", &platform::SiteOfHost) {}

CWebUIController::~CWebUIController() { ConnectBrowser(nullptr); }

void CWebUIController::ConnectBrowser(platform::WebView* browser) {
  if (platform::WebView* old = browser_.get()) {
    old->Unadvise(cookie_);
    old->SetUserContent({});
  }
  browser_ = platform::WebView::Ref();
  cookie_ = 0;
  if (browser == nullptr) return;
  browser_ = platform::WebView::Ref(browser);
  committedUri_ = loadingUri_ = browser->Uri();
  cookie_ = browser->Advise(this);
  Apply();
}

void CWebUIController::SetExternal(web::ClientCall* external) {
  external_ = external;
  Apply();
}

void CWebUIController::SetBridgeSites(const std::string& listed) {
  reach_ = web::BridgeReach(listed, &platform::SiteOfHost);
  Apply();
}

void CWebUIController::Apply() {
  platform::WebView* view = browser_.get();
  if (view == nullptr) return;
  platform::WebView::UserContent content;
  if (!showScrollBars) content.styleSheets.push_back(embedded::no_scrollbars_css);
  if (external_ != nullptr) {
    // The engine matches each document's address against the patterns, so frames of other
    // sites get neither window.external nor the relay. The patterns follow the top-level
    // address as early as it is known: the client's own loads before they start; a page's
    // navigation of the top level only once it has started (WebKitGTK 2.50 does not say
    // earlier which frame navigates), which the engine may learn too late for that first
    // document of a new site; calls are checked again on arrival either way.
    std::vector<std::string> patterns = reach_.UrlPatterns(loadingUri_);
    for (std::string& pattern : reach_.UrlPatterns(requestedUri_))
      if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(std::move(pattern));
    if (!patterns.empty()) {  // no patterns would mean every document
      content.scripts.push_back({embedded::bridge_js, "", patterns});
      content.scripts.push_back({embedded::bridge_relay_js, kBridgeWorld, patterns});
    }
    content.channels.push_back({kExternalChannel, kBridgeWorld});
  }
  view->SetUserContent(content);
}

// The view takes its user content into each new document; the owner may have changed the
// flags or the external object since, so it is brought up to date before and after each load.
void CWebUIController::OnNavigationRequested(const std::string&) { Apply(); }
// The engine may still start or commit an earlier load after the client asked for the next,
// so the requested address counts beside the loading one until a document of its site commits.
void CWebUIController::OnLoadRequested(const std::string& uri) {
  requestedUri_ = uri;
  Apply();
}
void CWebUIController::OnMainFrameLoadStarted(const std::string& uri) {
  loadingUri_ = uri;
  Apply();
}
void CWebUIController::OnCommitted(const std::string& uri) {
  committedUri_ = loadingUri_ = uri;
  if (reach_.SiteOf(uri) == reach_.SiteOf(requestedUri_)) requestedUri_.clear();
  Apply();
}

bool CWebUIController::OnContextMenu() { return true; }

void CWebUIController::OnScriptMessage(const std::string& channel, const std::vector<platform::ScriptValue>& values) {
  if (channel != kExternalChannel || external_ == nullptr || values.size() < 2) return;
  // The relay puts the calling document's address first.
  const platform::ScriptValue& caller = values.front();
  if (caller.kind != platform::ScriptValue::Kind::String || !reach_.MayCall(caller.text, committedUri_)) {
    platform::LogDebug("window.external call refused: the calling frame is of another site than " + committedUri_);
    return;
  }
  const platform::ScriptValue& method = values[1];
  if (method.kind != platform::ScriptValue::Kind::String) return;
  int dispatchId = 0;
  if (external_->GetIDsOfNames(method.text, dispatchId) != web::S_OK) return;
  const std::vector<platform::ScriptValue> arguments(values.begin() + 2, values.end());
  external_->Invoke(dispatchId, web::RecordFromScriptArguments(arguments));
}
