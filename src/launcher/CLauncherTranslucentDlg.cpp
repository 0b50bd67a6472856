/*
 * Runs the launcher's background window modally with a CVorrelDlg companion and hands back the
 * game address that companion holds afterwards.
 */
#include "launcher/CLauncherTranslucentDlg.h"

#include "launcher/CVorrelDlg.h"

CLauncherTranslucentDlg::CLauncherTranslucentDlg(const run::RunContext& run, std::unique_ptr<package::Image> background,
                                                 platform::Window* parent)
    : CTranslucentDialog(kTemplateId, std::move(background), parent), run_(run) {}

CLauncherTranslucentDlg::~CLauncherTranslucentDlg() = default;

std::optional<std::string> CLauncherTranslucentDlg::RunForGameUrl() {
  DoModal();
  // dialog_ stays null unless CreatePair reached CreateCompanion.
  if (dialog_ == nullptr) return std::nullopt;
  return dialog_->GameUrl();
}

std::unique_ptr<CStandardDialog> CLauncherTranslucentDlg::CreateCompanion() {
  auto dialog = std::make_unique<CVorrelDlg>(run_, this);
  dialog->SetOwner(this);
  // The base class owns the companion through the returned pointer; dialog_ is only a borrowed
  // view of it.
  dialog_ = dialog.get();
  return dialog;
}

bool CLauncherTranslucentDlg::PreTranslateMessage(const platform::InputEvent& event) {
  // Events that IsDialogKeyLeftAlone picks bypass the base class's filtering and pass on
  // untouched.
  if (IsDialogKeyLeftAlone(event)) return false;
  return CTranslucentDialog::PreTranslateMessage(event);
}
