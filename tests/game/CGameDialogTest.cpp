// The game window built from the demo skin in a real window under the test's X server, with
// the demo game page in a real web view. Needs a display; there is no window manager here,
// so positions are the ones the window asks for.
#include "game/CGameDialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "configuration/LauncherConfig.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/WebView.h"
#include "run/RunContext.h"
#include "web/WebProfile.h"

namespace fs = std::filesystem;

namespace {

// The engine's profile goes to a folder of this test run, decided before GLib first reads
// the user's folders.
const fs::path kRunFolder = [] {
  char pattern[] = "/tmp/vorrel-game-test-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  return folder;
}();

std::vector<std::uint8_t> g_package;
// The demo configuration, read from g_package, and the run the windows are built from.
configuration::LauncherConfig g_config;
const run::RunContext g_run{g_config, "/opt/games/my game", "my game"};

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
  const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  while (!condition()) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  return true;
}

void Pump(int ms) {
  WaitFor([] { return false; }, ms);
}

// Reaches the steps a run takes in order.
class TestGameDialog : public CGameDialog {
 public:
  using CGameDialog::CGameDialog;
  using CGameDialog::OnInitDialog;
  using CGameDialog::PreTranslateMessage;
};

platform::InputEvent Key(unsigned code, bool alt = false) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::KeyDown;
  event.keyCode = code;
  event.altHeld = alt;
  return event;
}

platform::InputEvent Button(platform::InputEvent::Kind kind, int button, int screenX, int screenY) {
  platform::InputEvent event;
  event.kind = kind;
  event.button = button;
  event.screenX = screenX;
  event.screenY = screenY;
  return event;
}

// Runs a script in the game page and hands back its result as text.
std::string Evaluate(CGameDialog& dialog, const std::string& script) {
  std::string result;
  bool done = false;
  dialog.Browser()->View()->Evaluate(script, [&](bool ok, const platform::ScriptValue& value) {
    result = ok ? value.text : "<error>";
    done = true;
  });
  EXPECT_TRUE(WaitFor([&] { return done; }));
  return result;
}

class GameDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    // The demo skin, zipped by the standard tool, as the package.
    const fs::path archive = kRunFolder / "demo.zip";
    const std::string command =
        "cd '" VORREL_SOURCE_DIR "/skins/demo' && zip -q -r -X '" + archive.string() + "' config web";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(archive, std::ios::binary);
    g_package.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(g_config.archive.OpenMemory(g_package));
    ASSERT_TRUE(g_config.LoadFromPackage("config/cg.txt"));
    ASSERT_TRUE(g_config.ReadConfig());
    // As the application does before its first window.
    web::EnsureWebProfile(g_run.exeBaseName, g_config.archive);
  }

  static void TearDownTestSuite() { fs::remove_all(kRunFolder); }

  void SetUp() override {
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
      asked_.push_back(request);
      return answer_;
    });
    platform::SetDefaultHandlerOpener([this](const std::string& uri) {
      opened_.push_back(uri);
      return true;
    });
    dialog_ = std::make_unique<TestGameDialog>(g_run);
    dialog_->SetGameUrl("pkg:///web/game.html?server=7");
  }

  void TearDown() override {
    dialog_.reset();
    platform::SetMessageBoxHandler(nullptr);
    platform::SetDefaultHandlerOpener(nullptr);
  }

  // Builds and shows the window, and waits for the game page to be ready.
  void Open() {
    ASSERT_TRUE(dialog_->OnInitDialog());
    dialog_->Show();
    ASSERT_TRUE(WaitFor([&] { return dialog_->IsVisible() && dialog_->Frame().width > 0; }));
    ASSERT_TRUE(WaitFor([&] {
      return Evaluate(*dialog_, "location.protocol + document.readyState + typeof window.ClientCallJs") ==
             "pkg:completefunction";
    }));
  }

  static web::ArgumentRecord Call(std::vector<web::Variant> firstFirst) {
    return web::ArgumentRecord(firstFirst.rbegin(), firstFirst.rend());
  }

  std::unique_ptr<TestGameDialog> dialog_;
  std::vector<platform::MessageBoxRequest> asked_;
  std::vector<std::string> opened_;
  int answer_ = platform::IDCANCEL;
};

}  // namespace

