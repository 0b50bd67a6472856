#include "launcher/CStandardDialog.h"

#include <cairo.h>

#include "platform/DialogResult.h"

namespace {

platform::Window::Options CompanionOptions(platform::Window* parent) {
  platform::Window::Options options;
  options.decorated = false;
  options.rgba = true;
  // GTK 3.24 gives a window the user cannot resize its children's natural size, and a
  // WebKitGTK 2.50 view's natural size can reach past the image; resizable, it keeps the size
  // it is given. It has no frame to resize it by, and it always follows its owner's size.
  options.resizable = true;
  options.taskbar = false;  // the pair has one taskbar entry, the owner's
  options.transientFor = parent;
  return options;
}

}  // namespace

CStandardDialog::CStandardDialog(int templateId, std::uint32_t colourKey, platform::Window* parent)
    : platform::Window(CompanionOptions(parent)), templateId_(templateId), colourKey_(colourKey) {}

CStandardDialog::~CStandardDialog() = default;

bool CStandardDialog::Create() { return OnInitDialog(); }

bool CStandardDialog::OnInitDialog() { return true; }

void CStandardDialog::OnOK() {
  if (owner_ != nullptr) owner_->EndModal(platform::IDCANCEL);
  EndDialog(platform::IDOK);
}

void CStandardDialog::OnCancel() {
  if (owner_ != nullptr) owner_->EndModal(platform::IDCANCEL);
  EndDialog(platform::IDCANCEL);
}

void CStandardDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
  Hide();
}

void CStandardDialog::DestroyWindow() { Hide(); }

void CStandardDialog::UpdateShape() {
  shapeRegion_ = ControlRegion();
  SetInputShape(&shapeRegion_);
  // Without a compositor the transparent background would show black: cut it away.
  if (IsComposited())
    SetShape(nullptr);
  else
    SetShape(&shapeRegion_);
}

void CStandardDialog::OnPaint(cairo_t* cr, int, int) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  OnPaintBackground(cr);
  cairo_restore(cr);
}

// The window manager's close (Alt+F4) cancels the pair.
void CStandardDialog::OnCloseRequest() { OnCancel(); }

void CStandardDialog::OnMapped() {
  // The window manager may place a newly mapped window where it likes (openbox 3.6 does): back
  // over the owner.
  if (owner_ != nullptr) MoveResize(owner_->Frame());
  UpdateShape();
}

void CStandardDialog::OnMoved(int x, int y) {
  // It can also place it a moment after the map, when the move above has already been made.
  // The companion is never moved on its own, so anywhere but over its owner is such a placement.
  // The owner is asked where it is now: what it last heard can be a frame not yet placed.
  if (owner_ == nullptr) return;
  const platform::Point owner = owner_->ScreenOrigin();
  if (owner.x != x || owner.y != y) Move(owner.x, owner.y);
}
