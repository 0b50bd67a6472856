// The script bridge under load: the game window of the demo skin on a page that calls
// JsCallClient("6", "title N", "") a hundred thousand times, then the window notifies the page's
// ClientCallJs a hundred thousand times. Meant for a sanitizer build (bench/stress runs it);
// exits 0 when every call arrived and the title shows the last text.
//   stress_bridge [COUNT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "configuration/LauncherConfig.h"
#include "game/CGameDialog.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/WebMainLoop.h"
#include "platform/WebView.h"
#include "run/RunContext.h"
#include "web/CWebPage.h"
#include "web/WebProfile.h"

namespace fs = std::filesystem;

namespace {

// The page: counts what the client sends and, when asked, calls the client count times,
// yielding now and then so the page stays responsive.
constexpr const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>stress</title></head>
<body style="margin:0;background:#123"><script>
window.notified = 0;
window.lastNotice = '';
window.ClientCallJs = function (code, detail) { window.notified++; window.lastNotice = code + '|' + detail; };
// A message-channel turn: unlike timers, not slowed down while the page counts as hidden.
function yieldOnce() {
  return new Promise((go) => { const channel = new MessageChannel(); channel.port1.onmessage = go; channel.port2.postMessage(0); });
}
window.callTitles = async function (count) {
  for (let i = 1; i <= count; i++) {
    window.external.JsCallClient('6', 'title ' + i, '');  // the text is the second argument of three
    if (i % 500 === 0) await yieldOnce();
  }
  return 'called';
};
</script></body></html>)";

// Pumps the main loop until condition holds or timeoutMs passes. Callers treat false as a timeout.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  return platform::RunMainLoopUntil(condition, std::chrono::milliseconds(timeoutMs));
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Evaluate(platform::WebView& view, const std::string& script) {
  // This text stays when the callback never runs within the wait. A script that fails gives
  // "<error>".
  std::string result = "<timeout>";
  bool done = false;
  view.Evaluate(script, [&](bool ok, const platform::ScriptValue& value) {
    result = ok ? value.text : "<error>";
    done = true;
  });
  // Evaluation is asynchronous, so the main loop must run for up to 60 s for the callback to
  // arrive.
  WaitFor([&] { return done; }, 60000);
  return result;
}

// Makes OnInitDialog public, so Run can build the window and show it without DoModal's loop.
class StressGameDialog : public CGameDialog {
 public:
  using CGameDialog::CGameDialog;
  using CGameDialog::OnInitDialog;
};

// Returns 1, so both `return Fail(...)` and `status = Fail(...)` record the failure.
int Fail(const std::string& what) {
  std::fprintf(stderr, "stress_bridge: FAILED: %s\n", what.c_str());
  return 1;
}

