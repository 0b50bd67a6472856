/*
 * Builds the launcher dialog's controls from the configured link list: skinned image buttons and
 * hidden web areas. It then shapes the window to those controls. Until the first web area
 * completes its first real document, a rectangle in the configured colour stands in for the web
 * areas, both in the window shape and in the painted background; after that every area is shown
 * and the shape is recomputed. Navigations in the first web area are checked for the configured
 * marker, and an allowed game address is stored before the dialog ends with OK.
 */
#include "launcher/CVorrelDlg.h"

#include <cairo.h>

#include "controls/UrlTemplate.h"
#include "launcher/GameUrlMarker.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/WebView.h"
#include "web/AddressRules.h"

// True only for a key press with code 13 or 27; releases of those keys and all other events still
// go through the base pre-translation.
bool IsDialogKeyLeftAlone(const platform::InputEvent& event) {
  return event.kind == platform::InputEvent::Kind::KeyDown && (event.keyCode == 13 || event.keyCode == 27);
}

// run_ is a reference, so the run context must outlive the dialog.
CVorrelDlg::CVorrelDlg(const run::RunContext& run, platform::Window* owner)
    : CStandardDialog(kTemplateId, kColourKey, owner), run_(run) {}

// A second call, after the window was already destroyed, finds the control vectors empty.
CVorrelDlg::~CVorrelDlg() { DestroyWindow(); }

bool CVorrelDlg::OnInitDialog() {
  CStandardDialog::OnInitDialog();
  completedDocuments_ = 0;
  // Without an owner nothing is built, and the owner's title below is never touched.
  if (Owner() == nullptr) return false;
  const configuration::LauncherConfig& config = run_.config;
  placeholderColour_ = config.loginCenterColor;
  SetTitle(config.title);
  Owner()->SetTitle(config.title);
  const bool built = BuildLinks();
  // Runs even when BuildLinks stopped partway, so the shape matches whatever controls were made.
  UpdateShape();
  // The game window's page loads sooner when its view's engine is already running.
  if (built) platform::WebView::StartNextAhead();
  return built;
}

// Each link takes the number of its place in the list. With link types 1, 4, 2, the first link
// loads config/1_n.png and config/1_d.png, the second builds a web area, and the third loads
// config/3_n.png and config/3_d.png. A button's id is kButtonIdBase plus its type, so types 2 and
// 3 give 202 and 203, the only ids OnCommand acts on.
bool CVorrelDlg::BuildLinks() {
  const configuration::LauncherConfig& config = run_.config;
  const std::string encodedName = controls::PercentEncode(run_.exeBaseName);
  int nextWebAreaId = kFirstWebAreaId;
  // N follows the link list, not the controls built: a skipped type still uses its number.
  int number = 1;
  for (const configuration::LinkDef& link : config.links) {
    const std::string prefix = "config/" + std::to_string(number);
    ++number;
    if (link.type >= configuration::kButtonLink && link.type <= configuration::kButtonCloseLauncher) {
      package::Bitmap normal;
      // A missing image stops the build; controls made earlier stay in the vectors and are still
      // shaped and destroyed.
      if (!run_.LoadSkinBitmap(prefix + "_n.png", normal)) return false;
      auto button = std::make_unique<CxSkinButton>();
      button->SetTransparentColour(ColourKey());
      // The button's size comes from its normal image; the link's width and height are used only
      // by web areas.
      const platform::Rect rect{link.x, link.y, normal.Width(), normal.Height()};
      if (!button->Create("", CxSkinButton::WS_CHILD | CxSkinButton::WS_VISIBLE, rect, *this,
                          kButtonIdBase + link.type))
        return false;
      package::Bitmap down;
      if (!run_.LoadSkinBitmap(prefix + "_d.png", down)) return false;  // the button goes with it
      button->AssignImages(std::move(normal), std::move(down), {}, {}, {}, {}, 0, 0, 0);
      button->SetLinkUrl(controls::ExpandUrlTemplate(link.url, encodedName));
      button->SetLinkType(static_cast<std::uint8_t>(link.type));
      // buttons_ owns the button and is cleared in DestroyWindow, so this handler, which points at
      // the dialog, is dropped with the dialog's controls.
      button->SetCommandHandler([this](int id) { OnCommand(id); });
      buttons_.push_back(std::move(button));
    } else if (link.type == configuration::kButtonWebArea) {
      const platform::Rect rect{link.x, link.y, link.width, link.height};
      auto area = std::make_unique<CWebBrowserEx>();
      // Ids count up only for areas actually created, so the first web area always gets
      // kFirstWebAreaId, the only id the navigation and completion handlers accept.
      if (!area->Create(CWebBrowser::kStyleHidden, rect, *this, nextWebAreaId, this)) return false;
      ++nextWebAreaId;
      // True only when the user answers OK.
      area->SetDownloadQuestion([this](const std::string& text) {
        return platform::ShowMessageBox(text, run_.ConfirmationCaption(), platform::MB_CONFIRM, this) ==
               platform::IDOK;
      });
      area->Navigate("about:blank");
      area->AttachHostUI(false);
      const std::string url = controls::ExpandUrlTemplate(link.url, encodedName);
      // Only the first area decides the skip. If its own page is also about:blank, the first blank
      // completion is the real page and must count. With any other address the flag is set, the
      // blank completion is swallowed, and the next completion shows the areas.
      if (webAreas_.empty()) skipPreparatoryBlank_ = url != "about:blank";
      area->Navigate(url);
      webAreas_.push_back(std::move(area));
      // webAreaRects_ keeps every area for the shown shape, while webAreaRect_ ends up holding
      // only the last area's rectangle, the placeholder used before the areas are shown.
      webAreaRects_.push_back(rect);
      webAreaRect_ = rect;
    }
  }
  return true;
}

