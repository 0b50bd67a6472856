/*
 * Wraps a GTK top-level window that holds a fixed or layout container for child widgets, and turns
 * GTK signals into calls of Window's virtual handlers. A handler installed once for the whole
 * process sees every event first. It finds the owning window through the LiveWindows map and
 * offers key and button events to DispatchPreFilter, which may swallow them. The other signals
 * reach the window through WindowSignals, with pointer coordinates converted to the top-level's.
 * frame_ follows configure and map events through TakeFrame, which reports only the parts that
 * changed. RunModal and EndModal share modalLoop_, modalEnded_ and modalResult_ so that either may
 * come first.
 */
#include "platform/Window.h"

#include <gtk/gtk.h>

#include <map>

#include "platform/CairoPtr.h"
#include "platform/DialogResult.h"
#include "platform/GObjectPtr.h"

namespace platform {

namespace {

// Every live window by its GTK top-level, so that the event pre-filter finds the window an
// event belongs to.
std::map<GtkWidget*, Window*>& LiveWindows() {
  // The constructor adds each window here and the destructor removes it, so a window absent from
  // the map gets no pre-filtering.
  static std::map<GtkWidget*, Window*> windows;
  return windows;
}

// GTK stores the owning widget as the user data of a top-level GdkWindow. Events without a
// surface, or from top-levels not in the map, return null and go straight to GTK.
Window* OwnerOfEvent(GdkEvent* event) {
  if (event->any.window == nullptr) return nullptr;
  GdkWindow* top = gdk_window_get_toplevel(event->any.window);
  gpointer widget = nullptr;
  gdk_window_get_user_data(top, &widget);
  auto found = LiveWindows().find(static_cast<GtkWidget*>(widget));
  return found == LiveWindows().end() ? nullptr : found->second;
}

// GDK 3.24 puts the double- or triple-click press it makes of a press into the queue right
// behind that press, so while the press is filtered the queue tells whether it is the second
// (or third) press of a multi-click.
bool MultiClickFollows(const GdkEventButton& press) {
  // gdk_event_peek hands back a copy that must be freed. An empty queue means no multi-click
  // follows.
  GdkEvent* next = gdk_event_peek();
  if (next == nullptr) return false;
  // Button and timestamp must both match, so a double-click generated for some other press is not
  // counted.
  const bool follows = (next->type == GDK_2BUTTON_PRESS || next->type == GDK_3BUTTON_PRESS) &&
                       next->button.button == press.button && next->button.time == press.time;
  gdk_event_free(next);
  return follows;
}

// Only key and button events are filled in. Every other type keeps the InputEvent's default kind,
// which FilterEvent compares with Other.
InputEvent TranslateInput(GdkEvent* event, GtkWidget* toplevel) {
  InputEvent input;
  input.native = event;
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
      input.kind = event->type == GDK_KEY_PRESS ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      input.keyCode = VirtualKeyFromKeyval(event->key.keyval);
      input.altHeld = (event->key.state & GDK_MOD1_MASK) != 0;
      return input;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
      input.kind = event->type == GDK_BUTTON_PRESS     ? InputEvent::Kind::ButtonPress
                   : event->type == GDK_BUTTON_RELEASE ? InputEvent::Kind::ButtonRelease
                                                       : InputEvent::Kind::MultiClick;
      // Example: GDK_3BUTTON_PRESS gives 3 and GDK_2BUTTON_PRESS gives 2. A single press and a
      // release both give 1.
      input.clickCount = event->type == GDK_3BUTTON_PRESS ? 3 : event->type == GDK_2BUTTON_PRESS ? 2 : 1;
      input.button = static_cast<int>(event->button.button);
      // Only a plain press looks ahead, so the pre-filter can tell a press that a double or triple
      // click will follow.
      if (event->type == GDK_BUTTON_PRESS) input.beginsMultiClick = MultiClickFollows(event->button);
      input.screenX = static_cast<int>(event->button.x_root);
      input.screenY = static_cast<int>(event->button.y_root);
      int originX = 0;
      int originY = 0;
      // If the top-level has no GdkWindow yet, the origin stays (0, 0) and x, y equal the screen
      // position. Example: a press at root (500, 300) with the origin at (100, 50) gives (400,
      // 250).
      if (GdkWindow* top = gtk_widget_get_window(toplevel)) gdk_window_get_origin(top, &originX, &originY);
      input.x = input.screenX - originX;
      input.y = input.screenY - originY;
      return input;
    }
    default:
      return input;
  }
}

