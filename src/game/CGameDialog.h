#pragma once
// The game window: a resizable window without the system's frame that shows the game page.
// It draws its own frame and title strip from the skin's sprite sheet, places the skinned
// title-strip buttons, moves and resizes itself, maximises onto the work area (its own state,
// not the window manager's), goes full screen, hides behind a notification-area icon, asks
// before closing, and acts on the game page's commands.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/CxSkinButton.h"
#include "game/GameCommands.h"
#include "game/GameDialogCallback.h"
#include "game/GameFrameGeometry.h"
#include "game/PointerPreFilter.h"
#include "game/TitleDragTracker.h"
#include "package/Bitmap.h"
#include "platform/CairoPtr.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "run/RunContext.h"
#include "web/CWebBrowserEx.h"
#include "web/CWebPage.h"
#include "web/Variant.h"

namespace platform {
class TrayIcon;
}

class CGameDialog : public platform::Window {
 public:
  // Built from the run's configuration; the game page's calls come back to HandlePageCommand.
  explicit CGameDialog(const run::RunContext& run);
  ~CGameDialog() override;

  // The game address; kept whole.
  void SetGameUrl(const std::string& url) { m_gameUrl = url; }
  const std::string& GameUrl() const { return m_gameUrl; }

  // Builds the window, shows it and runs it until it ends; then releases its children.
  // Returns IDOK when the window ended through OnOK.
  int DoModal();

  // Acts on a JsCallClient call of the game page (arguments last first).
  void HandlePageCommand(const web::ArgumentRecord& arguments);

  // Window states.
  void Maximize();
  void Restore();
  void EnterFullScreen();
  void LeaveFullScreen();
  void ToggleFullScreen();
  void LayoutChildren();

  // Commands: button ids 180 + type, menu ids 2034 + type, and IDCANCEL (2).
  void OnCommand(int id);
  void OnCancel();  // the close confirmation
  void OnOK();      // ends the window

  void HideToTray();
  void ShowSettingsMenu();
  void ConfirmRestart();
  void ConfirmClearCache();
  void RestartProgram();
  void ClearUrlCache();

  // What the window is showing (tests and diagnostics).
  bool IsInitialised() const { return m_initialised; }
  bool IsMaximised() const { return m_maximised; }
  bool IsFullScreen() const { return m_fullScreen; }
  bool IsHiddenToTray() const;
  const std::string& TitleText() const { return m_titleText; }
  const std::vector<std::unique_ptr<CxSkinButton>>& Buttons() const { return m_buttons; }
  CxSkinButton* FirstButtonOfType(int type) const;
  const game::FunctionKeyTable& FunctionKeys() const { return m_fkeyHandler; }
  CWebBrowserEx* Browser() const { return m_browser.get(); }
  const game::GameFrameGeometry& FrameGeometry() const { return m_frame; }
  platform::Rect LogoRect() const { return m_logoRect; }
  game::TrackSize MinimumTrackSize() const { return {m_minTrackWidth, m_minTrackHeight}; }

 protected:
  // Builds the window: work-area placement, frame pieces, browser, title-strip buttons, logo,
  // title and function keys; stops where a piece cannot be had, leaving the window up and
  // closable. True when it ran to its end.
  bool OnInitDialog();
  void OnDestroy();

  void OnPaint(cairo_t* cr, int width, int height) override;
  bool OnButtonPress(const platform::MouseEvent& event) override;
  bool OnButtonRelease(const platform::MouseEvent& event) override;
  bool OnMouseMove(const platform::MouseEvent& event) override;
  void OnResized(int width, int height) override;
  void OnCloseRequest() override;
  bool PreTranslateMessage(const platform::InputEvent& event) override;

 private:
  using Surface = platform::CairoSurfacePtr;

  bool CreateTitleButtons(const package::Bitmap& sheet, const platform::Rect& workArea);
  void BindFunctionKeys();
  void Run(game::GameAction action);
  void OnSize();
  game::Bounds WindowBounds() const;
  void ShowFirstButtonOfType(int type, bool show);
  void OnTrayLeftClick();
  void OnTrayRightClick();
  void OnNoTray();
  void ShowFromTray();
  void OnPageEnterFullScreen();
  void OnPageLeaveFullScreen();

  // The page's own full screen, as the view reports it.
  class PageFullScreenObserver : public platform::WebViewObserver {
   public:
    explicit PageFullScreenObserver(CGameDialog& owner) : owner_(owner) {}
    void OnEnterFullScreen() override { owner_.OnPageEnterFullScreen(); }
    void OnLeaveFullScreen() override { owner_.OnPageLeaveFullScreen(); }

   private:
    CGameDialog& owner_;
  };

  const run::RunContext& m_run;
  std::string m_gameUrl;
  int m_minTrackWidth = 0;
  int m_minTrackHeight = 0;
  std::array<Surface, 8> m_edgeBitmap;
  game::GameFrameGeometry m_frame;  // the pieces' widths and heights
  std::unique_ptr<CWebBrowserEx> m_browser;
  web::CWebPage m_page;
  std::vector<std::unique_ptr<CxSkinButton>> m_buttons;
  Surface m_logo;
  platform::Rect m_logoRect;
  bool m_logoVisible = false;
  std::string m_titleText;
  int m_titleLeft = 0;
  int m_titleTop = 0;
  std::uint32_t m_titleColor = 0;
  bool m_initialised = false;
  bool m_maximised = false;
  platform::Rect m_fullScreenRect;
  platform::Rect m_fullScreenPlacement;
  platform::Rect m_restorePlacement;
  bool m_hasRestoreRect = false;
  bool m_fullScreen = false;
  std::unique_ptr<game::GameDialogCallback> m_callback;
  game::FunctionKeyTable m_fkeyHandler{};

  PageFullScreenObserver m_pageFullScreenObserver{*this};
  unsigned m_pageFullScreenCookie = 0;
  bool m_fullScreenForPage = false;  // full screen was entered because the page asked
  game::TitleDragTracker m_drag;
  game::PointerPreFilter m_pointer;
  int m_cursorZone = game::HTCLIENT;
  std::unique_ptr<platform::TrayIcon> m_trayIcon;
  bool m_ending = false;
};
