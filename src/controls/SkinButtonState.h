#pragma once
// What a skin button shows and does, apart from any window: hover, the pushed state kept in
// step with the cursor while the left button is held, the check state of check-box and radio
// kinds, and which image a drawing uses. The button widget feeds it the pointer's and keys'
// events and acts on the effects it returns.
#include <functional>
#include <vector>

namespace controls {

// 0 push button, 2 check box, 4 radio button (the values the owners know).
enum class ButtonKind { Push = 0, CheckBox = 2, Radio = 4 };

// The kind a button style asks for: auto check box when (style & 3) == 3, else auto radio
// button when (style & 9) == 9, else push button.
ButtonKind KindFromStyle(unsigned style);

// Which image a drawing paints; Face::Plain is the plain button-face fill used when the
// state's image is missing.
enum class Face { Normal, Down, Over, Disabled, Focus, Plain };

struct AvailableImages {
  bool normal = false;
  bool down = false;
  bool over = false;
  bool disabled = false;
  bool focus = false;
};

class SkinButtonGroup;

class SkinButtonState {
 public:
  struct Effects {
    bool redraw = false;
    bool openLink = false;  // a press: the link address (if any) opens now
    bool click = false;     // released over the button: the owner gets the command
  };

  explicit SkinButtonState(ButtonKind kind = ButtonKind::Push);
  ~SkinButtonState();
  SkinButtonState(const SkinButtonState&) = delete;
  SkinButtonState& operator=(const SkinButtonState&) = delete;

  ButtonKind Kind() const { return kind_; }
  // The kind is fixed when the button's window is made; a push button loses any check.
  void SetKind(ButtonKind kind);
  bool Checked() const { return checked_; }
  bool Hover() const { return hover_; }
  bool MouseDown() const { return mouseDown_; }
  bool Pushed() const { return pushed_; }
  bool Focused() const { return focused_; }
  bool Enabled() const { return enabled_; }

  // overButton: the cursor is over this button (inside its shape).
  Effects MouseMove(bool overButton);
  Effects MouseLeave();
  // A left press; a double click's second press counts as one more press.
  Effects Press();
  Effects Release(bool overButton);
  // The space bar, as the platform button handles it: down pushes, up clicks.
  Effects SpaceDown();
  Effects SpaceUp();
  Effects FocusGained();
  Effects FocusLost();
  Effects SetEnabled(bool enabled);

  // Checks or unchecks; a push button stays unchecked. Checking a radio button unchecks every
  // other member of its group.
  Effects SetCheck(bool checked);
  // The group's request to clear the check.
  Effects Uncheck();

  // Told whenever the state changes from outside its own events (a group member unchecks it).
  void SetChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

  Face FaceToDraw(const AvailableImages& images) const;
  // A pressed or checked button shows its down image and moves its caption by (1, 1).
  bool ShowsPressed() const { return pushed_ || checked_; }

 private:
  friend class SkinButtonGroup;
  Effects ReleaseChecks(bool over);

  ButtonKind kind_;
  bool checked_ = false;
  bool hover_ = false;
  bool mouseDown_ = false;  // the left button went down here and has not come up
  bool pushed_ = false;     // the platform button's pushed state
  bool spaceHeld_ = false;
  bool focused_ = false;
  bool enabled_ = true;
  SkinButtonGroup* group_ = nullptr;
  std::function<void()> changed_;
};

// Buttons that uncheck each other: checking a radio button clears the others' checks.
class SkinButtonGroup {
 public:
  SkinButtonGroup() = default;
  ~SkinButtonGroup();
  SkinButtonGroup(const SkinButtonGroup&) = delete;
  SkinButtonGroup& operator=(const SkinButtonGroup&) = delete;

  void Add(SkinButtonState& member);
  void Remove(SkinButtonState& member);
  bool Empty() const { return members_.empty(); }
  // Every member but the given one gets Uncheck.
  void UncheckOthers(const SkinButtonState& checked);

 private:
  std::vector<SkinButtonState*> members_;
};

// Draw modes: 0 natural size, 1 stretched, 2 tiled; others are clamped into that range.
int ClampDrawMode(int mode);
// A focus margin below zero counts as zero.
int ClampFocusMargin(int margin);

}  // namespace controls
