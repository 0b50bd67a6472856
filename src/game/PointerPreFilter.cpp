#include "game/PointerPreFilter.h"

#include <utility>

namespace game {

PointerDecision PointerPreFilter::Decide(const PointerInput& input) {
  using Kind = PointerInput::Kind;
  if (input.button == 3) {
    // Only physical presses and releases reach the page; the engine never sees any of them,
    // so it never shows its own menu.
    if (input.kind == Kind::MultiPress || !input.reportable) return {true, PointerAction::None};
    return {true, input.kind == Kind::Press ? PointerAction::NotifyPress : PointerAction::NotifyRelease};
  }
  if (input.button != 1) return {};

  switch (input.kind) {
    case Kind::Press:
      // A second or third press on the strip is part of the double click, not a click of its
      // own: neither a button under it nor the window sees it, nor its release.
      multiClickTaken_ = input.beginsMultiClick && input.onTitleStrip;
      swallowLeftRelease_ = multiClickTaken_;
      return {multiClickTaken_, PointerAction::None};
    case Kind::MultiPress: {
      const bool taken = std::exchange(multiClickTaken_, false);
      if (!taken) return {};  // elsewhere the page has its own double click
      return {true, input.clickCount == 2 ? PointerAction::ToggleMaximise : PointerAction::None};
    }
    case Kind::Release:
      return {std::exchange(swallowLeftRelease_, false), PointerAction::None};
  }
  return {};
}

}  // namespace game
