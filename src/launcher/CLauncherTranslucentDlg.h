#pragma once
// The launcher: the image-shaped background window of config/main1.png. Its companion,
// CVorrelDlg, carries the link buttons and the web areas.
#include <memory>

#include "launcher/CTranslucentDialog.h"

class CVorrelDlg;

class CLauncherTranslucentDlg : public CTranslucentDialog {
 public:
  static constexpr int kTemplateId = 130;

  explicit CLauncherTranslucentDlg(std::unique_ptr<package::Image> background, platform::Window* parent = nullptr);
  ~CLauncherTranslucentDlg() override;

  CVorrelDlg* Dialog() const { return dialog_; }

 protected:
  std::unique_ptr<CStandardDialog> CreateCompanion() override;
  void PrepareParticipants() override {}
  bool PreTranslateMessage(const platform::InputEvent& event) override;

 private:
  CVorrelDlg* dialog_ = nullptr;
};
