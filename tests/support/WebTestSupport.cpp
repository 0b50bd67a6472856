/*
 * Sets up what the web tests share, once before the first test. A gtest global environment points
 * XDG data and cache into a private run directory, starts the toolkit, and builds the test package
 * from the embedded pages with Python's zipfile. It appends that package to a copy of /bin/true,
 * opens it, and has the web profile serve it. The pages are string constants keyed by item name in
 * PackageItems, which both the package builder and the tests read. Tests host views in HostWindow,
 * spin the main loop through WaitFor and Evaluate, record navigation events, and can start child
 * programs or a Python page server, or scan /proc for helper processes. The run directory and the
 * opened archive are function-local statics made on first use; TearDown deletes the directory.
 */
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FileText.h"
#include "platform/WebMainLoop.h"
#include "web/WebProfile.h"

namespace web_test {

namespace {

// ClientCallJs stores each call's arguments as one array in window.received, and onerror collects
// script errors in window.pageErrors, so a test can read both back with Evaluate; the iframe gives
// the page a subframe of its own.
const char* kBridgePage = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>bridge</title>
<script>
window.received = [];
window.pageErrors = [];
window.onerror = function (message) { window.pageErrors.push(String(message)); };
function ClientCallJs() { window.received.push(Array.prototype.slice.call(arguments)); }
</script></head><body><iframe src="frame.html"></iframe></body></html>)html";

// Subframe of the bridge page, loaded from the same package folder by its relative name.
const char* kFramePage = R"html(<!DOCTYPE html><html><head><title>frame</title></head><body>frame</body></html>)html";

// Same error recording as the bridge page but with no ClientCallJs, for calls into a page that
// lacks the function.
const char* kPlainPage = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>plain</title>
<script>window.pageErrors = []; window.onerror = function (m) { window.pageErrors.push(String(m)); };</script>
</head><body>no ClientCallJs here</body></html>)html";

// 4000 x 4000 pixels of content make the page scroll, the 200 x 200 iframe holds content larger
// than itself so it scrolls too, and window.wheels counts wheel events that reach the outer page.
const char* kOverflowPage = R"html(<!DOCTYPE html><html><head><title>overflow</title></head>
<body style="margin:0"><div style="width:4000px;height:4000px;background:linear-gradient(red,blue)"></div>
<iframe id="inner" src="overflow_frame.html" style="width:200px;height:200px"></iframe>
<script>window.wheels = 0; addEventListener('wheel', function () { window.wheels++; });</script></body></html>)html";

const char* kOverflowFrame = R"html(<!DOCTYPE html><html><body><div style="width:3000px;height:3000px"></div></body></html>)html";

// One way out or in per element: a plain link with a query string, a link with target _blank, a
// window.open call, an image the package holds and one it lacks (each sets a window flag on load
// or on error), and a stylesheet and a script read from the package.
const char* kLinksPage = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>links</title>
<link rel="stylesheet" href="style.css"></head><body>
<a id="next" href="target.html?from=link">next</a>
<a id="blank" href="https://example.invalid/outside" target="_blank">outside</a>
<button id="popup" onclick="window.open('https://example.invalid/popup')">popup</button>
<img id="present" src="img/dot.png" onload="window.presentLoaded = true" onerror="window.presentFailed = true">
<img id="missing" src="img/missing.png" onload="window.missingLoaded = true" onerror="window.missingFailed = true">
<script src="code.js"></script>
</body></html>)html";

const char* kTargetPage = R"html(<!DOCTYPE html><html><head><title>target</title></head><body>target</body></html>)html";

