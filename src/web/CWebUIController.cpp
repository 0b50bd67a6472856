#include "web/CWebUIController.h"

#include "web/ScriptValues.h"

namespace embedded {
extern const char bridge_js[];
extern const char no_scrollbars_css[];
}  // namespace embedded

CWebUIController::CWebUIController() = default;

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
  cookie_ = browser->Advise(this);
  Apply();
}

void CWebUIController::SetExternal(web::ClientCall* external) {
  external_ = external;
  Apply();
}

void CWebUIController::Apply() {
  platform::WebView* view = browser_.get();
  if (view == nullptr) return;
  platform::WebView::UserContent content;
  if (!showScrollBars) content.styleSheets.push_back(embedded::no_scrollbars_css);
  if (external_ != nullptr) {
    content.scripts.push_back(embedded::bridge_js);
    content.channels.push_back(kExternalChannel);
  }
  view->SetUserContent(content);
}

// The view takes its user content into each new document; the owner may have changed the
// flags or the external object since, so it is brought up to date before and after each load.
void CWebUIController::OnNavigationRequested(const std::string&) { Apply(); }
void CWebUIController::OnCommitted(const std::string&) { Apply(); }

bool CWebUIController::OnContextMenu() { return true; }

void CWebUIController::OnScriptMessage(const std::string& channel, const std::vector<platform::ScriptValue>& values) {
  if (channel != kExternalChannel || external_ == nullptr || values.empty()) return;
  const platform::ScriptValue& method = values.front();
  if (method.kind != platform::ScriptValue::Kind::String) return;
  int dispatchId = 0;
  if (external_->GetIDsOfNames(method.text, dispatchId) != web::S_OK) return;
  const std::vector<platform::ScriptValue> arguments(values.begin() + 1, values.end());
  external_->Invoke(dispatchId, web::RecordFromScriptArguments(arguments));
}
