#include "platform/WebEngine.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/GObjectPtr.h"
#include "platform/Log.h"
#include "platform/WebEngineContext.h"

namespace platform {

namespace {

constexpr const char* kPackageScheme = "pkg";

struct Engine {
  WebKitWebContext* context = nullptr;  // lives until the process ends
  PackageResolver resolver;
  WebRendering rendering;
  bool keepsData = false;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

std::string JoinPath(const char* a, const std::string& b, const char* c) {
  const GCharPtr joined(g_build_filename(a, b.c_str(), c, nullptr));
  return joined.get();
}

// A directory the engine may write to, made when missing.
bool UsableDirectory(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return false;
  return access(path.c_str(), W_OK | X_OK) == 0;
}

void ServePackageItem(WebKitURISchemeRequest* request, gpointer) {
  const Engine& engine = TheEngine();
  PackageResponse response;
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!engine.resolver || uri == nullptr || !engine.resolver(uri, response)) {
    const GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such item in the package: %s",
                                      uri != nullptr ? uri : ""));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  const gsize size = response.bytes.size();
  const GBytesPtr bytes(g_bytes_new(response.bytes.data(), size));
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  // A full response, so that the page's own requests (fetch) see the type too.
  const GObjectPtr<WebKitURISchemeResponse> answer(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_content_type(answer.get(), response.mimeType.c_str());
  webkit_uri_scheme_response_set_status(answer.get(), 200, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", response.mimeType.c_str());
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

// The engine's sandbox runs each web process under bubblewrap in new namespaces. Where
// bubblewrap is missing or the kernel refuses unprivileged user namespaces, a sandboxed web
// process fails to start and every page stays blank; so the engine gets the sandbox only
// where one trial run of bubblewrap with the namespaces it asks for succeeds. The trial (10 to
// 20 ms here) runs while the engine's context is made (about 0.1 s), not before it.
// Starts the trial; null where it cannot start.
GObjectPtr<GSubprocess> StartSandboxTrial() {
  const GCharPtr bwrap(g_find_program_in_path("bwrap"));
  if (bwrap == nullptr) return nullptr;
  const char* argv[] = {bwrap.get(), "--ro-bind", "/", "/", "--unshare-user-try", "--unshare-pid",
                        "--unshare-ipc", "--unshare-uts", "--unshare-net", "--dev", "/dev", "--proc", "/proc",
                        "--die-with-parent", "true", nullptr};
  GError* failure = nullptr;
  GObjectPtr<GSubprocess> trial(g_subprocess_newv(
      argv, static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE),
      &failure));
  const GErrorPtr error(failure);
  return trial;
}

// Waits for the trial's end: whether it ran through.
bool SandboxTrialPassed(GSubprocess* trial) {
  if (trial == nullptr) return false;
  GError* failure = nullptr;
  const bool passed = g_subprocess_wait_check(trial, nullptr, &failure);
  const GErrorPtr error(failure);
  return passed;
}

WebKitWebContext* MakeContext(const std::string& profileName, bool& keepsData) {
  const std::string name = profileName.empty() ? "vorrel" : profileName;
  const std::string dataDir = JoinPath(g_get_user_data_dir(), name, "webkit");
  const std::string cacheDir = JoinPath(g_get_user_cache_dir(), name, "webkit");
  GObjectPtr<WebKitWebsiteDataManager> manager;  // the context holds its own reference
  keepsData = UsableDirectory(dataDir);
  // WebKitGTK 2.50's sandbox binds folders under the XDG data directory into each web process,
  // and bubblewrap fails (no page shows) when that path runs through a file; a data directory
  // the profile could use is known to be sound.
  const GObjectPtr<GSubprocess> sandboxTrial = keepsData ? StartSandboxTrial() : nullptr;
  if (keepsData) {
    // A cache that cannot be written only costs speed; the data directory decides.
    const std::string usableCache = UsableDirectory(cacheDir) ? cacheDir : dataDir + "/cache";
    manager.reset(webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), "base-cache-directory",
                                                  usableCache.c_str(), nullptr));
  } else {
    // A read-only home still gets working pages; nothing survives the run.
    manager.reset(webkit_website_data_manager_new_ephemeral());
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager.get());
  if (keepsData) {
    const std::string cookies = dataDir + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  }

  const bool sandboxed = SandboxTrialPassed(sandboxTrial.get());
  webkit_web_context_set_sandbox_enabled(context, sandboxed);
  LogDebug(sandboxed ? "web processes run in the engine's sandbox"
                     : "bubblewrap cannot run here: web processes run without the engine's sandbox");
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) { RefuseDownload(download); }),
                   nullptr);

  webkit_web_context_register_uri_scheme(context, kPackageScheme, &ServePackageItem, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Packaged pages are the client's own: a secure origin, so they run scripts and keep local
  // storage. Not registered as local: in WebKitGTK 2.50 a local scheme makes every page its own
  // origin, and a packaged page could then not reach its own frames.
  webkit_security_manager_register_uri_scheme_as_secure(security, kPackageScheme);
  return context;
}

}  // namespace

void ConfigureWebEngine(const WebEngineSetup& setup) {
  Engine& engine = TheEngine();
  if (engine.context != nullptr) return;
  engine.resolver = setup.packageResolver;
  engine.rendering = setup.rendering;
  engine.context = MakeContext(setup.profileName, engine.keepsData);
}

bool IsWebEngineConfigured() { return TheEngine().context != nullptr; }

bool WebEngineKeepsData() { return TheEngine().keepsData; }

WebKitWebContext* SharedWebContext() {
  if (!IsWebEngineConfigured()) ConfigureWebEngine({});
  return TheEngine().context;
}

const WebRendering& SharedWebRendering() {
  SharedWebContext();
  return TheEngine().rendering;
}

void ClearWebCaches(std::function<void(bool)> done) {
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(SharedWebContext());
  auto* callback = new std::function<void(bool)>(std::move(done));
  const auto types =
      static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE);
  webkit_website_data_manager_clear(
      manager, types, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(bool)>> finished(static_cast<std::function<void(bool)>*>(data));
        GError* failure = nullptr;
        const bool cleared =
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &failure);
        const GErrorPtr error(failure);
        if (*finished) (*finished)(cleared);
      },
      callback);
}

}  // namespace platform
