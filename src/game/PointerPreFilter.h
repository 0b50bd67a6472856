#pragma once
// What the game window's pre-filter does with mouse buttons, for the window and every child
// (buttons, the page). The system reports a double click as press, release, press, a
// synthesised double-click press, release (a triple click adds press, triple-click press,
// release). On the title strip the whole second (and third) click is taken: a strip button
// sees one press and acts once, and the double click toggles maximise/restore. Right-button
// presses and releases belong to the page's script, once per physical press and release; the
// synthesised multi-click presses are dropped. Anything else passes on.
namespace game {

struct PointerInput {
  enum class Kind { Press, MultiPress, Release };
  Kind kind = Kind::Press;
  int button = 1;                 // 1 left, 2 middle, 3 right
  int clickCount = 1;             // MultiPress: 2 or 3
  bool beginsMultiClick = false;  // Press: a multi-click press of the system follows it
  bool onTitleStrip = false;      // not full screen, and the point lies on the strip
  bool reportable = true;         // the screen point's y is not negative
};

enum class PointerAction { None, ToggleMaximise, NotifyPress, NotifyRelease };

struct PointerDecision {
  bool consume = false;
  PointerAction action = PointerAction::None;
  bool operator==(const PointerDecision&) const = default;
};

class PointerPreFilter {
 public:
  PointerDecision Decide(const PointerInput& input);

 private:
  bool multiClickTaken_ = false;   // the left press that began a multi-click was consumed
  bool swallowLeftRelease_ = false;
};

}  // namespace game
