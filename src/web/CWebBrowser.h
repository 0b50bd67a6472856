#pragma once
// A browser control: a web view hosted as a child of one of our windows, at a rectangle,
// with a control id. Its events reach the owner through WebBrowserEvents.
#include <functional>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "web/WebBrowserEvents.h"

namespace platform {
class WebView;
}

class CWebBrowser {
 public:
  // The two styles the owners use: WS_CHILD only (created hidden) and
  // WS_CHILD | WS_VISIBLE | 0x1000.
  static constexpr unsigned kStyleHidden = 0x40000000;
  static constexpr unsigned kStyleVisible = 0x50001000;

  CWebBrowser();
  virtual ~CWebBrowser();
  CWebBrowser(const CWebBrowser&) = delete;
  CWebBrowser& operator=(const CWebBrowser&) = delete;

  // Creates the view in parent at rect (client coordinates) with the id; visible when the
  // style has WS_VISIBLE. Events go to events (may be null). True when the view exists.
  bool Create(unsigned style, const platform::Rect& rect, platform::Window& parent, int controlId,
              web::WebBrowserEvents* events);
  bool Exists() const { return view_ != nullptr; }
  int ControlId() const { return controlId_; }

  void Navigate(const std::string& url);
  void put_Silent(bool silent);
  void Stop();
  void Refresh();
  void GoBack();
  void GoForward();
  std::string get_LocationURL() const;
  // The document: the view whose showing page script calls reach at the time they are made
  // (null without a view).
  platform::WebView* get_Document() const { return view_.get(); }

  // A game view: its top-level document is only ever an http, https or pkg: page or
  // about:blank, and no frame of it shows a file: address.
  void SetGameView(bool gameView) { gameView_ = gameView; }
  // How the player is asked whether a download the page started should open in the default
  // browser: shows the text as the owner's confirmation, true for OK. Without it, downloads
  // are dropped.
  void SetDownloadQuestion(std::function<bool(const std::string& text)> ask) { askPlayer_ = std::move(ask); }

  void Show();
  void Hide();
  void MoveTo(const platform::Rect& rect);
  void Destroy();

  // Only platform and web code reach the view itself.
  platform::WebView* View() const { return view_.get(); }

 protected:
  // Runs before the view goes away, while it still exists.
  virtual void OnDestroyingView();

  std::unique_ptr<platform::WebView> view_;
  int controlId_ = 0;

 private:
  struct Events;
  std::unique_ptr<Events> events_;
  platform::Window* parent_ = nullptr;
  bool gameView_ = false;
  std::function<bool(const std::string& text)> askPlayer_;
};
