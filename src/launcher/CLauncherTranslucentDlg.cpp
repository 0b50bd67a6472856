#include "launcher/CLauncherTranslucentDlg.h"

#include "launcher/CVorrelDlg.h"

CLauncherTranslucentDlg::CLauncherTranslucentDlg(std::unique_ptr<package::Image> background, platform::Window* parent)
    : CTranslucentDialog(kTemplateId, std::move(background), parent) {}

CLauncherTranslucentDlg::~CLauncherTranslucentDlg() = default;

std::unique_ptr<CStandardDialog> CLauncherTranslucentDlg::CreateCompanion() {
  auto dialog = std::make_unique<CVorrelDlg>(this);
  dialog->SetOwner(this);
  dialog_ = dialog.get();
  return dialog;
}

bool CLauncherTranslucentDlg::PreTranslateMessage(const platform::InputEvent& event) {
  if (IsDialogKeyLeftAlone(event)) return false;
  return CTranslucentDialog::PreTranslateMessage(event);
}
