#pragma once
// What the web tests share: a display and a private profile for the whole program, a test
// package that the profile serves under pkg:, a host window, recorded browser events, and
// waiting on the engine.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "package/PackageArchive.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "web/WebBrowserEvents.h"

namespace web_test {

using namespace std::chrono_literals;

// Everything the test package holds (item name -> content).
const std::map<std::string, std::string>& PackageItems();

// The test package, zipped and appended to a real executable, opened before the first test.
// The profile of the program's browsers serves it, unless the program runs as a child of the
// profile tests (VORREL_WEB_CHILD), which names a profile of its own.
const package::PackageArchive& TestPackage();

// The program-wide temporary directory (XDG data and cache of this run live below it).
const std::filesystem::path& RunDirectory();

// Waits on the main loop until done() holds; false when the guard ran out.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds guard = 20s);

// Evaluates script in the view's page and returns its value as text ("<exception>" when it
// threw, "<timeout>" when no answer came).
std::string Evaluate(platform::WebView& view, const std::string& script);

// A shown top-level window to host views in.
class HostWindow : public platform::Window {
 public:
  HostWindow();
};

struct RecordedEvent {
  std::string kind;  // "before", "navigate", "document"
  int controlId = 0;
  std::string url;
};

class RecordingEvents : public web::WebBrowserEvents {
 public:
  void BeforeNavigate2(int controlId, const std::string& url) override;
  void NavigateComplete2(int controlId, const std::string& url) override;
  void DocumentComplete(int controlId, const std::string& url) override;
  int Count(const std::string& kind, const std::string& url) const;
  int Count(const std::string& kind) const;
  std::vector<RecordedEvent> events;
};

// Runs a program and returns its exit status; output goes to the given string when not null.
int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
               std::string* output = nullptr);

// The loopback page server of tests/support/http_server.py on a port of its own, stopped with the
// object. Port() is 0 when it could not start.
class PageServer {
 public:
  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int pid_ = -1;
  int port_ = 0;
};

// PIDs of this process's WebKitWebProcess descendants.
std::vector<int> WebProcessIds();
// PIDs of this process's descendants whose command name (15 characters at most) starts with
// namePrefix, such as "WebKitNetworkP".
std::vector<int> HelperProcessIds(const std::string& namePrefix);

}  // namespace web_test