// Every event of the process passes here before GTK delivers it.
void FilterEvent(GdkEvent* event, gpointer) {
  // True from the pre-filter drops the event, and GTK never sees it. Everything else must reach
  // gtk_main_do_event, because this handler has replaced GTK's own delivery.
  if (Window* owner = OwnerOfEvent(event)) {
    InputEvent input = TranslateInput(event, GTK_WIDGET(owner->NativeWindow()));
    if (input.kind != InputEvent::Kind::Other && owner->DispatchPreFilter(input)) return;
  }
  gtk_main_do_event(event);
}

// The handler is set once per process and never removed. Events for windows already destroyed find
// no owner and pass straight through.
void InstallEventFilterOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  gdk_event_handler_set(&FilterEvent, nullptr, nullptr);
}

// Events of the top-level's own surface, or of the layout's surface that covers it; a child
// with a surface of its own (a button, the web view) reports on that one.
bool OnWindowItself(const Window& window, GdkWindow* surface) {
  // The bin-window check applies only when the container is a layout. With a fixed container, only
  // the top-level's own surface counts.
  if (surface == nullptr) return false;
  if (surface == gtk_widget_get_window(GTK_WIDGET(window.NativeWindow()))) return true;
  GtkWidget* container = window.NativeContainer();
  return GTK_IS_LAYOUT(container) && surface == gtk_layout_get_bin_window(GTK_LAYOUT(container));
}

// A point of an event's surface in the top-level's coordinates: events of children bubble up
// with their own surface's coordinates.
void ToWindowCoordinates(const Window& window, GdkWindow* surface, double& x, double& y) {
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(window.NativeWindow()));
  // Each step adds a surface's offset in its parent until the top-level is reached. Example: (5,
  // 5) in a surface placed at (30, 40) in the top-level gives (35, 45).
  for (GdkWindow* w = surface; w != nullptr && w != top; w = gdk_window_get_effective_parent(w))
    gdk_window_coords_to_parent(w, x, y, &x, &y);
}

MouseEvent MouseFromButton(const GdkEventButton& button) {
  MouseEvent mouse;
  mouse.x = static_cast<int>(button.x);
  mouse.y = static_cast<int>(button.y);
  mouse.screenX = static_cast<int>(button.x_root);
  mouse.screenY = static_cast<int>(button.y_root);
  mouse.button = static_cast<int>(button.button);
  // Only a double-click press sets doubleClick; a triple-click press leaves it false.
  mouse.doubleClick = button.type == GDK_2BUTTON_PRESS;
  mouse.time = button.time;
  return mouse;
}

}  // namespace

