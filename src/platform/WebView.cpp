#include "platform/WebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "platform/GObjectPtr.h"
#include "platform/Log.h"
#include "platform/WebEngineContext.h"

// The scripts for slow WebGL (refuse_slow_webgl.js, auto_renderer_draws_on_canvas.js).
namespace embedded {
extern const char refuse_slow_webgl_js[];
extern const char auto_renderer_draws_on_canvas_js[];
}  // namespace embedded

namespace platform {

bool WebViewObserver::AllowsNavigation(const std::string&) { return true; }
void WebViewObserver::OnNavigationRequested(const std::string&) {}
bool WebViewObserver::AllowsMainFrameLoad(const std::string&) { return true; }
void WebViewObserver::OnMainFrameLoadStarted(const std::string&) {}
void WebViewObserver::OnLoadRequested(const std::string&) {}
void WebViewObserver::OnDownloadRefused(const std::string&, const std::string&) {}
void WebViewObserver::OnNewWindowRequested(const std::string&) {}
void WebViewObserver::OnCommitted(const std::string&) {}
void WebViewObserver::OnFinished(const std::string&) {}
bool WebViewObserver::OnContextMenu() { return false; }
void WebViewObserver::OnScriptMessage(const std::string&, const std::vector<ScriptValue>&) {}
void WebViewObserver::OnWebProcessTerminated(const std::string&) {}
void WebViewObserver::OnEnterFullScreen() {}
void WebViewObserver::OnLeaveFullScreen() {}
bool WebViewObserver::OnLoadFailed(const std::string&) { return false; }

namespace {

WebKitWebView* AsWebView(GtkWidget* widget) { return WEBKIT_WEB_VIEW(widget); }

// The engine view's data key naming our WebView.
constexpr const char* kViewKey = "vorrel-web-view";

// User content is reference-counted by WebKit's own functions, not as GObjects.
struct UserStyleSheetUnref {
  void operator()(WebKitUserStyleSheet* sheet) const { webkit_user_style_sheet_unref(sheet); }
};
using UserStyleSheetPtr = std::unique_ptr<WebKitUserStyleSheet, UserStyleSheetUnref>;
struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

// GVariant strings must be valid UTF-8; broken bytes become replacement characters.
GVariant* StringVariant(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return g_variant_new_string(text.c_str());
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return g_variant_new_string(valid.get());
}

std::string TakeString(char* text) {
  const GCharPtr owned(text);
  return owned != nullptr ? owned.get() : "";
}

ScriptValue FromJsc(JSCValue* value) {
  ScriptValue result;
  if (value == nullptr || jsc_value_is_undefined(value)) return result;
  if (jsc_value_is_null(value)) {
    result.kind = ScriptValue::Kind::Null;
  } else if (jsc_value_is_string(value)) {
    result.kind = ScriptValue::Kind::String;
    result.text = TakeString(jsc_value_to_string(value));
  } else if (jsc_value_is_number(value)) {
    result.kind = ScriptValue::Kind::Number;
    result.number = jsc_value_to_double(value);
  } else if (jsc_value_is_boolean(value)) {
    result.kind = ScriptValue::Kind::Boolean;
    result.boolean = jsc_value_to_boolean(value);
  } else {
    result.kind = ScriptValue::Kind::Other;
    result.text = TakeString(jsc_value_to_string(value));
  }
  return result;
}

std::vector<ScriptValue> ArrayFromJsc(JSCValue* value) {
  std::vector<ScriptValue> values;
  if (value == nullptr || !jsc_value_is_array(value)) return values;
  const GObjectPtr<JSCValue> length(jsc_value_object_get_property(value, "length"));
  const int count = jsc_value_to_int32(length.get());
  for (int i = 0; i < count; ++i) {
    const GObjectPtr<JSCValue> item(jsc_value_object_get_property_at_index(value, static_cast<guint>(i)));
    values.push_back(FromJsc(item.get()));
  }
  return values;
}

// Only pages from a server fail over to the owner's page; package items and files keep the
// engine's answer.
bool IsServerAddress(const std::string& uri) { return uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0; }

// The engine hands over a body with a terminating NUL.
bool IsBlank(const unsigned char* data, gsize length) {
  for (gsize i = 0; i < length; ++i)
    if (data[i] != '\0' && !g_ascii_isspace(data[i])) return false;
  return true;
}

// What reading a failed page's body carries to its completion.
struct PendingBody {
  WebView::Ref view;
  std::string uri;
};

// What an async script call carries to its completion.
struct PendingScript {
  WebView::Ref view;
  WebView::ScriptDone done;
  bool isCall = false;
};

void FinishScript(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
  GError* failure = nullptr;
  const GObjectPtr<JSCValue> value(
      pending->isCall ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &failure)
                      : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure));
  const GErrorPtr error(failure);
  const bool ok = error == nullptr;
  const ScriptValue converted = FromJsc(value.get());
  // A view that has gone takes its completions with it.
  if (pending->view.get() != nullptr && pending->done) pending->done(ok, converted);
}

