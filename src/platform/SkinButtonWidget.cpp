/*
 * Wraps a GTK drawing area placed in a parent Window and turns its GDK signals into calls on the
 * owner's Handlers. The constructor creates and sinks the widget and connects each signal to a
 * static member of SkinButtonSignals, with this as user data. It then places the widget in the
 * parent. The destructor disconnects those handlers before destroying the widget. Pointer events
 * become MouseEvents through MouseFrom. A press counts only inside the stored rectangle and the
 * optional hitTest shape. DrawCaption is a static helper that a draw handler can use.
 */
#include "platform/SkinButtonWidget.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/GObjectPtr.h"

namespace platform {

namespace {

// Converts a GDK pointer position to a MouseEvent by truncating each coordinate toward zero, so x
// = 12.7 gives 12. Of the modifier state, only whether button 1 is held is kept. The button field
// is not set here; Press and Release set it.
MouseEvent MouseFrom(double x, double y, double rootX, double rootY, unsigned state, std::uint32_t time) {
  MouseEvent mouse;
  mouse.x = static_cast<int>(x);
  mouse.y = static_cast<int>(y);
  // Coordinates left of or above the widget round toward zero; keep them outside.
  if (x < 0 && mouse.x == 0) mouse.x = -1;
  // For example, y = -0.4 truncates to 0 and is set to -1 here, so Inside rejects it instead of
  // counting it as the first row.
  if (y < 0 && mouse.y == 0) mouse.y = -1;
  mouse.screenX = static_cast<int>(rootX);
  mouse.screenY = static_cast<int>(rootY);
  mouse.leftHeld = (state & GDK_BUTTON1_MASK) != 0;
  mouse.time = time;
  return mouse;
}

// Lets unique_ptr free the font description from pango_font_description_from_string.
struct PangoFontDescriptionDeleter {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};

}  // namespace

// Static GTK callbacks that receive the SkinButtonWidget as user data; it is a friend so that it
// can read handlers_ and rect_. Returning TRUE stops the event there, and FALSE lets GTK pass it
// on to the parent.
struct SkinButtonSignals {
  static gboolean Draw(GtkWidget* widget, cairo_t* cr, SkinButtonWidget* self) {
    if (self->handlers_.draw)
      self->handlers_.draw(cr, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    return TRUE;
  }
  // A point counts only within rect_'s width and height, measured from the widget's origin. Within
  // that, it counts only where hitTest, if set, accepts it.
  static bool Inside(SkinButtonWidget* self, int x, int y) {
    if (x < 0 || y < 0 || x >= self->rect_.width || y >= self->rect_.height) return false;
    return !self->handlers_.hitTest || self->handlers_.hitTest(x, y);
  }
  // Only the left button is handled; any other button returns FALSE so the parent gets it. A press
  // outside the shape also returns FALSE, which is how such presses reach the parent window. Focus
  // is taken before the press handler runs.
  static gboolean Press(GtkWidget* widget, GdkEventButton* event, SkinButtonWidget* self) {
    if (event->button != 1) return FALSE;
    // GDK 3.24 reports a double click's second press both as a press and as a double-click
    // event; the press alone counts.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    MouseEvent mouse = MouseFrom(event->x, event->y, event->x_root, event->y_root, event->state, event->time);
    mouse.button = 1;
    if (!Inside(self, mouse.x, mouse.y)) return FALSE;
    if (gtk_widget_get_can_focus(widget)) gtk_widget_grab_focus(widget);
    if (self->handlers_.press) self->handlers_.press(mouse);
    return TRUE;
  }
  // Unlike a press, a release is not tested against the shape. It reaches the handler wherever the
  // cursor is, so the owner sees a press that ends outside.
  static gboolean Release(GtkWidget*, GdkEventButton* event, SkinButtonWidget* self) {
    if (event->button != 1) return FALSE;
    MouseEvent mouse = MouseFrom(event->x, event->y, event->x_root, event->y_root, event->state, event->time);
    mouse.button = 1;
    if (self->handlers_.release) self->handlers_.release(mouse);
    return TRUE;
  }
  // Motion and Enter both feed the motion handler and return FALSE, so the event stays available
  // to other handlers.
  static gboolean Motion(GtkWidget*, GdkEventMotion* event, SkinButtonWidget* self) {
    MouseEvent mouse = MouseFrom(event->x, event->y, event->x_root, event->y_root, event->state, event->time);
    if (self->handlers_.motion) self->handlers_.motion(mouse);
    return FALSE;
  }
  static gboolean Enter(GtkWidget*, GdkEventCrossing* event, SkinButtonWidget* self) {
    MouseEvent mouse = MouseFrom(event->x, event->y, event->x_root, event->y_root, event->state, event->time);
    if (self->handlers_.motion) self->handlers_.motion(mouse);
    return FALSE;
  }
  static gboolean Leave(GtkWidget*, GdkEventCrossing*, SkinButtonWidget* self) {
    if (self->handlers_.leave) self->handlers_.leave();
    return FALSE;
  }
  // One callback serves both focus-in and focus-out; event->in tells which.
  static gboolean Focus(GtkWidget*, GdkEventFocus* event, SkinButtonWidget* self) {
    if (self->handlers_.focus) self->handlers_.focus(event->in != 0);
    return FALSE;
  }
  // With no key handler every key goes on to the parent. Otherwise the handler's answer, given the
  // translated key code and whether this is a press, decides whether GTK propagates the key.
  static gboolean Key(GtkWidget*, GdkEventKey* event, SkinButtonWidget* self) {
    if (!self->handlers_.key) return FALSE;
    return self->handlers_.key(VirtualKeyFromKeyval(event->keyval), event->type == GDK_KEY_PRESS);
  }
};

SkinButtonWidget::SkinButtonWidget(Window& parent, const Rect& rect, Handlers handlers)
    : parent_(parent), rect_(rect), handlers_(std::move(handlers)) {
  // The widget keeps a reference of its own, so that it goes only with this object.
  widget_.reset(GTK_WIDGET(g_object_ref_sink(gtk_drawing_area_new())));
  GtkWidget* widget = widget_.get();
  // Made focusable so that key events and GrabFocus can reach it. The mask asks for every event
  // the signals below rely on.
  gtk_widget_set_can_focus(widget, TRUE);
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK |
                                    GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  // Each connection carries this as its data, so the destructor can remove them all at once by
  // that pointer.
  g_signal_connect(widget, "draw", G_CALLBACK(SkinButtonSignals::Draw), this);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(SkinButtonSignals::Press), this);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(SkinButtonSignals::Release), this);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(SkinButtonSignals::Motion), this);
  g_signal_connect(widget, "enter-notify-event", G_CALLBACK(SkinButtonSignals::Enter), this);
  g_signal_connect(widget, "leave-notify-event", G_CALLBACK(SkinButtonSignals::Leave), this);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(SkinButtonSignals::Focus), this);
  g_signal_connect(widget, "focus-out-event", G_CALLBACK(SkinButtonSignals::Focus), this);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(SkinButtonSignals::Key), this);
  g_signal_connect(widget, "key-release-event", G_CALLBACK(SkinButtonSignals::Key), this);
  parent_.PlaceChild(widget, rect_);
  // A drawing area means nothing to assistive technology: this one is a button.
  if (AtkObject* accessible = gtk_widget_get_accessible(widget)) atk_object_set_role(accessible, ATK_ROLE_PUSH_BUTTON);
}

