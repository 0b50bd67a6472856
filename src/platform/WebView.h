#pragma once
// The engine's web view as the web classes use it: a GTK child widget that loads addresses,
// reports navigations, carries per-view user content (style sheets, document-start scripts, a
// script message channel) and calls functions of the page that is showing. Only this layer
// knows WebKit.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GCancellable GCancellable;

namespace platform {

// A value handed over from page script.
struct ScriptValue {
  enum class Kind { Undefined, Null, String, Number, Boolean, Other };
  Kind kind = Kind::Undefined;
  std::string text;   // String
  double number = 0;  // Number
  bool boolean = false;
};

// What a view reports. Observers are called in the order they were added; any of them may end
// the view from inside a call.
class WebViewObserver {
 public:
  virtual ~WebViewObserver() = default;
  // Whether a navigation of the view or of one of its frames may start; any observer saying
  // no stops it before it is sent, and nobody hears of it further.
  virtual bool AllowsNavigation(const std::string& uri);
  // A navigation of the view or of one of its frames is about to start; it goes ahead.
  virtual void OnNavigationRequested(const std::string& uri);
  // Whether the top-level document may go to uri; any observer saying no stops the load
  // before anything of it shows. Asked once the load has started: only then does the engine
  // tell a top-level navigation from one of a frame.
  virtual bool AllowsMainFrameLoad(const std::string& uri);
  // The client asked the view to load uri (LoadUri), before the engine hears of it.
  virtual void OnLoadRequested(const std::string& uri);
  // The top-level document started loading uri (after every observer allowed it).
  virtual void OnMainFrameLoadStarted(const std::string& uri);
  // The page asked for a new window (target=_blank, window.open); the view opens nothing.
  virtual void OnNewWindowRequested(const std::string& uri);
  virtual void OnCommitted(const std::string& uri);
  virtual void OnFinished(const std::string& uri);
  // True suppresses the engine's context menu.
  virtual bool OnContextMenu();
  virtual void OnScriptMessage(const std::string& channel, const std::vector<ScriptValue>& values);
  // The page started a download. The view has cancelled it before anything was written; uri is
  // its address and fileName the name the server or the page suggested (may be empty). Called
  // from the main loop, outside the engine's signal.
  virtual void OnDownloadRefused(const std::string& uri, const std::string& fileName);
  // The web process of the view went away; the view shows nothing until it loads again.
  virtual void OnWebProcessTerminated(const std::string& uriShown);
  // The page's own full screen (requestFullscreen) begins or ends; the engine also makes the
  // view's top-level window full screen, and back.
  virtual void OnEnterFullScreen();
  virtual void OnLeaveFullScreen();
  // The page at uri could not be shown: its server could not be reached, broke the connection,
  // did not answer within the view's load timeout, or answered a server error with nothing to
  // show. True: the observer loads something in its place; else the engine's own error shows.
  virtual bool OnLoadFailed(const std::string& uri);
};

class WebView {
 public:
  WebView();
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Starts the engine of the next view ahead, on a blank page, so that the next WebView made
  // takes it with its web process already running (the game window's, made while the launcher
  // shows). Once per view; a view never taken goes with the process.
  static void StartNextAhead();

  // The widget to place into a window; it starts hidden and stays so until Show.
  GtkWidget* Widget() const { return widget_.get(); }
  void Show();
  void Hide();
  bool IsVisible() const;

  // Observers; the cookie ends the connection. Unadvise of an unknown cookie does nothing.
  unsigned Advise(WebViewObserver* observer);
  void Unadvise(unsigned cookie);
  std::size_t ObserverCount() const { return observers_.size(); }

  void LoadUri(const std::string& uri);
  // Shows html as if it came from contentUri (relative links resolve against it).
  void LoadAlternateHtml(const std::string& html, const std::string& contentUri);
  void Reload();
  void Stop();
  void GoBack();
  void GoForward();
  std::string Uri() const;
  bool HasDocument() const;

  // How long a page may take to start arriving before it counts as failed (OnLoadFailed);
  // zero waits for ever.
  void SetLoadTimeout(std::chrono::milliseconds timeout) { loadTimeout_ = timeout; }

  // Silent: the page's alert, confirm and prompt show nothing (confirm answers false).
  void SetSilent(bool silent) { silent_ = silent; }
  bool Silent() const { return silent_; }

  // User content applied to every document the view loads from now on, in all frames:
  // style sheets, scripts run at document start, and the script message channels the page may
  // post to (window.webkit.messageHandlers.<name>). Replaces what was set before.
  struct UserContent {
    std::vector<std::string> styleSheets;
    std::vector<std::string> scripts;
    std::vector<std::string> channels;
    bool operator==(const UserContent&) const = default;
  };
  void SetUserContent(const UserContent& content);
  const UserContent& CurrentUserContent() const { return userContent_; }

  // Runs body as an async function of the page showing now, in the page's own world, with the
  // named arguments as its parameters (data, never script text). A list arrives as an
  // array-like object: length and the items under "0", "1", ... done gets whether it ran
  // without an exception and its result; it never runs after the view has gone.
  struct ScriptArguments {
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<std::string>> lists;
  };
  using ScriptDone = std::function<void(bool ok, const ScriptValue& result)>;
  void CallFunction(const std::string& body, const ScriptArguments& arguments, ScriptDone done);
  // Ends the page's own full screen, if it has one: the page sees its fullscreenchange.
  void ExitPageFullScreen();

  // Evaluates script in the page (tests and diagnostics).
  void Evaluate(const std::string& script, ScriptDone done);

  // A reference that notices when the view has gone.
  class Ref {
   public:
    Ref() = default;
    explicit Ref(WebView* view) : view_(view), alive_(view != nullptr ? view->alive_ : nullptr) {}
    WebView* get() const { return alive_.expired() ? nullptr : view_; }

   private:
    WebView* view_ = nullptr;
    std::weak_ptr<void> alive_;
  };

 private:
  friend struct WebViewSignals;
  bool Notify(const std::function<bool(WebViewObserver&)>& call);
  void DropChannels();
  // What the rendering of the process puts into every page, whatever the owner's content.
  void AddEngineScripts();
  void StartLoadTimer();
  void StopLoadTimer();
  bool ReportFailure(const std::string& uri);

  GObjectPtr<GtkWidget> widget_;
  GObjectPtr<GCancellable> cancellable_;  // ends the page calls still running when the view goes
  std::map<unsigned, WebViewObserver*> observers_;
  unsigned nextCookie_ = 1;
  bool silent_ = false;
  bool pageFullScreen_ = false;
  UserContent userContent_;
  std::vector<unsigned long> contentSignalIds_;
  bool loadCancelled_ = false;  // the current load was replaced by another before it completed
  bool aheadLoadRunning_ = false;  // the blank load of a view started ahead has not finished
  std::string retriedUri_;  // the load tried again after an internal failure, until one commits
  std::chrono::milliseconds loadTimeout_{0};
  unsigned loadTimer_ = 0;  // GLib source id while a load waits for its first answer
  std::string requestedUri_;  // the last navigation the view let go ahead
  std::string loadingUri_;  // the address of the load under way
  std::shared_ptr<void> alive_;
};

}  // namespace platform