void AddScript(WebKitUserContentManager* manager, const char* source) {
  const UserScriptPtr script(webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

}  // namespace

struct WebViewSignals {
  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               WebView* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The emission holds the decision and the engine's view; our object may end inside the
    // observers' calls, so it is not touched after them.
    const GObjectPtr<WebKitPolicyDecision> held(WEBKIT_POLICY_DECISION(g_object_ref(decision)));
    WebView::Ref alive(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      self->Notify([&](WebViewObserver& observer) {
        observer.OnNewWindowRequested(uri);
        return false;
      });
    } else if (self->aheadLoadRunning_ && uri == "about:blank") {
      webkit_policy_decision_use(decision);  // the blank load of a view started ahead
    } else {
      const bool refused =
          self->Notify([&](WebViewObserver& observer) { return !observer.AllowsNavigation(uri); });
      if (refused || alive.get() == nullptr) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      self->requestedUri_ = uri;
      self->Notify([&](WebViewObserver& observer) {
        observer.OnNavigationRequested(uri);
        return false;
      });
      // An owner that ended the view during the call stopped the navigation with it.
      if (alive.get() != nullptr) webkit_policy_decision_use(decision);
      else webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }

  // window.open asks for the new view without a policy decision first.
  static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, WebView* self) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri != nullptr ? uri : "";
    if (!target.empty() && target != "about:blank") {
      self->Notify([&](WebViewObserver& observer) {
        observer.OnNewWindowRequested(target);
        return false;
      });
    }
    return nullptr;  // new windows never open in the engine
  }

  // The blank load of a view started ahead ends unheard: while the view names about:blank (or,
  // as it starts, nothing), until that load finishes; an event of another address ends it too.
  static bool ShowsBlankLoadedAhead(WebView* self) {
    const std::string uri = self->Uri();
    return self->aheadLoadRunning_ && (uri.empty() || uri == "about:blank");
  }

  static bool IsLoadStartedAhead(WebView* self, WebKitLoadEvent event) {
    if (!self->aheadLoadRunning_) return false;
    if (!ShowsBlankLoadedAhead(self)) {
      self->aheadLoadRunning_ = false;
      return false;
    }
    if (event == WEBKIT_LOAD_FINISHED) self->aheadLoadRunning_ = false;
    return true;
  }

  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, WebView* self) {
    if (IsLoadStartedAhead(self, event)) return;
    if (event == WEBKIT_LOAD_STARTED) {
      self->loadCancelled_ = false;
      // The view goes on naming the page before until the new one answers.
      self->loadingUri_ = self->requestedUri_.empty() ? self->Uri() : self->requestedUri_;
      self->StartLoadTimer();
      MainFrameLoadStarted(view, self);
      return;
    }
    if (event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED) return;
    if (event == WEBKIT_LOAD_COMMITTED) self->retriedUri_.clear();
    // A load that another load replaced completed no document: WebKitGTK 2.50 still ends it with
    // FINISHED, and by then the view already names the new address.
    if (event == WEBKIT_LOAD_FINISHED && std::exchange(self->loadCancelled_, false)) return;
    self->StopLoadTimer();
    const char* current = webkit_web_view_get_uri(view);
    const std::string uri = current != nullptr ? current : "";
    WebView::Ref alive(self);
    self->Notify([&](WebViewObserver& observer) {
      if (event == WEBKIT_LOAD_COMMITTED) observer.OnCommitted(uri);
      else observer.OnFinished(uri);
      return false;
    });
    if (event == WEBKIT_LOAD_FINISHED && alive.get() != nullptr) CheckServerError(self, view, uri);
  }

  // A server error with a body is a page the server chose to show (a maintenance notice, say);
  // one with nothing in it would leave the view blank, so it counts as a failed load.
  static void CheckServerError(WebView* self, WebKitWebView* view, const std::string& uri) {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    WebKitURIResponse* response = resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
    if (response == nullptr || webkit_uri_response_get_status_code(response) < 500 || !IsServerAddress(uri)) return;
    webkit_web_resource_get_data(resource, self->cancellable_.get(), &BodyRead, new PendingBody{WebView::Ref(self), uri});
  }

  static void BodyRead(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingBody> pending(static_cast<PendingBody*>(data));
    gsize length = 0;
    GError* failure = nullptr;
    const GCharPtr body(reinterpret_cast<char*>(
        webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, &failure)));
    const GErrorPtr error(failure);
    WebView* self = pending->view.get();
    if (self == nullptr || g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    // The page may have moved on while its body was read.
    if (self->Uri() != pending->uri) return;
    if (error == nullptr && !IsBlank(reinterpret_cast<const unsigned char*>(body.get()), length)) return;
    self->ReportFailure(pending->uri);
  }

  static gboolean LoadTimedOut(gpointer data) {
    WebView* self = static_cast<WebView*>(data);
    self->loadTimer_ = 0;
    self->ReportFailure(self->loadingUri_);
    return G_SOURCE_REMOVE;
  }

  // WebKitGTK 2.50 tells the client nothing of which frame a navigation decision is for;
  // load-changed reports the top-level document only, and at STARTED the view already names
  // the address being loaded.
  static void MainFrameLoadStarted(WebKitWebView* view, WebView* self) {
    const char* current = webkit_web_view_get_uri(view);
    const std::string uri = current != nullptr ? current : "";
    WebView::Ref alive(self);
    const bool refused = self->Notify([&](WebViewObserver& observer) { return !observer.AllowsMainFrameLoad(uri); });
    if (alive.get() == nullptr) return;
    if (refused) {
      webkit_web_view_stop_loading(view);
      return;
    }
    self->Notify([&](WebViewObserver& observer) {
      observer.OnMainFrameLoadStarted(uri);
      return false;
    });
  }

  // Every permission a page asks for is refused, except locking the pointer, which games use
  // for mouse look and which the player ends with Escape.
  static gboolean PermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, WebView*) {
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) webkit_permission_request_allow(request);
    else webkit_permission_request_deny(request);
    return TRUE;
  }

  // In WebKitGTK 2.50 the first load after the engine's network process died fails with the
  // engine's internal error (300); the page itself is fine. Such a load is tried once more
  // before its error shows.
  static gboolean LoadFailed(WebKitWebView* view, WebKitLoadEvent, char* uri, GError* error, WebView* self) {
    if (ShowsBlankLoadedAhead(self)) return FALSE;  // FINISHED follows
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
      self->loadCancelled_ = true;
      return FALSE;
    }
    constexpr int kEngineInternalError = 300;
    const bool internal = error != nullptr && error->code == kEngineInternalError &&
                          g_strcmp0(g_quark_to_string(error->domain), "WebKitErrorDomain") == 0;
    if (internal && uri != nullptr && self->retriedUri_ != uri) {
      self->retriedUri_ = uri;
      webkit_web_view_load_uri(view, uri);
      return TRUE;
    }
    self->StopLoadTimer();
    // A navigation the engine itself stopped (a download, a changed policy) is no failure.
    if (error == nullptr || uri == nullptr || error->domain == WEBKIT_POLICY_ERROR ||
        error->domain == WEBKIT_PLUGIN_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR)
      return FALSE;
    return self->ReportFailure(uri) ? TRUE : FALSE;
  }

  static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, WebView* self) {
    return self->Notify([](WebViewObserver& observer) { return observer.OnContextMenu(); }) ? TRUE : FALSE;
  }

  static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, WebView* self) {
    if (!self->silent_) return FALSE;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);  // leaving is never held up
        break;
      default:
        break;
    }
    return TRUE;
  }

  static void Terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, WebView* self) {
    const char* current = webkit_web_view_get_uri(view);
    const std::string uri = current != nullptr ? current : "";
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                   ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit"
                                                                           : "was ended";
    LogWarning(std::string("the web engine's process ") + why + " showing " + (uri.empty() ? "no page" : uri));
    self->Notify([&](WebViewObserver& observer) {
      observer.OnWebProcessTerminated(uri);
      return false;
    });
  }

  static gboolean EnterFullScreen(WebKitWebView*, WebView* self) {
    self->pageFullScreen_ = true;
    self->Notify([](WebViewObserver& observer) {
      observer.OnEnterFullScreen();
      return false;
    });
    return FALSE;  // the engine goes on: the page's element fills the view, the window the screen
  }

  static gboolean LeaveFullScreen(WebKitWebView*, WebView* self) {
    self->pageFullScreen_ = false;
    self->Notify([](WebViewObserver& observer) {
      observer.OnLeaveFullScreen();
      return false;
    });
    return FALSE;
  }

  struct Channel {
    WebView* view;
    std::string name;
  };

  static void ScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, Channel* channel) {
    const std::vector<ScriptValue> values = ArrayFromJsc(webkit_javascript_result_get_js_value(message));
    const std::string name = channel->name;  // the binding may go during the calls
    channel->view->Notify([&](WebViewObserver& observer) {
      observer.OnScriptMessage(name, values);
      return false;
    });
  }

  struct RefusedDownload {
    WebView::Ref view;
    std::string uri;
    std::string fileName;
  };

  static gboolean ReportRefusedDownload(gpointer data) {
    std::unique_ptr<RefusedDownload> refused(static_cast<RefusedDownload*>(data));
    if (WebView* view = refused->view.get())
      view->Notify([&](WebViewObserver& observer) {
        observer.OnDownloadRefused(refused->uri, refused->fileName);
        return false;
      });
    return G_SOURCE_REMOVE;
  }

  // The engine asks where to write once the response has named the file; nothing is written
  // before. The download ends here, and its view hears of it from the main loop, so that an
  // owner may ask the player without running a nested loop inside the engine's signal.
  static gboolean DecideDownloadDestination(WebKitDownload* download, char* suggestedName, gpointer) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    WebKitWebView* engineView = webkit_download_get_web_view(download);
    auto* view = engineView != nullptr ? static_cast<WebView*>(g_object_get_data(G_OBJECT(engineView), kViewKey))
                                       : nullptr;
    webkit_download_cancel(download);
    if (view != nullptr && uri != nullptr)
      g_idle_add(&ReportRefusedDownload,
                 new RefusedDownload{WebView::Ref(view), uri, suggestedName != nullptr ? suggestedName : ""});
    return TRUE;  // the engine's own handler would pick the Downloads folder
  }
};

