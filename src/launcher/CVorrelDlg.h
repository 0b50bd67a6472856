#pragma once
// The launcher's companion: one image button per link of types 1 to 3 (link, minimise,
// close), one web area per link of type 4, and the watch on the first web area's
// navigations that picks the game address.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/CxSkinButton.h"
#include "launcher/CStandardDialog.h"
#include "run/RunContext.h"
#include "web/CWebBrowserEx.h"
#include "web/WebBrowserEvents.h"

class CVorrelDlg : public CStandardDialog, public web::WebBrowserEvents {
 public:
  static constexpr int kTemplateId = 102;
  static constexpr std::uint32_t kColourKey = 0x00FF00;  // RGB(0, 255, 0)
  static constexpr int kFirstWebAreaId = 150;
  static constexpr int kButtonIdBase = 200;
  static constexpr int IDC_MINIMISE = 202;
  static constexpr int IDC_CLOSE = 203;

  // Built from the run's configuration; lies over owner.
  CVorrelDlg(const run::RunContext& run, platform::Window* owner);
  ~CVorrelDlg() override;

  void OnCommand(int id);
  void DestroyWindow() override;

  void TopLevelNavigationStarted(int controlId, const std::string& url) override;
  void DocumentComplete(int controlId, const std::string& url) override;

  const std::vector<std::unique_ptr<CxSkinButton>>& Buttons() const { return buttons_; }
  const std::vector<std::unique_ptr<CWebBrowserEx>>& WebAreas() const { return webAreas_; }
  bool WebAreasShown() const { return webAreasShown_; }
  int CompletedDocuments() const { return completedDocuments_; }
  const platform::Rect& WebAreaRect() const { return webAreaRect_; }
  // The game address the launcher page picked; nothing while it has picked none.
  const std::optional<std::string>& GameUrl() const { return gameUrl_; }

 protected:
  bool OnInitDialog() override;
  controls::Region ControlRegion() const override;
  void OnPaintBackground(cairo_t* cr) override;
  bool PreTranslateMessage(const platform::InputEvent& event) override;

 private:
  // Builds the controls of the links in order; false at the first link that cannot be made.
  bool BuildLinks();

  const run::RunContext& run_;
  std::optional<std::string> gameUrl_;
  std::vector<std::unique_ptr<CxSkinButton>> buttons_;
  std::vector<std::unique_ptr<CWebBrowserEx>> webAreas_;
  std::vector<platform::Rect> webAreaRects_;
  int completedDocuments_ = 0;
  std::uint32_t placeholderColour_ = 0xFFFFFF;
  platform::Rect webAreaRect_;
  bool webAreasShown_ = false;
  bool skipPreparatoryBlank_ = false;
};

// Enter and Escape are not pre-translated: they reach the focused control (a page's form)
// and never end the launcher.
bool IsDialogKeyLeftAlone(const platform::InputEvent& event);
