#pragma once
// A top-level window of the client: the base of the launcher's two windows and of the game
// window. It owns a GTK top-level with a fixed-position container for child controls, turns
// GTK's signals into the virtual handlers below, and runs modally with a nested main loop.
// Everything GTK stays behind this interface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef union _GdkEvent GdkEvent;
typedef struct _GMainLoop GMainLoop;

namespace platform {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// A mouse event in the window's own (client) coordinates, with the screen position.
struct MouseEvent {
  int x = 0;
  int y = 0;
  int screenX = 0;
  int screenY = 0;
  int button = 0;            // 1 left, 2 middle, 3 right; 0 for moves
  bool leftHeld = false;     // the left button is down (during moves)
  bool onlyLeftHeld = false; // the left button and no other button or modifier key
  bool doubleClick = false;
  // The event happened on the window's own surface, not on a child control (a button, the
  // web view) whose events bubble up to the window.
  bool onWindowItself = false;
  std::uint32_t time = 0;
};

// What the pre-filter sees: every input event of the window and of its children (the web
// view included) before it is delivered.
struct InputEvent {
  // MultiClick: the press the system adds after the second (or third) press of a double (or
  // triple) click; the physical press itself comes first as a ButtonPress.
  enum class Kind { KeyDown, KeyUp, ButtonPress, ButtonRelease, MultiClick, Other };
  Kind kind = Kind::Other;
  unsigned keyCode = 0;      // Windows virtual-key code for keys (VK_RETURN 13, VK_F1 0x70 ...)
  bool altHeld = false;
  int button = 0;
  int clickCount = 1;        // MultiClick: 2 or 3
  bool beginsMultiClick = false;  // ButtonPress: the system's MultiClick for it follows
  int x = 0;                 // in the top-level window's coordinates
  int y = 0;
  int screenX = 0;
  int screenY = 0;
  GdkEvent* native = nullptr;
};

// Edges of a resize started by the user, with the values of the hit-test codes' edges.
enum class ResizeEdge { Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

class Window {
 public:
  struct Options {
    bool decorated = false;      // the system's frame and caption
    bool rgba = false;           // per-pixel alpha (the screen's RGBA visual)
    bool resizable = false;
    bool taskbar = true;         // has its own taskbar entry
    const Window* transientFor = nullptr;
    // Children never hold the window at their size: the window can shrink past a child that
    // sits at its right or bottom edge (the child is clipped until it is moved).
    bool shrinkPastChildren = false;
  };

  explicit Window(const Options& options);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Geometry, in screen coordinates.
  void Move(int x, int y);
  void Resize(int width, int height);
  void MoveResize(const Rect& rect);
  Rect Frame() const;          // position and size as last placed or reported
  Point ScreenOrigin() const;  // the window's top-left on the screen

  void SetTitle(const std::string& utf8);
  // The name assistive technology reads for the window (a title drawn by the window itself).
  void SetAccessibleName(const std::string& utf8);
  void Show();
  void Hide();
  void Iconify();
  void Deiconify();
  bool IsVisible() const;
  bool IsIconified() const;
  void SetFullscreen(bool on);
  // Full screen on the primary monitor, whatever monitor the window is on.
  void FullscreenOnPrimaryMonitor();
  // The smallest size the user can resize the window to.
  void SetMinimumSize(int width, int height);
  // The pointer's shape over the window itself: a resize arrow for an edge, or the default.
  void SetResizeCursor(const ResizeEdge* edge);
  // The window's icon (taskbar, window list); the surface is copied.
  void SetIcon(cairo_surface_t* icon);
  void Invalidate();           // repaint everything soon
  void Present();

  // Runs a nested main loop until EndModal; returns its result.
  int RunModal();
  void EndModal(int result);
  bool IsModalRunning() const { return modalLoop_ != nullptr; }

  // Starts the system's move or resize loop from a press (screen point, button, time).
  void BeginMoveDrag(int button, int screenX, int screenY, std::uint32_t time);
  void BeginResizeDrag(ResizeEdge edge, int button, int screenX, int screenY, std::uint32_t time);

  // Child controls: a GTK widget placed at a rectangle of the client area.
  void PlaceChild(GtkWidget* child, const Rect& rect);
  void MoveChild(GtkWidget* child, const Rect& rect);

  // Only platform code reaches the GTK objects.
  GtkWindow* NativeWindow() const { return window_.get(); }
  GtkWidget* NativeContainer() const { return container_; }
  bool IsComposited() const;

  // The window's outline (what shows) and where it takes input (elsewhere clicks reach what
  // lies beneath), as rectangles of the client area; null restores the whole window. Both
  // are applied again whenever the window is mapped.
  void SetShape(const std::vector<Rect>* region);
  void SetInputShape(const std::vector<Rect>* region);
  // Called by the process-wide event filter; runs PreTranslateMessage.
  bool DispatchPreFilter(const InputEvent& event);

 protected:
  // Handlers; the defaults do nothing (OnCloseRequest ends the modal run with IDCANCEL).
  virtual void OnPaint(cairo_t* cr, int width, int height);
  virtual bool OnButtonPress(const MouseEvent& event);    // true: handled
  virtual bool OnButtonRelease(const MouseEvent& event);
  virtual bool OnMouseMove(const MouseEvent& event);
  virtual void OnMouseLeave();
  virtual void OnMoved(int x, int y);
  virtual void OnResized(int width, int height);
  virtual void OnCloseRequest();                          // the window manager's close
  virtual void OnMapped();
  virtual void OnWindowStateChanged();
  // Sees every input event of this window and its children first; true consumes it.
  virtual bool PreTranslateMessage(const InputEvent& event);

 private:
  friend struct WindowSignals;
  GObjectPtr<GtkWindow> window_;
  GtkWidget* container_ = nullptr;
  GMainLoop* modalLoop_ = nullptr;
  int modalResult_ = 0;
  bool modalEnded_ = false;
  Rect frame_;
  GtkWidget* TopLevel() const;
  void ApplyShapes();
  // Records where the window now is and tells the subclass what changed.
  void TakeFrame(const Rect& frame);
  std::vector<Rect> shape_;
  std::vector<Rect> inputShape_;
  bool hasShape_ = false;
  bool hasInputShape_ = false;
};

// Translates a GDK key value to the Windows virtual-key code the client's handlers use
// (0 when it has none).
unsigned VirtualKeyFromKeyval(unsigned keyval);

}  // namespace platform