// Each callback gets the Window as the user data given to g_signal_connect. The destructor
// disconnects them all by that data.
struct WindowSignals {
  static gboolean Draw(GtkWidget* widget, cairo_t* cr, Window* self) {
    self->OnPaint(cr, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    return FALSE;  // the children draw after
  }
  // A button event in the window's coordinates, whichever of its surfaces it arrived on.
  static MouseEvent ButtonInWindow(Window& self, const GdkEventButton& event) {
    // MouseFromButton gives coordinates in the event's own surface; these are replaced below by
    // top-level ones, while the screen coordinates stay.
    MouseEvent mouse = MouseFromButton(event);
    double x = event.x;
    double y = event.y;
    ToWindowCoordinates(self, event.window, x, y);
    mouse.x = static_cast<int>(x);
    mouse.y = static_cast<int>(y);
    mouse.onWindowItself = OnWindowItself(self, event.window);
    return mouse;
  }
  static gboolean Press(GtkWidget*, GdkEventButton* event, Window* self) {
    return self->OnButtonPress(ButtonInWindow(*self, *event));
  }
  static gboolean Release(GtkWidget*, GdkEventButton* event, Window* self) {
    return self->OnButtonRelease(ButtonInWindow(*self, *event));
  }
  static gboolean Motion(GtkWidget*, GdkEventMotion* event, Window* self) {
    MouseEvent mouse;
    double x = event->x;
    double y = event->y;
    ToWindowCoordinates(*self, event->window, x, y);
    mouse.x = static_cast<int>(x);
    mouse.y = static_cast<int>(y);
    mouse.screenX = static_cast<int>(event->x_root);
    mouse.screenY = static_cast<int>(event->y_root);
    // Only buttons 1 to 3, Shift, Control and Alt are kept, so other state bits such as lock keys
    // do not affect onlyLeftHeld. Example: left button plus Shift gives leftHeld true but
    // onlyLeftHeld false.
    const unsigned held = event->state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK |
                                          GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
    mouse.leftHeld = (event->state & GDK_BUTTON1_MASK) != 0;
    mouse.onlyLeftHeld = held == GDK_BUTTON1_MASK;
    mouse.time = event->time;
    mouse.onWindowItself = OnWindowItself(*self, event->window);
    return self->OnMouseMove(mouse);
  }
  static gboolean Leave(GtkWidget*, GdkEventCrossing*, Window* self) {
    self->OnMouseLeave();
    return FALSE;
  }
  static gboolean Configure(GtkWidget*, GdkEventConfigure* event, Window* self) {
    // The configure event's size and position replace frame_, and TakeFrame calls OnMoved or
    // OnResized only for what differs.
    self->TakeFrame({event->x, event->y, event->width, event->height});
    return FALSE;
  }
  // GTK 3.24 under a reparenting window manager (openbox 3.6 in the tests): while the window
  // manager takes a new window in, the window sits in a frame that has not been placed yet, and a
  // configure event then reports that frame's first place (0, 0). Placing the frame afterwards
  // tells the window nothing, so where it is is read again once it shows.
  static gboolean MapEvent(GtkWidget* widget, GdkEvent*, Window* self) {
    // Width and height are kept from frame_; only the position is read anew from the shown
    // window's origin.
    Rect frame = self->frame_;
    gdk_window_get_origin(gtk_widget_get_window(widget), &frame.x, &frame.y);
    self->TakeFrame(frame);
    return FALSE;
  }
  static gboolean Delete(GtkWidget*, GdkEvent*, Window* self) {
    self->OnCloseRequest();
    return TRUE;  // the window object decides; GTK never destroys it on its own
  }
  static void Map(GtkWidget*, Window* self) {
    // GTK 3.24 sets the shapes of a window's X window anew while realizing and mapping it, so
    // ours are applied again after it.
    self->ApplyShapes();
    // OnMapped runs after the shapes are set again, so handlers see the window with its final
    // shapes.
    self->OnMapped();
  }
  static gboolean State(GtkWidget*, GdkEventWindowState*, Window* self) {
    self->OnWindowStateChanged();
    return FALSE;
  }
};

// The options are applied before the window is shown or realized. The window joins LiveWindows
// only at the end, so the event handler never finds a half-built window.
Window::Window(const Options& options) {
  InstallEventFilterOnce();
  // The window keeps a reference of its own, so that it goes only with this object.
  window_.reset(GTK_WINDOW(g_object_ref_sink(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
  GtkWidget* widget = TopLevel();
  gtk_window_set_decorated(window_.get(), options.decorated);
  gtk_window_set_resizable(window_.get(), options.resizable);
  gtk_window_set_skip_taskbar_hint(window_.get(), !options.taskbar);
  // transientFor must be a live Window; its GTK window becomes this one's parent for the window
  // manager.
  if (options.transientFor != nullptr) gtk_window_set_transient_for(window_.get(), options.transientFor->window_.get());
  if (options.rgba) {
    // If the screen offers no RGBA visual, the default visual stays and the window gets no alpha
    // channel.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
      gtk_widget_set_visual(widget, visual);
  }
  // With app_paintable set, GTK paints no background of its own, so OnPaint draws everything under
  // the children.
  gtk_widget_set_app_paintable(widget, TRUE);
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_LEAVE_NOTIFY_MASK | GDK_STRUCTURE_MASK | GDK_KEY_PRESS_MASK);
  // A layout asks for no size of its own, so its children cannot keep the window from shrinking.
  container_ = options.shrinkPastChildren ? gtk_layout_new(nullptr, nullptr) : gtk_fixed_new();
  // A layout draws on a bin window of its own that covers the top-level, so it needs its own event
  // mask before pointer events there reach the top-level handlers.
  if (options.shrinkPastChildren)
    gtk_widget_add_events(container_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                          GDK_LEAVE_NOTIFY_MASK);
  gtk_container_add(GTK_CONTAINER(window_.get()), container_);
  gtk_widget_show(container_);

  g_signal_connect(widget, "draw", G_CALLBACK(WindowSignals::Draw), this);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(WindowSignals::Press), this);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(WindowSignals::Release), this);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(WindowSignals::Motion), this);
  g_signal_connect(widget, "leave-notify-event", G_CALLBACK(WindowSignals::Leave), this);
  g_signal_connect(widget, "configure-event", G_CALLBACK(WindowSignals::Configure), this);
  g_signal_connect(widget, "delete-event", G_CALLBACK(WindowSignals::Delete), this);
  g_signal_connect(widget, "map", G_CALLBACK(WindowSignals::Map), this);
  g_signal_connect(widget, "map-event", G_CALLBACK(WindowSignals::MapEvent), this);
  g_signal_connect(widget, "window-state-event", G_CALLBACK(WindowSignals::State), this);
  LiveWindows()[widget] = this;
}