TEST_F(GameDialogTest, OpensMaximisedOnTheWorkAreaWithItsButtonsInPlace) {
  Open();
  const platform::Rect work = platform::WorkArea();
  EXPECT_TRUE(dialog_->IsInitialised());
  EXPECT_TRUE(dialog_->IsMaximised());
  EXPECT_EQ(dialog_->Frame(), work);
  EXPECT_EQ(dialog_->TitleText(), g_config.title);

  // Nine configured buttons, each with its id and its place from the right edge.
  ASSERT_EQ(dialog_->Buttons().size(), 9u);
  const CxSkinButton* close = dialog_->FirstButtonOfType(5);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetDlgCtrlID(), 185);
  EXPECT_EQ(close->Geometry(), (platform::Rect{work.width - 30, 3, 28, 22}));
  EXPECT_EQ(close->TipText(), "退出游戏");
  // Maximised: the restore button shows, the maximise button at the same place does not.
  EXPECT_TRUE(dialog_->FirstButtonOfType(10)->IsVisible());
  EXPECT_FALSE(dialog_->FirstButtonOfType(6)->IsVisible());
  // The link buttons carry their expanded addresses (';' made '&').
  EXPECT_EQ(dialog_->FirstButtonOfType(12)->LinkUrl(), "https://pay.vorrel.example/checkout?client=my%20game");
  EXPECT_EQ(dialog_->Buttons()[8]->LinkUrl(), "https://forum.vorrel.example/?client=my%20game&tab=new");
  EXPECT_EQ(dialog_->Buttons()[8]->GetWindowText(), "论坛");

  // The demo binds F9 to hide-to-tray and F11 to full screen.
  EXPECT_EQ(dialog_->FunctionKeys()[8], game::GameAction::HideToTray);
  EXPECT_EQ(dialog_->FunctionKeys()[10], game::GameAction::ToggleFullScreen);

  // The page fills the window below the title strip.
  EXPECT_EQ(Evaluate(*dialog_, "String(window.innerWidth) + 'x' + window.innerHeight"),
            std::to_string(work.width) + "x" + std::to_string(work.height - 27));
}

TEST_F(GameDialogTest, RestoreMaximiseAndFullScreen) {
  Open();
  const platform::Rect work = platform::WorkArea();
  dialog_->Restore();
  const game::Bounds workBounds{work.x, work.y, work.x + work.width, work.y + work.height};
  const platform::Rect restored = game::FirstRestoreRect(workBounds, 1000, 640);
  EXPECT_FALSE(dialog_->IsMaximised());
  ASSERT_TRUE(WaitFor([&] { return dialog_->Frame() == restored; })) << dialog_->Frame().width;
  EXPECT_TRUE(dialog_->FirstButtonOfType(6)->IsVisible());
  EXPECT_FALSE(dialog_->FirstButtonOfType(10)->IsVisible());
  // Not maximised, the buttons keep clear of the right border.
  EXPECT_EQ(dialog_->FirstButtonOfType(5)->Geometry().x, 1000 - 30 - 3);
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*dialog_, "String(window.innerWidth)") == "994"; }));

  // Moved, then maximised and restored again: back where it was.
  dialog_->Move(restored.x + 40, restored.y + 20);
  Pump(200);
  dialog_->Maximize();
  ASSERT_TRUE(WaitFor([&] { return dialog_->Frame() == work; }));
  dialog_->Restore();
  ASSERT_TRUE(WaitFor([&] {
    return dialog_->Frame() == platform::Rect{restored.x + 40, restored.y + 20, 1000, 640};
  }));

  // Full screen from the normal state hides the skin and returns to the normal state.
  dialog_->ToggleFullScreen();
  EXPECT_TRUE(dialog_->IsFullScreen());
  for (const auto& button : dialog_->Buttons()) EXPECT_FALSE(button->IsVisible());
  dialog_->ToggleFullScreen();
  EXPECT_FALSE(dialog_->IsFullScreen());
  EXPECT_FALSE(dialog_->IsMaximised());
  EXPECT_TRUE(dialog_->FirstButtonOfType(6)->IsVisible());
  EXPECT_FALSE(dialog_->FirstButtonOfType(10)->IsVisible());
}

