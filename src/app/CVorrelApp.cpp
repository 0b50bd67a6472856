#include "app/CVorrelApp.h"

#include "app/DesktopEntry.h"
#include "game/CGameDialog.h"
#include "launcher/CLauncherTranslucentDlg.h"
#include "platform/ProcessPaths.h"

CVorrelApp theApp;

CVorrelApp::CVorrelApp() = default;
CVorrelApp::~CVorrelApp() = default;

// The whole run: resources, desktop entry, launcher, game window. Every return is "false"
// because nothing runs after this; a step that fails has already told the user, or fails
// silently where the user need not know.
bool CVorrelApp::InitInstance() {
  if (m_strExePath.empty()) m_strExePath = platform::ExecutablePath();

  // The package appended to the executable, and the configuration in it.
  if (!m_config.archive.OpenFile(m_strExePath)) return false;
  if (!m_config.LoadFromPackage("config/cg.txt")) return false;
  if (!m_config.ReadConfig()) return false;  // no link configured: nothing to show, no message

  if (!m_config.LoadPackageImage("config/main1.png", m_pLauncherBackground)) return false;

  m_strExeBaseName = app::ExecutableBaseName(m_strExePath);
  EnsureDesktopEntry();

  // A firstUrl of three bytes or more means that no window is shown at all.
  if (m_config.firstUrl.size() >= 3) return false;

  // Step 12: the launcher, which writes m_strGameUrl when its page picks a game.
  m_pLauncherDlg = new CLauncherTranslucentDlg(std::move(m_pLauncherBackground));
  m_pLauncherDlg->DoModal();

  // Step 13: the game window, only when a game was picked.
  if (m_strGameUrl.empty()) return false;
  m_pGameDlg = new CGameDialog();
  m_pGameDlg->SetGameUrl(m_strGameUrl);
  m_pGameDlg->DoModal();

  return false;
}

int CVorrelApp::ExitInstance() { return 0; }

void CVorrelApp::EnsureDesktopEntry() const {
  app::EnsureDesktopEntry(m_strExePath, m_strExeBaseName, platform::DesktopDirectory());
}
