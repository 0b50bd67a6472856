#include "app/CVorrelApp.h"

#include "app/DesktopEntry.h"
#include "app/StartupMessages.h"
#include "game/CGameDialog.h"
#include "launcher/CLauncherTranslucentDlg.h"
#include "platform/MessageBox.h"
#include "platform/ProcessPaths.h"

CVorrelApp theApp;

namespace {

// Tells the user what start-up says about the failure, if anything; the run ends either way.
template <typename Failure>
bool EndRun(Failure failure) {
  if (const auto message = app::StartupMessageFor(failure))
    platform::ShowMessageBox(std::string(message->text), std::string(message->caption), platform::MB_OK);
  return false;
}

}  // namespace

CVorrelApp::CVorrelApp() = default;
CVorrelApp::~CVorrelApp() = default;

// The whole run: resources, desktop entry, launcher, game window. Every return is "false"
// because nothing runs after this; a step that fails has told the user (EndRun below, or the
// window itself), or fails silently where the user need not know.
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