int Run(int count) {
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/vorrel-stress-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path page = folder / "stress.html";
  std::ofstream(page) << kPage;

  // The demo skin, zipped by the standard tool, is the package.
  const fs::path archive = folder / "demo.zip";
  // Only the skin's config and web folders go into the zip.
  const std::string zip = "cd '" VORREL_SOURCE_DIR "/skins/demo' && zip -q -r -X '" + archive.string() + "' config web";
  if (std::system(zip.c_str()) != 0) return Fail("zip");
  std::ifstream in(archive, std::ios::binary);
  // The whole zip is held in memory, and OpenMemory opens it from there, so no executable is
  // needed.
  const std::vector<std::uint8_t> package{std::istreambuf_iterator<char>(in), {}};
  configuration::LauncherConfig config;
  if (!config.archive.OpenMemory(package) || !config.LoadFromPackage("config/cg.txt") || !config.ReadConfig())
    return Fail("the demo configuration");
  const run::RunContext run{config, "/opt/games/stress", "stress"};
  web::EnsureWebProfile(run.exeBaseName, config.archive);
  // Message boxes answer IDCANCEL and opening a handler reports success, so no dialog or outside
  // program halts the unattended run.
  platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDCANCEL; });
  platform::SetDefaultHandlerOpener([](const std::string&) { return true; });

  int status = 0;
  {
    // Inside its own block, so the window is destroyed before the final pumping and the cleanup.
    StressGameDialog dialog(run);
    dialog.SetGameUrl("file://" + page.string());
    if (!dialog.OnInitDialog()) return Fail("the game window");
    dialog.Show();
    platform::WebView& view = *dialog.Browser()->View();
    // Polls until the page script has defined callTitles. Each poll is itself an Evaluate with its
    // own wait.
    if (!WaitFor([&] { return Evaluate(view, "typeof window.callTitles") == "function"; }, 60000))
      return Fail("the page");

    // The page's calls.
    const auto t0 = std::chrono::steady_clock::now();
    // No callback is passed. The script's value is the string 'started', not the promise from
    // callTitles.
    view.Evaluate("callTitles(" + std::to_string(count) + "); 'started'", nullptr);
    // Only the last call's text gives this title; with a count of 100000 it is the configured
    // title followed by "-title 100000".
    const std::string lastTitle = config.title + "-title " + std::to_string(count);
    // Up to 600000 ms, that is ten minutes, for every call to arrive.
    if (!WaitFor([&] { return dialog.TitleText() == lastTitle; }, 600000))
      status = Fail("the title is \"" + dialog.TitleText() + "\", not \"" + lastTitle + "\"");
    std::printf("%d JsCallClient title changes in %.1f s; title: %s\n", count, SecondsSince(t0),
                dialog.TitleText().c_str());

    const auto t1 = std::chrono::steady_clock::now();
    // The window's notifications, in batches so the page keeps up.
    web::CWebPage notifier;
    // The notifier works on the game browser's own document.
    notifier.AttachDocument(dialog.Browser()->get_Document());
    const int batch = 1000;
    // Sends in batches of 1000 and then waits until the page's count equals sent. A failure stops
    // further batches.
    for (int sent = 0; sent < count && status == 0;) {
      const int end = std::min(count, sent + batch);
      for (int i = sent + 1; i <= end; ++i)
        if (!notifier.NotifyPage(i % 2 == 1 ? 2 : 3, "%d,%d", i, i)) status = Fail("NotifyPage refused");
      sent = end;
      if (!WaitFor([&] { return Evaluate(view, "String(window.notified)") == std::to_string(sent); }, 60000))
        status = Fail("the page got " + Evaluate(view, "String(window.notified)") + " of " + std::to_string(sent));
    }
    // Derived the same way from the last number: a count of 100000 is even, so the expected notice
    // is "3|100000,100000".
    const std::string expected =
        std::to_string(count % 2 == 1 ? 2 : 3) + "|" + std::to_string(count) + "," + std::to_string(count);
    const std::string last = Evaluate(view, "window.lastNotice");
    if (status == 0 && last != expected) status = Fail("the last notice is " + last + ", not " + expected);
    std::printf("%s ClientCallJs notifications in %.1f s; last: %s\n", Evaluate(view, "String(window.notified)").c_str(),
                SecondsSince(t1), last.c_str());
  }
  // The window is gone by now. Pumping for 500 ms lets the engine's pending messages run before
  // the handlers are reset and the folder is removed.
  platform::RunMainLoopFor(std::chrono::milliseconds(500));  // the engine's last messages
  platform::SetMessageBoxHandler(nullptr);
  platform::SetDefaultHandlerOpener(nullptr);
  fs::remove_all(folder);
  if (status == 0) std::printf("stress_bridge: OK\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Line-buffered, so each progress line shows as soon as it is printed, even when piped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!platform::EnsureToolkit()) return Fail("no display");
  // The count defaults to 100000. atoi gives 0 for text that is not a number.
  return Run(argc > 1 ? std::atoi(argv[1]) : 100000);
}