// Order: leave the map so the filter stops routing to this object, disconnect the handlers so no
// signal reaches it, stop a running modal loop, and only then destroy the widget.
Window::~Window() {
  GtkWidget* widget = TopLevel();
  LiveWindows().erase(widget);
  g_signal_handlers_disconnect_by_data(widget, this);
  if (modalLoop_ != nullptr) g_main_loop_quit(modalLoop_);
  gtk_widget_destroy(widget);
}

GtkWidget* Window::TopLevel() const { return GTK_WIDGET(window_.get()); }

// frame_ takes the asked position at once. A later configure event may then report where the
// window manager actually put it.
void Window::Move(int x, int y) {
  frame_.x = x;
  frame_.y = y;
  gtk_window_move(window_.get(), x, y);
}

void Window::Resize(int width, int height) {
  // A width or height below 1 is ignored entirely, and frame_ keeps its old size.
  if (width < 1 || height < 1) return;
  frame_.width = width;
  frame_.height = height;
  if (!gtk_window_get_resizable(window_.get())) {
    // GTK 3.24 sizes a window the user cannot resize by its size request, not by a resize.
    gtk_widget_set_size_request(TopLevel(), width, height);
  } else {
    // In GTK 3.24 an undecorated window's size request would otherwise keep it from shrinking.
    gtk_widget_set_size_request(TopLevel(), -1, -1);
  }
  gtk_window_resize(window_.get(), width, height);
}

void Window::MoveResize(const Rect& rect) {
  Move(rect.x, rect.y);
  Resize(rect.width, rect.height);
}

Rect Window::Frame() const { return frame_; }

// Example: changing from (0, 0, 800, 600) to (10, 0, 800, 600) calls only OnMoved(10, 0). An
// identical frame calls neither handler.
void Window::TakeFrame(const Rect& frame) {
  const Rect old = frame_;
  frame_ = frame;
  if (old.x != frame.x || old.y != frame.y) OnMoved(frame.x, frame.y);
  if (old.width != frame.width || old.height != frame.height) OnResized(frame.width, frame.height);
}

Point Window::ScreenOrigin() const {
  Point origin{frame_.x, frame_.y};
  // Once the window is realized, GDK's origin replaces the stored position; before that, frame_ is
  // returned.
  if (GdkWindow* gdk = gtk_widget_get_window(TopLevel())) gdk_window_get_origin(gdk, &origin.x, &origin.y);
  return origin;
}

void Window::SetTitle(const std::string& utf8) { gtk_window_set_title(window_.get(), utf8.c_str()); }
void Window::SetAccessibleName(const std::string& utf8) {
  if (AtkObject* accessible = gtk_widget_get_accessible(TopLevel())) atk_object_set_name(accessible, utf8.c_str());
}

void Window::Show() { gtk_widget_show(TopLevel()); }
void Window::Hide() { gtk_widget_hide(TopLevel()); }
void Window::Iconify() { gtk_window_iconify(window_.get()); }
void Window::Deiconify() { gtk_window_deiconify(window_.get()); }
void Window::Present() { gtk_window_present(window_.get()); }
bool Window::IsVisible() const { return gtk_widget_get_visible(TopLevel()); }