void RefuseDownload(WebKitDownload* download) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(&WebViewSignals::DecideDownloadDestination), nullptr);
}

namespace {

// An engine view with the rendering the machine's graphics call for (web/RenderingChoice.h).
// Without a GPU pages draw straight into the view rather than through the engine's compositor,
// which then runs on the processor: a running canvas game reached a third of the frame rate for
// the same processor time and held 80 MiB more (bench/compare).
GtkWidget* NewEngineView() {
  const GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  GtkWidget* view = GTK_WIDGET(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(),
                                                              "user-content-manager", content.get(), nullptr)));
  const WebRendering& rendering = SharedWebRendering();
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_hardware_acceleration_policy(settings, rendering.compositing == WebRendering::Compositing::Never
                                                                 ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                                                 : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  webkit_settings_set_enable_webgl(settings, rendering.webgl);
  return view;
}

// The view started ahead, until a WebView takes it (one reference).
GtkWidget*& ViewStartedAhead() {
  static GtkWidget* view = nullptr;
  return view;
}

// Set on a view started ahead until its blank load has finished (the engine tells is-loading
// only once the web process has started the load).
constexpr const char* kAheadLoadKey = "vorrel-ahead-load";

void AheadLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_object_set_data(G_OBJECT(view), kAheadLoadKey, nullptr);
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&AheadLoadChanged), nullptr);
}

}  // namespace