TEST_F(GameDialogTest, PageCommands) {
  Open();
  const std::string title = g_config.title;
  dialog_->HandlePageCommand(Call({web::Variant::String("6"), web::Variant::String("abc"), web::Variant::I4(0)}));
  EXPECT_EQ(dialog_->TitleText(), title + "-abc");
  dialog_->HandlePageCommand(Call({web::Variant::String("6"), web::Variant::String("abc")}));
  EXPECT_EQ(dialog_->TitleText(), title + "-6");

  CxSkinButton* pay = dialog_->FirstButtonOfType(12);
  dialog_->HandlePageCommand(
      Call({web::Variant::String("4"), web::Variant::String("https://pay.example/p?a=1;b=2"), web::Variant::String("")}));
  EXPECT_EQ(pay->LinkUrl(), "https://pay.example/p?a=1&b=2");
  // Not a web address: the page cannot make the desktop open a file or a program.
  for (const char* unsafe : {"file:///etc/passwd", "/usr/bin/xterm", "pay?a=1"}) {
    dialog_->HandlePageCommand(Call({web::Variant::String("4"), web::Variant::String(unsafe), web::Variant{}}));
    EXPECT_EQ(pay->LinkUrl(), "https://pay.example/p?a=1&b=2") << unsafe;
  }

  // The demo page's own buttons go through window.external.
  Evaluate(*dialog_, "document.getElementById('title-text').value = '第二关'; document.getElementById('set-title').click(); ''");
  ASSERT_TRUE(WaitFor([&] { return dialog_->TitleText() == title + "-第二关"; }));
  Evaluate(*dialog_, "document.getElementById('pay').click(); ''");
  ASSERT_TRUE(WaitFor([&] { return pay->LinkUrl() == "https://pay.vorrel.example/checkout?server=7&coins=100"; }));

  // The number 1 from script is an I4 and does nothing; the string 1 ends the window.
  Evaluate(*dialog_, "window.external.JsCallClient(1); ''");
  Pump(300);
  Evaluate(*dialog_, "document.getElementById('quit').click(); ''");
  EXPECT_EQ(dialog_->RunModal(), platform::IDOK);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(GameDialogTest, PreFilterKeysAndRightClicks) {
  Open();
  // Enter and Escape pass to the page and close nothing.
  EXPECT_FALSE(dialog_->PreTranslateMessage(Key(13)));
  EXPECT_FALSE(dialog_->PreTranslateMessage(Key(27)));
  // An unbound function key is consumed all the same; Alt+F4 and F10 pass on.
  EXPECT_TRUE(dialog_->PreTranslateMessage(Key(0x74)));
  EXPECT_FALSE(dialog_->PreTranslateMessage(Key(0x73, true)));
  EXPECT_FALSE(dialog_->PreTranslateMessage(Key(0x79)));
  // F11 toggles full screen.
  EXPECT_TRUE(dialog_->PreTranslateMessage(Key(0x7A)));
  EXPECT_TRUE(dialog_->IsFullScreen());
  EXPECT_TRUE(dialog_->PreTranslateMessage(Key(0x7A)));
  EXPECT_FALSE(dialog_->IsFullScreen());
  EXPECT_TRUE(dialog_->IsMaximised());

  // Right presses and releases reach the page's ClientCallJs with the screen point, and are
  // consumed; above the screen (negative y) they are consumed without a call.
  Evaluate(*dialog_, "window.seen = []; window.ClientCallJs = (...a) => seen.push(a.join('|')); ''");
  using Kind = platform::InputEvent::Kind;
  EXPECT_TRUE(dialog_->PreTranslateMessage(Button(Kind::ButtonPress, 3, -20, 300)));
  EXPECT_TRUE(dialog_->PreTranslateMessage(Button(Kind::ButtonPress, 3, 20, -5)));
  EXPECT_TRUE(dialog_->PreTranslateMessage(Button(Kind::ButtonRelease, 3, 640, 380)));
  EXPECT_FALSE(dialog_->PreTranslateMessage(Button(Kind::ButtonPress, 1, 640, 380)));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*dialog_, "seen.join(';')") == "2|-20,300;3|640,380"; }));

  // The second click of a double click on the title strip is taken whole and toggles; on the
  // page it goes on to the page.
  const platform::Point origin = dialog_->ScreenOrigin();
  const auto secondClick = [&](int y) {
    platform::InputEvent press = Button(Kind::ButtonPress, 1, origin.x + 300, origin.y + y);
    press.beginsMultiClick = true;
    platform::InputEvent multi = Button(Kind::MultiClick, 1, origin.x + 300, origin.y + y);
    multi.clickCount = 2;
    const platform::InputEvent release = Button(Kind::ButtonRelease, 1, origin.x + 300, origin.y + y);
    return std::vector<bool>{dialog_->PreTranslateMessage(press), dialog_->PreTranslateMessage(multi),
                             dialog_->PreTranslateMessage(release)};
  };
  EXPECT_EQ(secondClick(100), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(dialog_->IsMaximised());
  EXPECT_EQ(secondClick(10), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(dialog_->IsMaximised());
}

TEST_F(GameDialogTest, ConfirmationsAskWithTheConfiguredTexts) {
  Open();
  const configuration::LauncherConfig& config = g_config;
  answer_ = platform::IDCANCEL;
  dialog_->OnCommand(185);  // the close button
  dialog_->OnCommand(2);    // the tray menu's item and the window manager's close
  dialog_->OnCommand(2036);
  ASSERT_EQ(asked_.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(asked_[i].text, config.closeMsg);
    EXPECT_EQ(asked_[i].caption, config.initname);
    EXPECT_EQ(asked_[i].type, 0x3101u);
    EXPECT_EQ(asked_[i].owner, dialog_.get());
  }
  EXPECT_EQ(asked_[2].caption, config.clearFlashTitle);
  EXPECT_EQ(asked_[2].text, config.clearFlashMsg);
  EXPECT_FALSE(dialog_->IsModalRunning());

  // The type-4 menu entry and link buttons do nothing in the window.
  dialog_->OnCommand(2038);
  dialog_->OnCommand(181);
  EXPECT_EQ(asked_.size(), 3u);

  answer_ = platform::IDOK;
  dialog_->OnCommand(185);
  EXPECT_EQ(dialog_->RunModal(), platform::IDOK);
}

TEST_F(GameDialogTest, HidingToATrayThatIsNotThereMinimisesInstead) {
  Open();
  dialog_->HideToTray();
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_TRUE(dialog_->IsHiddenToTray());
  // No notification area on this display: the window comes back minimised.
  ASSERT_TRUE(WaitFor([&] { return dialog_->IsVisible(); }, 5000));
  EXPECT_FALSE(dialog_->IsHiddenToTray());
}
