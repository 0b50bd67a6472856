#include "web/CWebUIController.h"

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
  committedUri_ = browser->Uri();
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
    // sites get neither window.external nor the relay. The view's address is the one being
    // loaded while a top-level load runs, so the new document is matched by its own site.
    const std::vector<std::string> patterns = reach_.UrlPatterns(view->Uri());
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
void CWebUIController::OnMainFrameLoadStarted(const std::string&) { Apply(); }
void CWebUIController::OnCommitted(const std::string& uri) {
  committedUri_ = uri;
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