// A 1x1 PNG.
const unsigned char kDotPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// mkdtemp replaces the trailing XXXXXX with a unique suffix and creates the directory; when it
// returns null the system temporary directory is returned instead.
std::filesystem::path MakeRunDirectory() {
  char pattern[] = "/tmp/vorrel-web-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  // Parent folders are made first because item names such as web/img/dot.png name nested folders.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

package::PackageArchive& OpenedTestPackage() {
  // Constructed on first use and kept until the program ends; OpenTestPackage opens it through
  // this non-const accessor, while tests only reach it through TestPackage.
  static package::PackageArchive archive;
  return archive;
}

// Builds the package with Python's zipfile, appends it to a real executable and opens it.
void OpenTestPackage() {
  const std::filesystem::path root = RunDirectory() / "package";
  for (const auto& [name, content] : PackageItems()) WriteText(root / name, content);
  const std::filesystem::path zip = RunDirectory() / "items.zip";
  // The shell first changes into root, so Python stores each item under its relative name, exactly
  // as PackageItems keys it; each path is wrapped in single quotes and every item name becomes one
  // more argument.
  std::string command = "cd '" + root.string() + "' && python3 -c \"import sys,zipfile\nwith zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n  [z.write(n) for n in sys.argv[2:]]\" '" + zip.string() + "'";
  for (const auto& entry : PackageItems()) command += " '" + entry.first + "'";
  // A failed ASSERT here only returns from this void function; the failure is still recorded for
  // the run.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::filesystem::path packaged = RunDirectory() / "packaged-client";
  // The zip bytes are placed directly after the executable's bytes, giving a real executable with
  // the package at its end.
  WriteText(packaged, ReadFile("/bin/true") + ReadFile(zip));
  ASSERT_TRUE(OpenedTestPackage().OpenFile(packaged.string()));
}

// Registered below as a gtest global environment, so SetUp runs once before the first test and
// TearDown once after the last.
class WebEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A child run of the profile tests brings its own home and names its own profile.
    const bool child = std::getenv("VORREL_WEB_CHILD") != nullptr;
    if (!child) {
      // These must be set before the toolkit and profile start, so the profile's data and cache go
      // below the run directory.
      setenv("XDG_DATA_HOME", (RunDirectory() / "data").c_str(), 1);
      setenv("XDG_CACHE_HOME", (RunDirectory() / "cache").c_str(), 1);
    }
    // Without a display the toolkit cannot start and no web test can run; the streamed text labels
    // that failure.
    ASSERT_TRUE(platform::EnsureToolkit()) << "no display";
    // The package is opened before the profile is made, because the profile is handed TestPackage
    // to serve; a child run skips the profile since it names its own.
    OpenTestPackage();
    if (!child) web::EnsureWebProfile("", TestPackage());
  }
  void TearDown() override { std::filesystem::remove_all(RunDirectory()); }
};

// Added during static initialisation so the environment exists before the tests run; gtest takes
// ownership of the object.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new WebEnvironment);

}  // namespace

// Built once; std::map keeps the items sorted by name, which is the order in which OpenTestPackage
// writes them and passes them to Python.
const std::map<std::string, std::string>& PackageItems() {
  static const std::map<std::string, std::string> items = {
      {"web/bridge.html", kBridgePage},
      {"web/frame.html", kFramePage},
      {"web/plain.html", kPlainPage},
      {"web/overflow.html", kOverflowPage},
      {"web/overflow_frame.html", kOverflowFrame},
      {"web/links.html", kLinksPage},
      {"web/target.html", kTargetPage},
      {"web/style.css", "body { color: rgb(1, 2, 3); }"},
      {"web/code.js", "window.codeRan = true;"},
      {"web/img/dot.png", std::string(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng)},
  };
  return items;
}

const package::PackageArchive& TestPackage() { return OpenedTestPackage(); }

const std::filesystem::path& RunDirectory() {
  // Made once on the first call; WebEnvironment and OpenTestPackage both build paths below it.
  static const std::filesystem::path directory = MakeRunDirectory();
  return directory;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds guard) {
  // True once done() holds, false when the guard ran out first.
  return platform::RunMainLoopUntil(done, guard);
}

std::string Evaluate(platform::WebView& view, const std::string& script) {
  bool answered = false;
  std::string text = "<timeout>";
  // The answer arrives through a callback run by the main loop, so the function spins the loop
  // until the callback sets answered; text keeps "<timeout>" when WaitFor gives up first.
  view.Evaluate(script, [&](bool ok, const platform::ScriptValue& value) {
    answered = true;
    if (!ok) text = "<exception>";
    else if (value.kind == platform::ScriptValue::Kind::Number) {
      // Numbers print in the stream's default format, so 3 reads "3" and 0.5 reads "0.5".
      std::ostringstream number;
      number << value.number;
      text = number.str();
    } else if (value.kind == platform::ScriptValue::Kind::Boolean) text = value.boolean ? "true" : "false";
    else if (value.kind == platform::ScriptValue::Kind::Undefined) text = "undefined";
    else if (value.kind == platform::ScriptValue::Kind::Null) text = "null";
    else text = value.text;
  });
  WaitFor([&] { return answered; });
  return text;
}

