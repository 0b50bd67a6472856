#include "web/CWebUIController.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <sstream>

#include "platform/Log.h"
#include "platform/Sites.h"
#include "web/ScriptValues.h"

namespace embedded {
extern const char bridge_js[];
extern const char no_scrollbars_css[];
}  // namespace embedded

namespace {

// What the page's bridge must show to be heard: 32 bytes from the kernel's generator, in hex.
std::string NewSecret() {
  unsigned char bytes[32] = {};
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) filled += static_cast<std::size_t>(got);
    else if (got < 0 && errno != EINTR) break;
  }
  // A kernel without getrandom: the library's generator reads the kernel's device instead.
  std::random_device device;
  for (; filled < sizeof bytes; ++filled) bytes[filled] = static_cast<unsigned char>(device());
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

// A script string literal; anything but the characters of host names and hex is escaped.
std::string ScriptString(const std::string& text) {
  std::string literal = "'";
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == ':';
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    literal += plain ? std::string(1, static_cast<char>(c)) : std::string(escaped);
  }
  return literal + "'";
}

}  // namespace

CWebUIController::CWebUIController() : reach_("", &platform::SiteOfHost), secret_(NewSecret()) {}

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
  // Addresses name international hosts in their ASCII form; so must the list.
  std::istringstream words(listed);
  std::string ascii;
  for (std::string word; words >> word;) ascii += platform::AsciiHost(word) + " ";
  reach_ = web::BridgeReach(ascii, &platform::SiteOfHost);
  Apply();
}

void CWebUIController::Apply() {
  platform::WebView* view = browser_.get();
  if (view == nullptr) return;
  platform::WebView::UserContent content;
  if (!showScrollBars) content.styleSheets.push_back(embedded::no_scrollbars_css);
  if (external_ != nullptr) {
    // The script decides in each frame whether window.external shows there; the sites it is
    // given follow the top-level address as early as it is known: the client's own loads before
    // they start, a page's navigation of the top level once it has started (WebKitGTK 2.50 does
    // not say earlier which frame navigates). The top document always gets the object, and
    // every call is checked again on arrival.
    std::vector<std::string> sites = reach_.AllowedSites(loadingUri_);
    for (std::string& site : reach_.AllowedSites(requestedUri_))
      if (std::find(sites.begin(), sites.end(), site) == sites.end()) sites.push_back(std::move(site));
    std::string call = "(" + ScriptString(secret_) + ", [";
    for (std::size_t i = 0; i < sites.size(); ++i) call += (i != 0 ? ", " : "") + ScriptString(sites[i]);
    content.scripts.push_back(embedded::bridge_js + call + "]);");
    content.channels.push_back(kExternalChannel);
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
  // The page's bridge sends the secret, the calling document's address, the method, then the
  // arguments. Any frame can post to the channel; only the bridge knows the secret.
  if (channel != kExternalChannel || external_ == nullptr || values.size() < 3) return;
  using Kind = platform::ScriptValue::Kind;
  if (values[0].kind != Kind::String || values[0].text != secret_) {
    platform::LogDebug("window.external call refused: not sent by the client's bridge");
    return;
  }
  const platform::ScriptValue& caller = values[1];
  if (caller.kind != Kind::String || !reach_.MayCall(caller.text, committedUri_)) {
    platform::LogDebug("window.external call refused: the calling frame is of another site than " + committedUri_);
    return;
  }
  const platform::ScriptValue& method = values[2];
  if (method.kind != Kind::String) return;
  int dispatchId = 0;
  if (external_->GetIDsOfNames(method.text, dispatchId) != web::S_OK) return;
  const std::vector<platform::ScriptValue> arguments(values.begin() + 3, values.end());
  external_->Invoke(dispatchId, web::RecordFromScriptArguments(arguments));
}