void WebView::StartNextAhead() {
  if (ViewStartedAhead() != nullptr) return;
  GtkWidget* view = NewEngineView();
  ViewStartedAhead() = view;
  g_object_set_data(G_OBJECT(view), kAheadLoadKey, GINT_TO_POINTER(1));
  g_signal_connect(view, "load-changed", G_CALLBACK(&AheadLoadChanged), nullptr);
  // Loading anything starts the view's web process; the blank page asks nothing of the network.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
}

WebView::WebView() : alive_(std::make_shared<int>(0)) {
  // The view keeps a reference of its own, so that it goes only with this object. A view
  // started ahead may still be on its blank load, which its owner never asked for.
  GtkWidget* ahead = std::exchange(ViewStartedAhead(), nullptr);
  aheadLoadRunning_ = ahead != nullptr && g_object_get_data(G_OBJECT(ahead), kAheadLoadKey) != nullptr;
  widget_.reset(ahead != nullptr ? ahead : NewEngineView());
  GtkWidget* view = widget_.get();
  AddEngineScripts();
  // The owner decides when the view shows, whatever shows its window.
  gtk_widget_set_no_show_all(view, TRUE);
  cancellable_.reset(g_cancellable_new());
  g_signal_connect(view, "decide-policy", G_CALLBACK(&WebViewSignals::DecidePolicy), this);
  g_signal_connect(view, "create", G_CALLBACK(&WebViewSignals::Create), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(&WebViewSignals::LoadChanged), this);
  g_signal_connect(view, "context-menu", G_CALLBACK(&WebViewSignals::ContextMenu), this);
  g_signal_connect(view, "script-dialog", G_CALLBACK(&WebViewSignals::ScriptDialog), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(&WebViewSignals::LoadFailed), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(&WebViewSignals::Terminated), this);
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(&WebViewSignals::EnterFullScreen), this);
  g_signal_connect(view, "leave-fullscreen", G_CALLBACK(&WebViewSignals::LeaveFullScreen), this);
  g_signal_connect(view, "permission-request", G_CALLBACK(&WebViewSignals::PermissionRequest), this);
  // Downloads are per engine context; the context tells the view they came from.
  g_object_set_data(G_OBJECT(view), kViewKey, this);
}

