#pragma once
// The launcher: the image-shaped background window of config/main1.png. Its companion,
// CVorrelDlg, carries the link buttons and the web areas.
#include <memory>
#include <optional>
#include <string>

#include "launcher/CTranslucentDialog.h"
#include "run/RunContext.h"

class CVorrelDlg;

class CLauncherTranslucentDlg : public CTranslucentDialog {
 public:
  static constexpr int kTemplateId = 130;

  CLauncherTranslucentDlg(const run::RunContext& run, std::unique_ptr<package::Image> background,
                          platform::Window* parent = nullptr);
  ~CLauncherTranslucentDlg() override;

  // Runs the launcher modally until it ends; the game address its page picked, or nothing
  // when it ended otherwise (closed, or the pair could not be made).
  std::optional<std::string> RunForGameUrl();

  CVorrelDlg* Dialog() const { return dialog_; }

 protected:
  std::unique_ptr<CStandardDialog> CreateCompanion() override;
  void PrepareParticipants() override {}
  bool PreTranslateMessage(const platform::InputEvent& event) override;

 private:
  const run::RunContext& run_;
  CVorrelDlg* dialog_ = nullptr;
};