HostWindow::HostWindow() : platform::Window(Options{}) {
  // Placed at the origin at 800 x 600 and shown at once, so the views hosted in it get a real
  // size.
  MoveResize({0, 0, 800, 600});
  Show();
}

void RecordingEvents::BeforeNavigate2(int controlId, const std::string& url) {
  events.push_back({"before", controlId, url});
}
void RecordingEvents::NavigateComplete2(int controlId, const std::string& url) {
  events.push_back({"navigate", controlId, url});
}
void RecordingEvents::DocumentComplete(int controlId, const std::string& url) {
  events.push_back({"document", controlId, url});
}

int RecordingEvents::Count(const std::string& kind, const std::string& url) const {
  int count = 0;
  // A bool adds as 0 or 1, so this counts the events whose kind and url both match.
  for (const RecordedEvent& event : events) count += event.kind == kind && event.url == url;
  return count;
}

int RecordingEvents::Count(const std::string& kind) const {
  int count = 0;
  for (const RecordedEvent& event : events) count += event.kind == kind;
  return count;
}

PageServer::PageServer() {
  int ends[2];
  // If the pipe cannot be made, pid_ stays -1 and port_ stays 0, which Port() reports as a server
  // that did not start.
  if (pipe(ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // The child's standard output becomes the pipe, so the port the script prints reaches the
    // parent.
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    const std::string script = std::string(VORREL_SOURCE_DIR) + "/tests/support/http_server.py";
    execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit ends the child without running the test program's exit
    // handlers.
    _exit(127);
  }
  close(ends[1]);
  char buffer[32] = {};  // the server prints its port
  // A single read of up to 31 bytes, leaving the last byte as a terminator; atoi stops at the
  // first non-digit, so "41234\n" gives 41234.
  if (pid_ > 0 && read(ends[0], buffer, sizeof buffer - 1) > 0) port_ = std::atoi(buffer);
  close(ends[0]);
}

PageServer::~PageServer() {
  // Nothing to stop when no child was started.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Waiting reaps the child, so it does not linger as a zombie after the server object is gone.
  waitpid(pid_, nullptr, 0);
}

int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
               std::string* output) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    // Output and errors share one pipe, so they come back mixed in the order they were written.
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    for (const auto& [name, value] : environment) {
      // An empty value removes the variable rather than setting it to an empty string.
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path to the program; if exec fails the child
    // exits with 127.
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file.
  close(pipeEnds[1]);
  // The child needs the main loop of nobody here; read its output until it ends.
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (output != nullptr) *output = text;
  // A failed pipe and a child ended by a signal both give -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kernel keeps command names to 15 characters, so WebKitWebProcess appears as WebKitWebProces.
std::vector<int> WebProcessIds() { return HelperProcessIds("WebKitWebProces"); }

std::vector<int> HelperProcessIds(const std::string& namePrefix) {
  // Parent of every process, to walk the tree from this one.
  std::map<int, int> parents;
  std::map<int, std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only the all-digit entries of /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    const std::size_t open = stat.find('(');
    // The name lies between the first '(' and the last ')', because a name may itself contain
    // parentheses; the state and the parent PID follow the last one.
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    int parent = 0;
    char state = 0;
    // Zombie processes are left out, so helpers that have ended but not been reaped do not count.
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2 || state == 'Z') continue;
    const int pid = std::stoi(name);
    parents[pid] = parent;
    names[pid] = stat.substr(open + 1, close - open - 1);
  }
  std::vector<int> found;
  const int self = getpid();
  for (const auto& [pid, comm] : names) {
    if (comm.rfind(namePrefix, 0) != 0) continue;
    // Walks up the parent links until this process is found or the chain drops to PID 1 or below;
    // an ancestor that is not in the map yields 0 and ends the walk.
    for (int up = parents[pid]; up > 1; up = parents.count(up) ? parents[up] : 0) {
      if (up == self) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace web_test
