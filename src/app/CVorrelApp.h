#pragma once
// The application object. Start reading at InitInstance (CVorrelApp.cpp): it tells the road
// of a whole run, from the package to the last window.
#include <memory>
#include <string>

#include "configuration/LauncherConfig.h"
#include "package/Image.h"

class CLauncherTranslucentDlg;
class CGameDialog;

class CVorrelApp {
 public:
  CVorrelApp();
  ~CVorrelApp();

  // Runs the whole program; always returns false (there is no message loop after it).
  bool InitInstance();
  // The process exit status: 1 when start-up ended with one of its failure messages, else 0.
  int ExitInstance();

  configuration::LauncherConfig m_config;
  // Decoded config/main1.png; handed to the launcher window, which owns it from then on.
  std::unique_ptr<package::Image> m_pLauncherBackground;
  std::string m_strExeBaseName;
  std::string m_strExePath;
  std::string m_strGameUrl;  // the game address the launcher's page picked
  // The two windows, each alive for its own part of the run only.
  std::unique_ptr<CLauncherTranslucentDlg> m_pLauncherDlg;
  std::unique_ptr<CGameDialog> m_pGameDlg;

 private:
  void EnsureDesktopEntry() const;
  template <typename Failure>
  bool EndRun(Failure failure);

  bool m_bStartupFailed = false;
};

extern CVorrelApp theApp;
