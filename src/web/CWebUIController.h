#pragma once
// How the documents of one web view behave towards the client: no context menu of the
// engine's own, no scroll bars (while showScrollBars is off), and the owner's external object
// as window.external (none: the page has no window.external). Applied to every document the
// view loads while connected, and again after each committed navigation. window.external
// reaches the client only from the main document's site and the listed bridge sites.
#include <string>
#include <vector>

#include "platform/WebView.h"
#include "web/BridgeReach.h"
#include "web/ClientCall.h"

class CWebUIController : private platform::WebViewObserver {
 public:
  CWebUIController();
  ~CWebUIController() override;
  CWebUIController(const CWebUIController&) = delete;
  CWebUIController& operator=(const CWebUIController&) = delete;

  // Ends the current connection, if any, and connects to browser; null only ends it. A view
  // left keeps nothing of this controller for the documents it loads afterwards.
  void ConnectBrowser(platform::WebView* browser);
  bool IsConnected() const { return browser_.get() != nullptr; }
  platform::WebView* ConnectedBrowser() const { return browser_.get(); }

  // The object pages reach as window.external; the owner keeps it alive at least as long as the
  // browser. Null: no window.external. Takes effect for the next document.
  void SetExternal(web::ClientCall* external);
  web::ClientCall* External() const { return external_; }

  // The operator's list of further sites whose frames may call (registrable domains separated
  // by spaces; empty: the main document's site only). Takes effect for the next document.
  void SetBridgeSites(const std::string& listed);

  // A web view has no 3D border; the flag is kept for the owner's rules.
  bool show3DBorder = true;
  bool showScrollBars = true;

  // Brings the connected view's user content in line with the flags and the external object.
  void Apply();

  // The script message channel of window.external.
  static constexpr const char* kExternalChannel = "vorrelExternal";

 private:
  void OnNavigationRequested(const std::string& uri) override;
  void OnLoadRequested(const std::string& uri) override;
  void OnMainFrameLoadStarted(const std::string& uri) override;
  void OnCommitted(const std::string& uri) override;
  bool OnContextMenu() override;
  void OnScriptMessage(const std::string& channel, const std::vector<platform::ScriptValue>& values) override;

  platform::WebView::Ref browser_;
  unsigned cookie_ = 0;
  web::ClientCall* external_ = nullptr;
  web::BridgeReach reach_;
  std::string committedUri_;  // the main document's address, as of its last commit
  std::string loadingUri_;    // the top-level address being loaded or shown, once the engine says
  std::string requestedUri_;  // the client's own last load, until a document of its site commits
  const std::string secret_;  // known to the bridge script of this view's documents only
};
