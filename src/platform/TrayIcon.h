#pragma once
// An icon in the desktop's notification area (the system tray), with a tooltip, that reports
// clicks: the left button (single or double click) and the right button. Where the desktop
// shows no tray, the owner hears so shortly after the icon is made, so that it can offer
// another way back to its window.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/GObjectPtr.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _GtkStatusIcon GtkStatusIcon;

namespace platform {

class TrayIcon {
 public:
  struct Handlers {
    std::function<void()> leftClick;   // a left click or a double click
    std::function<void()> rightClick;  // the right button (menus open at the pointer)
    std::function<void()> noTray;      // no notification area took the icon
  };

  // Shows the icon at once. icon may be null (a generic icon is used); it is copied.
  TrayIcon(cairo_surface_t* icon, const std::string& tooltipUtf8, Handlers handlers);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Takes the icon out of the notification area; it reports nothing afterwards.
  void Remove();
  bool IsShown() const;
  bool IsEmbedded() const;

  // How long the desktop has to take the icon before it counts as having no tray.
  static constexpr unsigned kEmbedTimeoutMs = 1500;

 private:
  friend struct TrayIconSignals;
  GObjectPtr<GtkStatusIcon> icon_;
  Handlers handlers_;
  unsigned embedCheck_ = 0;
};

}  // namespace platform