bool Window::IsIconified() const {
  GdkWindow* gdk = gtk_widget_get_window(TopLevel());
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void Window::SetFullscreen(bool on) {
  if (on)
    gtk_window_fullscreen(window_.get());
  else
    gtk_window_unfullscreen(window_.get());
}

void Window::FullscreenOnPrimaryMonitor() {
  GdkScreen* screen = gtk_widget_get_screen(TopLevel());
  GdkDisplay* display = gdk_screen_get_display(screen);
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  int index = 0;
  // This searches for the primary monitor's index. If none matches, for example when there is no
  // primary, index 0 is used.
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
    if (gdk_display_get_monitor(display, i) == primary) index = i;
  gtk_window_fullscreen_on_monitor(window_.get(), screen, index);
}

void Window::SetMinimumSize(int width, int height) {
  GdkGeometry geometry{};
  geometry.min_width = width;
  geometry.min_height = height;
  gtk_window_set_geometry_hints(window_.get(), nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

void Window::SetResizeCursor(const ResizeEdge* edge) {
  GdkWindow* gdk = gtk_widget_get_window(TopLevel());
  if (gdk == nullptr) return;
  // Every X server has the classic cursor font, whatever cursor theme is installed.
  static const GdkCursorType kShapes[] = {GDK_LEFT_SIDE,       GDK_RIGHT_SIDE,         GDK_TOP_SIDE,
                                          GDK_TOP_LEFT_CORNER, GDK_TOP_RIGHT_CORNER,   GDK_BOTTOM_SIDE,
                                          GDK_BOTTOM_LEFT_CORNER, GDK_BOTTOM_RIGHT_CORNER};
  // A null edge gives a null cursor, so the surface goes back to its parent's cursor.
  const GObjectPtr<GdkCursor> cursor(
      edge != nullptr ? gdk_cursor_new_for_display(gdk_window_get_display(gdk), kShapes[static_cast<int>(*edge)])
                      : nullptr);
  gdk_window_set_cursor(gdk, cursor.get());
  // The layout's bin window covers the top-level, so without its own cursor the pointer would show
  // the bin window's cursor instead.
  if (GTK_IS_LAYOUT(container_)) {
    if (GdkWindow* bin = gtk_layout_get_bin_window(GTK_LAYOUT(container_))) gdk_window_set_cursor(bin, cursor.get());
  }
}

void Window::SetIcon(cairo_surface_t* icon) {
  const int width = cairo_image_surface_get_width(icon);
  const int height = cairo_image_surface_get_height(icon);
  // An icon of zero size is ignored. If conversion to a pixbuf yields nothing, the icon also stays
  // as it was.
  if (width < 1 || height < 1) return;
  if (const GObjectPtr<GdkPixbuf> pixbuf{gdk_pixbuf_get_from_surface(icon, 0, 0, width, height)})
    gtk_window_set_icon(window_.get(), pixbuf.get());
}

void Window::Invalidate() { gtk_widget_queue_draw(TopLevel()); }

bool Window::IsComposited() const { return gdk_screen_is_composited(gtk_widget_get_screen(TopLevel())); }

// If EndModal already ran, this returns its result at once and clears the flag. Otherwise it
// blocks in a nested main loop until EndModal or the destructor quits it.
int Window::RunModal() {
  if (modalEnded_) {
    modalEnded_ = false;
    return modalResult_;
  }
  const GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
  modalLoop_ = loop.get();
  g_main_loop_run(modalLoop_);
  modalLoop_ = nullptr;
  // The flag is cleared so that the next RunModal waits again instead of returning the same
  // result.
  modalEnded_ = false;
  return modalResult_;
}

void Window::EndModal(int result) {
  modalResult_ = result;
  // The result is stored first, so whichever of RunModal and EndModal comes second returns it.
  if (modalLoop_ != nullptr)
    g_main_loop_quit(modalLoop_);
  else
    modalEnded_ = true;  // ended before it ran: RunModal returns at once
}

void Window::BeginMoveDrag(int button, int screenX, int screenY, std::uint32_t time) {
  gtk_window_begin_move_drag(window_.get(), button, screenX, screenY, time);
}

void Window::BeginResizeDrag(ResizeEdge edge, int button, int screenX, int screenY, std::uint32_t time) {
  // The array is indexed by the ResizeEdge value and must stay in step with kShapes in
  // SetResizeCursor.
  static const GdkWindowEdge kEdges[] = {GDK_WINDOW_EDGE_WEST,       GDK_WINDOW_EDGE_EAST,
                                         GDK_WINDOW_EDGE_NORTH,      GDK_WINDOW_EDGE_NORTH_WEST,
                                         GDK_WINDOW_EDGE_NORTH_EAST, GDK_WINDOW_EDGE_SOUTH,
                                         GDK_WINDOW_EDGE_SOUTH_WEST, GDK_WINDOW_EDGE_SOUTH_EAST};
  gtk_window_begin_resize_drag(window_.get(), kEdges[static_cast<int>(edge)], button, screenX, screenY, time);
}

void Window::PlaceChild(GtkWidget* child, const Rect& rect) {
  // The size request fixes the child's size; x and y are in the container's coordinates.
  gtk_widget_set_size_request(child, rect.width, rect.height);
  if (GTK_IS_LAYOUT(container_))
    gtk_layout_put(GTK_LAYOUT(container_), child, rect.x, rect.y);
  else
    gtk_fixed_put(GTK_FIXED(container_), child, rect.x, rect.y);
}

// The child must already be placed in this container with PlaceChild.
void Window::MoveChild(GtkWidget* child, const Rect& rect) {
  gtk_widget_set_size_request(child, rect.width, rect.height);
  if (GTK_IS_LAYOUT(container_))
    gtk_layout_move(GTK_LAYOUT(container_), child, rect.x, rect.y);
  else
    gtk_fixed_move(GTK_FIXED(container_), child, rect.x, rect.y);
}

namespace {

// An empty list gives an empty region, which lets nothing through. This differs from a null
// region, which ApplyShapes treats as the whole window.
CairoRegionPtr RegionFromRects(const std::vector<Rect>& rects) {
  std::vector<cairo_rectangle_int_t> cairoRects;
  cairoRects.reserve(rects.size());
  for (const Rect& rect : rects) cairoRects.push_back({rect.x, rect.y, rect.width, rect.height});
  return CairoRegionPtr(cairo_region_create_rectangles(cairoRects.data(), static_cast<int>(cairoRects.size())));
}

}  // namespace

void Window::SetShape(const std::vector<Rect>* region) {
  // A null region clears the shape. The rectangles are kept so that ApplyShapes can set them again
  // when the window is mapped.
  hasShape_ = region != nullptr;
  shape_ = region != nullptr ? *region : std::vector<Rect>{};
  ApplyShapes();
}

void Window::SetInputShape(const std::vector<Rect>* region) {
  hasInputShape_ = region != nullptr;
  inputShape_ = region != nullptr ? *region : std::vector<Rect>{};
  ApplyShapes();
}

void Window::ApplyShapes() {
  GtkWidget* widget = TopLevel();
  // No region: the whole window.
  const CairoRegionPtr shape = hasShape_ ? RegionFromRects(shape_) : nullptr;
  const CairoRegionPtr input = hasInputShape_ ? RegionFromRects(inputShape_) : nullptr;
  // The shape is set on the widget for when it is realized, and on the GdkWindow too if one
  // already exists.
  gtk_widget_shape_combine_region(widget, shape.get());
  gtk_widget_input_shape_combine_region(widget, input.get());
  if (GdkWindow* gdk = gtk_widget_get_window(widget)) {
    gdk_window_shape_combine_region(gdk, shape.get(), 0, 0);
    gdk_window_input_shape_combine_region(gdk, input.get(), 0, 0);
  }
}

// Gives the event handler a way into the protected PreTranslateMessage.
bool Window::DispatchPreFilter(const InputEvent& event) { return PreTranslateMessage(event); }

void Window::OnPaint(cairo_t*, int, int) {}
bool Window::OnButtonPress(const MouseEvent&) { return false; }
bool Window::OnButtonRelease(const MouseEvent&) { return false; }
bool Window::OnMouseMove(const MouseEvent&) { return false; }
void Window::OnMouseLeave() {}
void Window::OnMoved(int, int) {}
void Window::OnResized(int, int) {}
// Because Delete returns TRUE, the window survives a close request; by default the request only
// ends a modal run with IDCANCEL.
void Window::OnCloseRequest() { EndModal(IDCANCEL); }
void Window::OnMapped() {}
void Window::OnWindowStateChanged() {}
bool Window::PreTranslateMessage(const InputEvent&) { return false; }

// F1 to F12 map to 0x70 upward, so F3 gives 0x72. The listed named keys get fixed codes, letters
// and digits return their uppercase character code, and everything else returns 0.
unsigned VirtualKeyFromKeyval(unsigned keyval) {
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return 0x70 + (keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return 13;
    case GDK_KEY_Escape:
      return 27;
    case GDK_KEY_Tab:
      return 9;
    case GDK_KEY_BackSpace:
      return 8;
    case GDK_KEY_space:
      return 32;
    default:
      break;
  }
  // Uppercasing first makes 'a' and 'A' both give 65.
  const guint32 upper = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
  if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) return upper;
  return 0;
}

}  // namespace platform