WebView::~WebView() {
  StopLoadTimer();
  alive_.reset();
  g_cancellable_cancel(cancellable_.get());
  DropChannels();
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  gtk_widget_destroy(widget_.get());
}

void WebView::StartLoadTimer() {
  StopLoadTimer();
  if (loadTimeout_.count() <= 0) return;
  loadTimer_ = g_timeout_add(static_cast<guint>(loadTimeout_.count()), &WebViewSignals::LoadTimedOut, this);
}

void WebView::StopLoadTimer() {
  if (loadTimer_ != 0) g_source_remove(loadTimer_);
  loadTimer_ = 0;
}

bool WebView::ReportFailure(const std::string& uri) {
  if (!IsServerAddress(uri)) return false;
  return Notify([&](WebViewObserver& observer) { return observer.OnLoadFailed(uri); });
}

void WebView::Show() { gtk_widget_show(widget_.get()); }
void WebView::Hide() { gtk_widget_hide(widget_.get()); }
bool WebView::IsVisible() const { return gtk_widget_get_visible(widget_.get()); }

unsigned WebView::Advise(WebViewObserver* observer) {
  if (observer == nullptr) return 0;
  const unsigned cookie = nextCookie_++;
  observers_[cookie] = observer;
  return cookie;
}

void WebView::Unadvise(unsigned cookie) { observers_.erase(cookie); }

bool WebView::Notify(const std::function<bool(WebViewObserver&)>& call) {
  // Observers may come and go, and the view may end, during the calls.
  Ref alive(this);
  std::vector<unsigned> cookies;
  for (const auto& entry : observers_) cookies.push_back(entry.first);
  bool any = false;
  for (unsigned cookie : cookies) {
    if (alive.get() == nullptr) break;
    auto found = observers_.find(cookie);
    if (found == observers_.end()) continue;
    any = call(*found->second) || any;
  }
  return any;
}

void WebView::LoadUri(const std::string& uri) {
  Ref alive(this);
  Notify([&](WebViewObserver& observer) {
    observer.OnLoadRequested(uri);
    return false;
  });
  if (alive.get() != nullptr) webkit_web_view_load_uri(AsWebView(widget_.get()), uri.c_str());
}

void WebView::LoadAlternateHtml(const std::string& html, const std::string& contentUri) {
  webkit_web_view_load_alternate_html(AsWebView(widget_.get()), html.c_str(), contentUri.c_str(), contentUri.c_str());
}

void WebView::Reload() { webkit_web_view_reload(AsWebView(widget_.get())); }
void WebView::Stop() {
  StopLoadTimer();
  webkit_web_view_stop_loading(AsWebView(widget_.get()));
}
void WebView::GoBack() { webkit_web_view_go_back(AsWebView(widget_.get())); }
void WebView::GoForward() { webkit_web_view_go_forward(AsWebView(widget_.get())); }