// Disconnecting first means any signal emitted while the widget is destroyed finds no callback
// into this object. widget_ then drops its own reference as the object ends.
SkinButtonWidget::~SkinButtonWidget() {
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  gtk_widget_destroy(widget_.get());
}

void SkinButtonWidget::Show() { gtk_widget_show(widget_.get()); }
void SkinButtonWidget::Hide() { gtk_widget_hide(widget_.get()); }
bool SkinButtonWidget::IsVisible() const { return gtk_widget_get_visible(widget_.get()); }

// rect_ is updated before the move so that Inside tests later presses against the new size.
void SkinButtonWidget::MoveTo(const Rect& rect) {
  rect_ = rect;
  parent_.MoveChild(widget_.get(), rect_);
}

void SkinButtonWidget::Redraw() { gtk_widget_queue_draw(widget_.get()); }
void SkinButtonWidget::SetSensitive(bool sensitive) { gtk_widget_set_sensitive(widget_.get(), sensitive); }

// An empty string removes the tooltip rather than setting an empty one.
void SkinButtonWidget::SetTooltip(const std::string& utf8) {
  gtk_widget_set_tooltip_text(widget_.get(), utf8.empty() ? nullptr : utf8.c_str());
}

void SkinButtonWidget::SetAccessibleName(const std::string& utf8) {
  if (AtkObject* accessible = gtk_widget_get_accessible(widget_.get())) atk_object_set_name(accessible, utf8.c_str());
}

void SkinButtonWidget::GrabFocus() { gtk_widget_grab_focus(widget_.get()); }

// Does nothing for empty text or an empty rectangle. The font comes from gtk-font-name in
// GtkSettings, with Sans 9 when there is no settings object or no name.
void SkinButtonWidget::DrawCaption(cairo_t* cr, const Rect& rect, const std::string& utf8, std::uint32_t colour) {
  if (utf8.empty() || rect.width <= 0 || rect.height <= 0) return;
  gchar* name = nullptr;
  if (GtkSettings* settings = gtk_settings_get_default()) g_object_get(settings, "gtk-font-name", &name, nullptr);
  const GCharPtr fontName(name);
  std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter> font(
      pango_font_description_from_string(fontName != nullptr ? fontName.get() : "Sans 9"));

  const GObjectPtr<PangoLayout> owned(pango_cairo_create_layout(cr));
  PangoLayout* layout = owned.get();
  pango_layout_set_font_description(layout, font.get());
  // Single-paragraph mode shows line breaks as glyphs instead of starting new lines, so the
  // caption stays on one line.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  int textWidth = 0;
  int textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);

  // Save and restore keep the clip and the source colour from leaking into the caller's later
  // drawing.
  cairo_save(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  // COLORREF holds red in the low byte, then green, then blue. For example, 0x0000FF gives (1, 0,
  // 0), pure red.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
  // Integer division centres the text. Text wider than rect gets a negative offset: width 40 with
  // text 50 starts at rect.x - 5, and the clip trims both sides.
  cairo_move_to(cr, rect.x + (rect.width - textWidth) / 2, rect.y + (rect.height - textHeight) / 2);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace platform
