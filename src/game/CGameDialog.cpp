#include "game/CGameDialog.h"

#include <cairo.h>

#include <utility>

#include "controls/UrlTemplate.h"
#include "game/GameButtonMeaning.h"
#include "game/PageCommand.h"
#include "package/PackageImages.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "web/AddressRules.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramStart.h"
#include "platform/Screen.h"
#include "platform/TitleText.h"
#include "platform/TrayIcon.h"
#include "web/WebProfile.h"

using configuration::EdgeSlot;
using game::GameAction;

namespace {

platform::Window::Options GameWindowOptions() {
  platform::Window::Options options;
  options.decorated = false;
  options.resizable = true;
  options.taskbar = true;
  // Buttons sit at the right edge: they must not keep the window from shrinking.
  options.shrinkPastChildren = true;
  return options;
}

game::Bounds BoundsOf(const platform::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// The background the window shows where nothing of the skin lies (the dialog colour).
constexpr std::uint32_t kDialogFace = 0xF0F0F0;

// The notification-area tip holds at most 127 characters.
std::string CutToCharacters(const std::string& utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < utf8.size(); ++seen) {
    if (seen == count) return utf8.substr(0, i);
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return utf8;
}

}  // namespace

CGameDialog::CGameDialog(const run::RunContext& run)
    : platform::Window(GameWindowOptions()),
      m_run(run),
      m_callback(std::make_unique<game::GameDialogCallback>(
          [this](const web::ArgumentRecord& arguments) { HandlePageCommand(arguments); })) {}

CGameDialog::~CGameDialog() { OnDestroy(); }

int CGameDialog::DoModal() {
  OnInitDialog();
  Show();
  const int result = RunModal();
  Hide();
  OnDestroy();
  return result;
}

bool CGameDialog::OnInitDialog() {
  const configuration::LauncherConfig& config = m_run.config;

  // Onto the work area; the minimum size never exceeds it.
  const platform::Rect workArea = platform::WorkArea();
  MoveResize(workArea);
  const game::TrackSize minimum =
      game::MinimumTrackSize(BoundsOf(workArea), config.minGameWidth, config.minGameHeight);
  m_minTrackWidth = minimum.width;
  m_minTrackHeight = minimum.height;
  SetMinimumSize(m_minTrackWidth, m_minTrackHeight);

  SetTitle(config.title);

  // The frame pieces, cut once from the sheet.
  package::Bitmap sheet;
  if (!m_run.LoadSkinBitmap("config/style.png", sheet)) return false;
  for (int slot = 0; slot < 8; ++slot) {
    const configuration::SpriteDef* sprite = config.Sprite(config.edgeImages[slot]);
    if (sprite == nullptr) continue;  // names no sprite: the slot stays without a piece
    m_frame.edgeWidth[slot] = sprite->width;
    m_frame.edgeHeight[slot] = sprite->height;
    const package::Bitmap piece = package::CropSprite(sheet, sprite->x, sprite->y, sprite->width, sprite->height);
    if (!piece.IsNull()) m_edgeBitmap[slot].reset(piece.CreateSurface());
  }

  // The browser, inside the frame of a window of the work area's size.
  const int w3 = m_frame.edgeWidth[configuration::EdgeLeft];
  const int w4 = m_frame.edgeWidth[configuration::EdgeRight];
  const int h1 = m_frame.edgeHeight[configuration::EdgeTop];
  const int h6 = m_frame.edgeHeight[configuration::EdgeBottom];
  m_browser = std::make_unique<CWebBrowserEx>();
  const platform::Rect browserRect{w3, h1, workArea.width - w4 - w3, workArea.height - h6 - h1};
  if (!m_browser->Create(CWebBrowser::kStyleVisible, browserRect, *this, game::kBrowserId, nullptr)) {
    m_browser.reset();
    return false;
  }

  // A blank page first, then the host settings and the page's window.external, then the game
  // page, without the engine's own dialogs; the page caller reaches whatever the view shows.
  if (platform::WebView* view = m_browser->View()) m_pageFullScreenCookie = view->Advise(&m_pageFullScreenObserver);
  m_browser->SetGameView(true);
  m_browser->SetDownloadQuestion([this](const std::string& text) {
    return platform::ShowMessageBox(text, m_run.ConfirmationCaption(), platform::MB_CONFIRM, this) == platform::IDOK;
  });
  m_browser->Navigate("about:blank");
  m_browser->AttachHostUI(false);
  m_browser->m_webUI.SetBridgeSites(m_run.config.bridgeSites);
  m_browser->m_webUI.SetExternal(m_callback.get());
  m_browser->Navigate(m_gameUrl);
  m_browser->put_Silent(true);
  m_page.AttachDocument(m_browser->get_Document());

  if (!CreateTitleButtons(sheet, workArea)) return false;

  // The logo; it also serves as the window's and the tray's icon.
  package::Bitmap logo;
  if (!m_run.LoadSkinBitmap("config/logo.png", logo)) return false;
  m_logo.reset(logo.CreateSurface());
  m_logoRect = {config.logx, config.logy, logo.Width(), logo.Height()};
  m_logoVisible = true;
  SetIcon(m_logo.get());

  // The title text drawn on the strip.
  m_titleLeft = config.titlex;
  m_titleTop = config.titley;
  m_titleText = config.title;
  m_titleColor = config.titleColor;
  SetAccessibleName(m_titleText);

  BindFunctionKeys();

  // Ready: it opens maximised onto the work area.
  m_initialised = true;
  Maximize();
  LayoutChildren();
  return true;
}

bool CGameDialog::CreateTitleButtons(const package::Bitmap& sheet, const platform::Rect& workArea) {
  const configuration::LauncherConfig& config = m_run.config;
  const std::string encodedName = controls::PercentEncode(m_run.exeBaseName);
  for (std::size_t i = 0; i < config.gameButtons.size(); ++i) {
    const configuration::GameButtonDef& d = config.gameButtons[i];
    const configuration::SpriteDef* s = config.Sprite(d.image);
    if (s == nullptr) continue;
    auto button = std::make_unique<CxSkinButton>();
    const platform::Rect rect{workArea.x + workArea.width + d.x, workArea.y + d.y, s->width, s->height};
    if (!button->Create(d.title, CxSkinButton::WS_CHILD | CxSkinButton::WS_VISIBLE, rect, *this,
                        game::kButtonIdBase + d.type))
      return false;
    // A column of three frames, interval pixels apart: normal, pressed, hovered.
    const int step = s->height + s->interval;
    button->AssignImages(package::CropSprite(sheet, s->x, s->y, s->width, s->height),
                         package::CropSprite(sheet, s->x, s->y + step, s->width, s->height),
                         package::CropSprite(sheet, s->x, s->y + 2 * step, s->width, s->height), {}, {}, {}, 0, 0, 0);
    button->SetLinkType(static_cast<std::uint8_t>(d.type));
    if (d.type == configuration::kButtonLink || d.type == configuration::kButtonPageLink)
      button->SetLinkUrl(controls::ExpandUrlTemplate(d.url, encodedName));
    if (!d.tips.empty()) button->SetTipText(d.tips);
    button->SetAccessibleFallback(game::GameButtonMeaning(d.type));
    button->SetLabelColor(d.color);
    button->SetOwnerTag(static_cast<int>(i));
    button->SetCommandHandler([this](int id) { OnCommand(id); });
    m_buttons.push_back(std::move(button));
  }
  return true;
}

void CGameDialog::BindFunctionKeys() {
  m_fkeyHandler = game::BindFunctionKeys(m_run.config.gameButtons, m_run.config.menus);
}

// ---- Painting and layout ---------------------------------------------------------------------

void CGameDialog::OnPaint(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, (kDialogFace & 0xFF) / 255.0, ((kDialogFace >> 8) & 0xFF) / 255.0,
                       ((kDialogFace >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_restore(cr);
  if (m_fullScreen) return;

  std::array<bool, 8> hasImage{};
  for (int slot = 0; slot < 8; ++slot) hasImage[slot] = m_edgeBitmap[slot] != nullptr;
  for (const game::FramePiece& piece : m_frame.PaintPieces(width, height, m_maximised, false, hasImage)) {
    const platform::Rect& d = piece.destination;
    const int sw = m_frame.edgeWidth[piece.slot];
    const int sh = m_frame.edgeHeight[piece.slot];
    if (d.width <= 0 || d.height <= 0 || sw <= 0 || sh <= 0) continue;
    // Each piece is stretched whole onto its rectangle, pixel for pixel where sizes agree.
    cairo_save(cr);
    cairo_rectangle(cr, d.x, d.y, d.width, d.height);
    cairo_clip(cr);
    cairo_translate(cr, d.x, d.y);
    cairo_scale(cr, static_cast<double>(d.width) / sw, static_cast<double>(d.height) / sh);
    cairo_set_source_surface(cr, m_edgeBitmap[piece.slot].get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  // The title, unclipped, in the normal and the maximised state.
  if (!m_titleText.empty()) platform::DrawBoldSystemText(cr, m_titleLeft, m_titleTop, m_titleText, m_titleColor);

  // The logo lies over the strip like a child control.
  if (m_logo != nullptr && m_logoVisible) {
    cairo_save(cr);
    cairo_set_source_surface(cr, m_logo.get(), m_logoRect.x, m_logoRect.y);
    cairo_rectangle(cr, m_logoRect.x, m_logoRect.y, m_logoRect.width, m_logoRect.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void CGameDialog::LayoutChildren() {
  const platform::Rect frame = Frame();
  const configuration::LauncherConfig& config = m_run.config;
  for (const auto& button : m_buttons) {
    const auto tag = static_cast<std::size_t>(button->OwnerTag());
    if (tag >= config.gameButtons.size()) continue;
    const configuration::GameButtonDef& d = config.gameButtons[tag];
    const configuration::SpriteDef* s = config.Sprite(d.image);
    if (s == nullptr) continue;
    button->MoveTo(m_frame.ButtonRect(frame.width, d, *s, m_maximised));
  }
  if (m_browser != nullptr) m_browser->MoveTo(m_frame.BrowserRect(frame.width, frame.height, m_maximised));
  Invalidate();
}

void CGameDialog::OnResized(int, int) { OnSize(); }

void CGameDialog::OnSize() {
  if (!m_initialised) return;
  if (!m_fullScreen) LayoutChildren();
}

// ---- Hit testing, resizing, dragging ----------------------------------------------------------

game::Bounds CGameDialog::WindowBounds() const {
  const platform::Point origin = ScreenOrigin();
  const platform::Rect frame = Frame();
  return {origin.x, origin.y, origin.x + frame.width, origin.y + frame.height};
}

bool CGameDialog::OnButtonPress(const platform::MouseEvent& event) {
  // Presses on a child (a button, the page) that it let through are never the window's.
  if (event.button != 1 || event.doubleClick || !event.onWindowItself) return false;
  const int code = m_frame.HitTest({event.screenX, event.screenY}, WindowBounds(), m_maximised, m_fullScreen);
  const std::optional<unsigned> command = game::SizeCommandForHitCode(code);
  if (command) {
    BeginResizeDrag(game::ResizeEdgeForSizeCommand(*command), event.button, event.screenX, event.screenY, event.time);
    return true;
  }
  return m_drag.OnPress(event.onWindowItself, event.y, {event.screenX, event.screenY}, ScreenOrigin(),
                        !m_maximised && !m_fullScreen, m_frame.TitleStripHeight());
}

bool CGameDialog::OnButtonRelease(const platform::MouseEvent& event) {
  if (event.button == 1) m_drag.OnRelease();
  return false;
}

bool CGameDialog::OnMouseMove(const platform::MouseEvent& event) {
  // The pointer shows which edge a press would resize.
  const int zone = m_frame.HitTest({event.screenX, event.screenY}, WindowBounds(), m_maximised, m_fullScreen);
  if (zone != m_cursorZone && !event.leftHeld) {
    m_cursorZone = zone;
    const std::optional<unsigned> command = game::SizeCommandForHitCode(zone);
    if (command) {
      const platform::ResizeEdge edge = game::ResizeEdgeForSizeCommand(*command);
      SetResizeCursor(&edge);
    } else {
      SetResizeCursor(nullptr);
    }
  }

  const std::optional<platform::Point> origin =
      m_drag.OnMouseMove({event.screenX, event.screenY}, event.onlyLeftHeld, !m_maximised && !m_fullScreen);
  if (!origin) return false;
  Move(origin->x, origin->y);
  return true;
}

// ---- Window states -----------------------------------------------------------------------------

CxSkinButton* CGameDialog::FirstButtonOfType(int type) const {
  for (const auto& button : m_buttons)
    if (button->LinkType() == static_cast<std::uint8_t>(type)) return button.get();
  return nullptr;
}

void CGameDialog::ShowFirstButtonOfType(int type, bool show) {
  if (CxSkinButton* button = FirstButtonOfType(type)) {
    if (show)
      button->Show();
    else
      button->Hide();
  }
}

void CGameDialog::Maximize() {
  if (m_hasRestoreRect && !m_maximised) {
    const game::Bounds b = WindowBounds();
    m_restorePlacement = {b.left, b.top, b.right - b.left, b.bottom - b.top};
  }
  m_maximised = true;
  ShowFirstButtonOfType(configuration::kButtonRestore, true);
  ShowFirstButtonOfType(configuration::kButtonMaximise, false);
  MoveResize(platform::WorkArea());
  OnSize();  // lays out at once even when the size stays the same
}

void CGameDialog::Restore() {
  m_maximised = false;
  if (!m_hasRestoreRect) {
    const configuration::LauncherConfig& config = m_run.config;
    m_restorePlacement = game::FirstRestoreRect(BoundsOf(platform::WorkArea()), config.minGameWidth, config.minGameHeight);
    m_hasRestoreRect = true;
  }
  ShowFirstButtonOfType(configuration::kButtonRestore, false);
  ShowFirstButtonOfType(configuration::kButtonMaximise, true);
  MoveResize(m_restorePlacement);
  OnSize();
}

void CGameDialog::EnterFullScreen() {
  const game::Bounds b = WindowBounds();
  m_fullScreenPlacement = {b.left, b.top, b.right - b.left, b.bottom - b.top};
  if (!m_maximised) {
    m_restorePlacement = m_fullScreenPlacement;
    m_hasRestoreRect = true;
  }
  m_fullScreenRect = platform::ScreenGeometry();
  for (const auto& button : m_buttons) button->Hide();
  m_logoVisible = false;
  if (m_browser != nullptr) m_browser->MoveTo({0, 0, m_fullScreenRect.width, m_fullScreenRect.height});
  m_fullScreen = true;
  FullscreenOnPrimaryMonitor();
  Invalidate();
}

void CGameDialog::LeaveFullScreen() {
  // The page never stays in a full screen of its own that the window has left.
  m_fullScreenForPage = false;
  if (m_browser != nullptr && m_browser->View() != nullptr) m_browser->View()->ExitPageFullScreen();
  for (const auto& button : m_buttons) button->Show();
  m_logoVisible = m_logo != nullptr;
  m_fullScreen = false;
  SetFullscreen(false);
  MoveResize(m_fullScreenPlacement);
  if (m_maximised)
    Maximize();
  else
    Restore();
}

void CGameDialog::ToggleFullScreen() {
  if (m_fullScreen)
    LeaveFullScreen();
  else
    EnterFullScreen();
}

// A page's full screen is the window's own: no frame, no strip, the page over the primary
// monitor; when the page leaves it the window returns to where it was, unless the player had
// made it full screen before the page asked.
void CGameDialog::OnPageEnterFullScreen() {
  if (m_fullScreen) return;
  m_fullScreenForPage = true;
  EnterFullScreen();
}

void CGameDialog::OnPageLeaveFullScreen() {
  if (!std::exchange(m_fullScreenForPage, false) || !m_fullScreen) return;
  LeaveFullScreen();
}

// ---- Commands ----------------------------------------------------------------------------------

void CGameDialog::OnCommand(int id) { Run(game::ActionForCommand(id)); }

void CGameDialog::Run(GameAction action) {
  switch (action) {
    case GameAction::None: break;
    case GameAction::Close: OnCancel(); break;
    case GameAction::Maximize: Maximize(); break;
    case GameAction::Minimize: Iconify(); break;
    case GameAction::HideToTray: HideToTray(); break;
    case GameAction::Restore: Restore(); break;
    case GameAction::SettingsMenu: ShowSettingsMenu(); break;
    case GameAction::Restart: ConfirmRestart(); break;
    case GameAction::ClearCache: ConfirmClearCache(); break;
    case GameAction::ToggleFullScreen: ToggleFullScreen(); break;
  }
}

bool CGameDialog::PreTranslateMessage(const platform::InputEvent& event) {
  using Kind = platform::InputEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown: {
      // Escape ends a page's full screen wherever the focus is; the key still goes on.
      if (event.keyCode == 27 && m_fullScreenForPage) LeaveFullScreen();
      const game::KeyDecision decision = game::DecideKey(event.keyCode, event.altHeld);
      if (decision.functionKey != 0) Run(m_fkeyHandler[decision.functionKey - 1]);
      return decision.consume;
    }
    case Kind::ButtonPress:
    case Kind::ButtonRelease:
    case Kind::MultiClick: {
      game::PointerInput input;
      input.kind = event.kind == Kind::ButtonPress     ? game::PointerInput::Kind::Press
                   : event.kind == Kind::ButtonRelease ? game::PointerInput::Kind::Release
                                                       : game::PointerInput::Kind::MultiPress;
      input.button = event.button;
      input.clickCount = event.clickCount;
      input.beginsMultiClick = event.beginsMultiClick;
      input.onTitleStrip = !m_fullScreen && m_frame.OnTitleStrip(event.screenY, WindowBounds().top);
      // A point above the primary screen (negative y) is not reported to the page.
      input.reportable = event.screenY >= 0;
      const game::PointerDecision decision = m_pointer.Decide(input);
      switch (decision.action) {
        case game::PointerAction::None: break;
        case game::PointerAction::ToggleMaximise:
          m_drag.OnRelease();
          if (m_maximised)
            Restore();
          else
            Maximize();
          break;
        case game::PointerAction::NotifyPress:
          m_page.NotifyPage(2, "%d,%d", event.screenX, event.screenY);
          break;
        case game::PointerAction::NotifyRelease:
          m_page.NotifyPage(3, "%d,%d", event.screenX, event.screenY);
          break;
      }
      return decision.consume;
    }
    default:
      return false;
  }
}

void CGameDialog::ShowSettingsMenu() {
  platform::PopupMenu menu;
  for (const game::MenuItem& item : game::SettingsMenuItems(m_run.config.menus, m_run.config.version))
    menu.AddItem(item.id, item.text);
  int chosen = 0;
  if (CxSkinButton* anchor = FirstButtonOfType(configuration::kButtonSettings)) {
    const platform::Rect r = anchor->Geometry();
    chosen = menu.TrackAt(*this, r.x, r.y + r.height + 1);
  } else {
    // Reached by a function key without a settings button: open where the pointer is.
    chosen = menu.TrackAtPointer();
  }
  if (chosen != 0) OnCommand(chosen);
}

// ---- Confirmations and routines ------------------------------------------------------------------

void CGameDialog::OnCloseRequest() { OnCancel(); }

void CGameDialog::OnCancel() {
  if (platform::ShowMessageBox(m_run.config.closeMsg, m_run.ConfirmationCaption(), platform::MB_CONFIRM, this) ==
      platform::IDOK)
    OnOK();
}

void CGameDialog::OnOK() {
  m_ending = true;
  EndModal(platform::IDOK);
}

void CGameDialog::ConfirmRestart() {
  if (platform::ShowMessageBox(m_run.config.closeMsg, m_run.ConfirmationCaption(), platform::MB_CONFIRM, this) !=
      platform::IDOK)
    return;
  RestartProgram();
  OnOK();
}

void CGameDialog::ConfirmClearCache() {
  if (platform::ShowMessageBox(m_run.config.clearFlashMsg, m_run.config.clearFlashTitle, platform::MB_CONFIRM,
                               this) == platform::IDOK)
    ClearUrlCache();
}

void CGameDialog::RestartProgram() { platform::StartProgram(m_run.exePath); }

void CGameDialog::ClearUrlCache() { web::ClearUrlCache(); }

// ---- The notification-area icon -------------------------------------------------------------------

void CGameDialog::HideToTray() {
  if (IsHiddenToTray()) return;
  platform::TrayIcon::Handlers handlers;
  handlers.leftClick = [this] { OnTrayLeftClick(); };
  handlers.rightClick = [this] { OnTrayRightClick(); };
  handlers.noTray = [this] { OnNoTray(); };
  m_trayIcon = std::make_unique<platform::TrayIcon>(m_logo.get(), CutToCharacters(m_run.config.notityTitle, 127),
                                                    std::move(handlers));
  Hide();
}

bool CGameDialog::IsHiddenToTray() const { return m_trayIcon != nullptr && m_trayIcon->IsShown(); }

void CGameDialog::ShowFromTray() {
  if (m_trayIcon != nullptr) m_trayIcon->Remove();
  Show();
  Present();
}

void CGameDialog::OnTrayLeftClick() { ShowFromTray(); }

void CGameDialog::OnTrayRightClick() {
  platform::PopupMenu menu;
  menu.AddItem(game::kCancelCommandId, m_run.config.notifyCloseTitle);
  const int chosen = menu.TrackAtPointer();
  if (m_trayIcon != nullptr) m_trayIcon->Remove();
  if (chosen != 0) OnCommand(chosen);
  // Declined or dismissed: the window comes back rather than staying hidden with no icon.
  if (!m_ending) ShowFromTray();
}

void CGameDialog::OnNoTray() {
  // Nothing shows the icon: minimise instead, so that the window can always be brought back.
  if (m_trayIcon != nullptr) m_trayIcon->Remove();
  Show();
  Iconify();
}

// ---- Page commands -----------------------------------------------------------------------------

void CGameDialog::HandlePageCommand(const web::ArgumentRecord& arguments) {
  const game::PageCommand command = game::DecodePageCommand(arguments);
  switch (command.kind) {
    case game::PageCommand::Kind::None:
      break;
    case game::PageCommand::Kind::Quit:
      OnOK();
      break;
    case game::PageCommand::Kind::SetPayLink:
      // The page may point the button at web addresses only, never at local files or programs.
      if (CxSkinButton* button = FirstButtonOfType(configuration::kButtonPageLink)) {
        if (const auto address = web::AllowedAddress(command.text, web::AddressUse::WebPage))
          button->SetLinkUrl(*address);
        else
          platform::LogWarning("the page's pay link is no web address; refused: " + command.text);
      }
      break;
    case game::PageCommand::Kind::SetTitle:
      m_titleText = m_run.config.title + "-" + command.text;
      // The drawn title is what the window is called; its caption stays.
      SetAccessibleName(m_titleText);
      LayoutChildren();
      break;
  }
}

// ---- Teardown ----------------------------------------------------------------------------------

void CGameDialog::OnDestroy() {
  // The browser ends its connection to the controller before its view goes, and the page's
  // external object outlives the browser.
  if (m_browser != nullptr) {
    if (platform::WebView* view = m_browser->View()) view->Unadvise(m_pageFullScreenCookie);
    m_browser->Destroy();
    m_browser.reset();
  }
  m_callback.reset();
  m_logo.reset();
  m_logoVisible = false;
  for (const auto& button : m_buttons) button->Destroy();
  m_buttons.clear();
  // A window that ends while hidden takes its icon with it.
  m_trayIcon.reset();
}