std::string WebView::Uri() const {
  const char* uri = webkit_web_view_get_uri(AsWebView(widget_.get()));
  return uri != nullptr ? uri : "";
}

bool WebView::HasDocument() const { return webkit_web_view_get_uri(AsWebView(widget_.get())) != nullptr; }

void WebView::SetUserContent(const UserContent& content) {
  if (content == userContent_) return;
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(AsWebView(widget_.get()));
  webkit_user_content_manager_remove_all_style_sheets(manager);
  webkit_user_content_manager_remove_all_scripts(manager);
  DropChannels();
  AddEngineScripts();

  for (const std::string& sheet : content.styleSheets) {
    const UserStyleSheetPtr style(webkit_user_style_sheet_new(sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr));
    webkit_user_content_manager_add_style_sheet(manager, style.get());
  }
  for (const std::string& source : content.scripts) AddScript(manager, source.c_str());
  for (const std::string& channel : content.channels) {
    const std::string signal = "script-message-received::" + channel;
    contentSignalIds_.push_back(g_signal_connect_data(
        manager, signal.c_str(), G_CALLBACK(&WebViewSignals::ScriptMessage),
        new WebViewSignals::Channel{this, channel},
        [](gpointer data, GClosure*) { delete static_cast<WebViewSignals::Channel*>(data); }, GConnectFlags{}));
    webkit_user_content_manager_register_script_message_handler(manager, channel.c_str());
  }
  userContent_ = content;
}

void WebView::AddEngineScripts() {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(AsWebView(widget_.get()));
  if (SharedWebRendering().webglIsSlow && SharedWebRendering().webgl) {
    AddScript(manager, embedded::refuse_slow_webgl_js);
    AddScript(manager, embedded::auto_renderer_draws_on_canvas_js);
  }
}

void WebView::DropChannels() {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(AsWebView(widget_.get()));
  for (const std::string& channel : userContent_.channels)
    webkit_user_content_manager_unregister_script_message_handler(manager, channel.c_str());
  for (unsigned long id : contentSignalIds_) g_signal_handler_disconnect(manager, id);
  contentSignalIds_.clear();
}

void WebView::CallFunction(const std::string& body, const ScriptArguments& arguments, ScriptDone done) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  for (const auto& [name, value] : arguments.strings)
    g_variant_builder_add(&builder, "{sv}", name.c_str(), StringVariant(value));
  for (const auto& [name, list] : arguments.lists) {
    // WebKitGTK 2.50 takes no arrays as arguments of a function call: a list goes as an
    // array-like object {length, "0", "1", ...}.
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&items, "{sv}", "length", g_variant_new_int32(static_cast<gint32>(list.size())));
    for (std::size_t i = 0; i < list.size(); ++i)
      g_variant_builder_add(&items, "{sv}", std::to_string(i).c_str(), StringVariant(list[i]));
    g_variant_builder_add(&builder, "{sv}", name.c_str(), g_variant_builder_end(&items));
  }
  auto* pending = new PendingScript{Ref(this), std::move(done), true};
  webkit_web_view_call_async_javascript_function(AsWebView(widget_.get()), body.c_str(),
                                                 static_cast<gssize>(body.size()), g_variant_builder_end(&builder),
                                                 nullptr, nullptr, cancellable_.get(), &FinishScript, pending);
}

void WebView::ExitPageFullScreen() {
  // WebKitGTK 2.50 has no call for this. It ends the page's full screen by itself when the
  // window manager reports that the view's window left full screen (tried under openbox), but
  // that report is the window manager's to give; the page's own exit does not depend on it,
  // and the engine then reports leave-fullscreen as for any other way out.
  if (!pageFullScreen_) return;
  static const char kExit[] = "if (document.fullscreenElement) document.exitFullscreen().catch(() => {}); undefined";
  webkit_web_view_evaluate_javascript(AsWebView(widget_.get()), kExit, -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

void WebView::Evaluate(const std::string& script, ScriptDone done) {
  auto* pending = new PendingScript{Ref(this), std::move(done), false};
  webkit_web_view_evaluate_javascript(AsWebView(widget_.get()), script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, cancellable_.get(), &FinishScript, pending);
}

}  // namespace platform