// The region lists the button shapes, then either every web area rectangle (once shown) or the one
// placeholder rectangle. A placeholder without positive width and height adds nothing.
controls::Region CVorrelDlg::ControlRegion() const {
  controls::Region region;
  for (const auto& button : buttons_) {
    const controls::Region shape = button->ShapeInParent();
    region.insert(region.end(), shape.begin(), shape.end());
  }
  if (webAreasShown_) {
    region.insert(region.end(), webAreaRects_.begin(), webAreaRects_.end());
  } else if (webAreaRect_.width > 0 && webAreaRect_.height > 0) {
    region.push_back(webAreaRect_);  // the placeholder
  }
  return region;
}

void CVorrelDlg::OnPaintBackground(cairo_t* cr) {
  if (webAreasShown_ || webAreaRect_.width <= 0 || webAreaRect_.height <= 0) return;
  const std::uint32_t colour = placeholderColour_;
  // The low byte is red, the next is green and the third is blue, so 0x0000FF fills pure red.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
  cairo_rectangle(cr, webAreaRect_.x, webAreaRect_.y, webAreaRect_.width, webAreaRect_.height);
  cairo_fill(cr);
}

// Suppose the completions are about:blank, then the page, then the page again. The first is
// skipped, the second sets the count to 1 and shows every area, and the third only raises the
// count.
void CVorrelDlg::DocumentComplete(int controlId, const std::string& url) {
  if (controlId != kFirstWebAreaId) return;
  if (skipPreparatoryBlank_ && url == "about:blank") {
    // The blank page every web area loads before its own is not the launcher page.
    skipPreparatoryBlank_ = false;
    return;
  }
  ++completedDocuments_;
  if (completedDocuments_ != 1) return;
  webAreasShown_ = true;
  for (const auto& area : webAreas_) area->Show();
  // Switches the shape from the placeholder to all area rectangles; Invalidate repaints without
  // the placeholder, which OnPaintBackground now skips.
  UpdateShape();
  Invalidate();
}

// Only the web area's own document hands the game address over, never a frame in it (an ad,
// another site), and only an address the game window may show.
void CVorrelDlg::TopLevelNavigationStarted(int controlId, const std::string& url) {
  if (controlId != kFirstWebAreaId) return;
  const std::optional<std::string> gameUrl = launcher::GameUrlFromNavigation(url, run_.config.gameheader);
  if (!gameUrl) return;
  // The address stored is the one AllowedAddress returns, not gameUrl itself.
  std::optional<std::string> address = web::AllowedAddress(*gameUrl, web::AddressUse::GameAddress);
  if (!address) {
    platform::LogDebug("launcher: game address refused (not http, https or pkg): " + *gameUrl);
    return;
  }
  gameUrl_ = std::move(address);
  // gameUrl_ is set before OnOK, so it can be read once the dialog has ended.
  OnOK();
}

void CVorrelDlg::OnCommand(int id) {
  if (id == IDC_MINIMISE) {
    Iconify();
    if (Owner() != nullptr) Owner()->Iconify();
  } else if (id == IDC_CLOSE) {
    // Ends the dialog only after an OK to the configured close message, and leaves gameUrl_ as it
    // was.
    if (platform::ShowMessageBox(run_.config.closeMsg, run_.ConfirmationCaption(), platform::MB_CONFIRM, this) ==
        platform::IDOK)
      OnOK();
  }
}

void CVorrelDlg::DestroyWindow() {
  // Each web area is destroyed while the dialog window still exists; the base window goes last.
  for (const auto& area : webAreas_) area->Destroy();
  webAreas_.clear();
  webAreaRects_.clear();
  buttons_.clear();
  CStandardDialog::DestroyWindow();
}

bool CVorrelDlg::PreTranslateMessage(const platform::InputEvent& event) {
  if (IsDialogKeyLeftAlone(event)) return false;
  return CStandardDialog::PreTranslateMessage(event);
}
