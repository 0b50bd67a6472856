/*
 * Keeps a skin button's state machine apart from any window. Each event method updates hover,
 * held, pushed, check and focus flags and returns Effects telling the widget to redraw, open the
 * link or send the click. A SkinButtonGroup holds raw pointers to its members, and each side
 * clears the other's link on destruction so that neither dangles.
 */
#include "controls/SkinButtonState.h"

#include <algorithm>

namespace controls {

ButtonKind KindFromStyle(unsigned style) {
  const unsigned low = style & 0xFFFFu;
  // The check-box test runs first, so a style matching both patterns (e.g. 0xB) is a check box. 9
  // gives 9 & 3 = 1, so it falls through to Radio.
  if ((low & 3u) == 3u) return ButtonKind::CheckBox;
  if ((low & 9u) == 9u) return ButtonKind::Radio;
  return ButtonKind::Push;
}

SkinButtonState::SkinButtonState(ButtonKind kind) : kind_(kind) {}

void SkinButtonState::SetKind(ButtonKind kind) {
  kind_ = kind;
  if (kind_ == ButtonKind::Push) checked_ = false;
}

SkinButtonState::~SkinButtonState() {
  // Leaving the group here keeps the group from later calling Uncheck on a destroyed state.
  if (group_ != nullptr) group_->Remove(*this);
}

SkinButtonState::Effects SkinButtonState::MouseMove(bool overButton) {
  Effects effects;
  if (mouseDown_) {
    // Held: the pushed state follows the cursor, and hover stays off so the over image
    // never shows while the button is held.
    if (overButton != pushed_) {
      pushed_ = overButton;
      effects.redraw = true;
    }
    return effects;
  }
  if (overButton && !hover_) {
    hover_ = true;
    effects.redraw = true;
  } else if (!overButton && hover_) {
    // Outside the button's shape but still inside its rectangle: as good as leaving it.
    hover_ = false;
    effects.redraw = true;
  }
  return effects;
}

SkinButtonState::Effects SkinButtonState::MouseLeave() {
  Effects effects;
  if (hover_) {
    hover_ = false;
    effects.redraw = true;
  }
  return effects;
}

SkinButtonState::Effects SkinButtonState::Press() {
  Effects effects;
  // Each press, including a double click's second, sets openLink, so the link opens on press
  // rather than on release.
  hover_ = false;
  pushed_ = true;
  mouseDown_ = true;
  focused_ = true;
  effects.redraw = true;
  effects.openLink = true;
  return effects;
}

SkinButtonState::Effects SkinButtonState::ReleaseChecks(bool over) {
  Effects effects;
  // Released outside the button: the check is left as it was.
  if (!over) return effects;
  if (kind_ == ButtonKind::CheckBox) effects = SetCheck(!checked_);
  if (kind_ == ButtonKind::Radio) effects = SetCheck(true);
  return effects;
}

SkinButtonState::Effects SkinButtonState::Release(bool overButton) {
  // A release without a preceding press here (e.g. after FocusLost) does nothing.
  if (!mouseDown_) return {};
  Effects effects = ReleaseChecks(overButton);
  mouseDown_ = false;
  pushed_ = false;
  effects.redraw = true;
  effects.click = overButton;
  return effects;
}

SkinButtonState::Effects SkinButtonState::SpaceDown() {
  // The check changes on every SpaceDown call, before and regardless of the pushed state. The
  // click itself comes only at SpaceUp.
  Effects effects = ReleaseChecks(true);
  if (!mouseDown_ && !spaceHeld_) {
    spaceHeld_ = true;
    pushed_ = true;
    effects.redraw = true;
  }
  return effects;
}

SkinButtonState::Effects SkinButtonState::SpaceUp() {
  Effects effects;
  if (!spaceHeld_) return effects;
  spaceHeld_ = false;
  pushed_ = false;
  effects.redraw = true;
  effects.click = true;
  return effects;
}

SkinButtonState::Effects SkinButtonState::FocusGained() {
  Effects effects;
  if (!focused_) {
    focused_ = true;
    effects.redraw = true;
  }
  return effects;
}

SkinButtonState::Effects SkinButtonState::FocusLost() {
  Effects effects;
  // Computed before the flags are cleared, so a redraw is asked only if something visible was set.
  effects.redraw = focused_ || mouseDown_ || spaceHeld_;
  focused_ = false;
  // Losing the focus while held releases the capture without a click.
  mouseDown_ = false;
  spaceHeld_ = false;
  pushed_ = false;
  return effects;
}

SkinButtonState::Effects SkinButtonState::SetEnabled(bool enabled) {
  Effects effects;
  if (enabled_ == enabled) return effects;
  enabled_ = enabled;
  // Disabling drops every transient state; enabling restores none of them.
  if (!enabled) {
    hover_ = false;
    mouseDown_ = false;
    spaceHeld_ = false;
    pushed_ = false;
  }
  effects.redraw = true;
  return effects;
}

SkinButtonState::Effects SkinButtonState::SetCheck(bool checked) {
  Effects effects;
  // A redraw is requested even when the value is unchanged.
  checked_ = kind_ != ButtonKind::Push && checked;
  if (kind_ == ButtonKind::Radio && checked_ && group_ != nullptr) group_->UncheckOthers(*this);
  effects.redraw = true;
  return effects;
}

SkinButtonState::Effects SkinButtonState::Uncheck() {
  Effects effects;
  if (checked_) {
    checked_ = false;
    effects.redraw = true;
  }
  return effects;
}

Face SkinButtonState::FaceToDraw(const AvailableImages& images) const {
  // Precedence: disabled, then pressed or checked, then over, then focus. Without a normal image,
  // over and focus fall back to Plain too.
  if (!enabled_) return images.disabled ? Face::Disabled : Face::Plain;
  if (ShowsPressed()) return images.down ? Face::Down : Face::Plain;
  if (!images.normal) return Face::Plain;
  if (hover_ && images.over) return Face::Over;
  if (focused_ && images.focus) return Face::Focus;
  return Face::Normal;
}

SkinButtonGroup::~SkinButtonGroup() {
  // Members outlive the group safely because their back pointers are cleared here.
  for (SkinButtonState* member : members_) member->group_ = nullptr;
}

void SkinButtonGroup::Add(SkinButtonState& member) {
  // Adding a member twice is ignored, and joining a new group first leaves the old one.
  if (member.group_ == this) return;
  if (member.group_ != nullptr) member.group_->Remove(member);
  member.group_ = this;
  members_.push_back(&member);
}

void SkinButtonGroup::Remove(SkinButtonState& member) {
  std::erase(members_, &member);
  // Cleared only if the member points here, so removing it from a group it never joined leaves its
  // real group intact.
  if (member.group_ == this) member.group_ = nullptr;
}

void SkinButtonGroup::UncheckOthers(const SkinButtonState& checked) {
  for (SkinButtonState* member : members_) {
    if (member == &checked) continue;
    // changed_ fires only for members whose check actually went from on to off, since these
    // changes bypass the widget's own events.
    if (member->Uncheck().redraw && member->changed_) member->changed_();
  }
}

// For example, 5 becomes 2 and -1 becomes 0.
int ClampDrawMode(int mode) { return std::clamp(mode, 0, 2); }
int ClampFocusMargin(int margin) { return std::max(0, margin); }

}  // namespace controls
