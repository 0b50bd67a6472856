#include "app/CVorrelApp.h"

#include <optional>

#include "app/DesktopEntry.h"
#include "app/StartupMessages.h"
#include "game/CGameDialog.h"
#include "launcher/CLauncherTranslucentDlg.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/ProcessPaths.h"
#include "platform/WebView.h"
#include "run/RunContext.h"
#include "web/WebProfile.h"

CVorrelApp theApp;

// Tells the user what start-up says about the failure, if anything; the run ends either way.
// A run that ended with one of these messages exits with a failure status.
template <typename Failure>
bool CVorrelApp::EndRun(Failure failure) {
  if (const auto message = app::StartupMessageFor(failure)) {
    m_bStartupFailed = true;
    platform::ShowMessageBox(std::string(message->text), std::string(message->caption), platform::MB_OK);
  }
  return false;
}

CVorrelApp::CVorrelApp() = default;
CVorrelApp::~CVorrelApp() = default;

// The whole run: resources, desktop entry, launcher, game window. Every return is "false"
// because nothing runs after this; a step that fails has told the user (EndRun above, or the
// window itself), or fails silently where the user need not know (and the log says why).
bool CVorrelApp::InitInstance() {
  if (m_strExePath.empty()) m_strExePath = platform::ExecutablePath();

  // The package appended to the executable, and the configuration in it.
  if (const package::Result opened = m_config.archive.OpenFile(m_strExePath); !opened) return EndRun(opened.failure);
  if (const configuration::Result loaded = m_config.LoadFromPackage("config/cg.txt"); !loaded)
    return EndRun(loaded.failure);
  // No link configured: nothing to show, and no message.
  if (const configuration::Result read = m_config.ReadConfig(); !read) return EndRun(read.failure);

  if (const package::Result decoded = m_config.LoadPackageImage("config/main1.png", m_pLauncherBackground); !decoded)
    return EndRun(decoded.failure);

  m_strExeBaseName = app::ExecutableBaseName(m_strExePath);
  EnsureDesktopEntry();

  // A firstUrl of three bytes or more means that no window is shown at all.
  if (m_config.firstUrl.size() >= 3) return false;

  // What both windows are built from; it outlives them both.
  const run::RunContext run{m_config, m_strExePath, m_strExeBaseName,
                            [this](package::Failure failure) { EndRun(failure); }};
  // The engine keeps this executable's logins, and its pages come from the package.
  web::EnsureWebProfile(m_strExeBaseName, m_config.archive);
  // The launcher's page comes sooner when its view's web process starts now, while the
  // launcher's windows are built (0.06 s of the start in bench/compare).
  platform::WebView::StartNextAhead();

  // The launcher, until its page picks a game or the user closes it. Its windows end with
  // its run, before the game window's are made.
  m_pLauncherDlg = std::make_unique<CLauncherTranslucentDlg>(run, std::move(m_pLauncherBackground));
  if (const std::optional<std::string> picked = m_pLauncherDlg->RunForGameUrl()) {
    m_strGameUrl = *picked;
    platform::LogDebug("the launcher hands over to the game window: " + m_strGameUrl);
  }
  m_pLauncherDlg.reset();

  // The game window, only when a game was picked, until the user or the page ends it.
  if (m_strGameUrl.empty()) return false;
  m_pGameDlg = std::make_unique<CGameDialog>(run);
  m_pGameDlg->SetGameUrl(m_strGameUrl);
  m_pGameDlg->DoModal();
  m_pGameDlg.reset();

  return false;
}

int CVorrelApp::ExitInstance() { return m_bStartupFailed ? 1 : 0; }

void CVorrelApp::EnsureDesktopEntry() const {
  app::EnsureDesktopEntry(m_strExePath, m_strExeBaseName, platform::DesktopDirectory());
}
