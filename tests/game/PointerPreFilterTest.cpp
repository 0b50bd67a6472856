/*
 * Drives a PointerPreFilter through click sequences and checks, event by event, whether each
 * pointer event is consumed and which action it triggers. The filter keeps state between events,
 * so each sequence gets a fresh filter and its steps must be fed in order. A press that begins a
 * multi-click on the title strip decides how the multi-press and release after it are handled.
 * Left multi-clicks on the strip toggle maximise once, right presses and releases are reported to
 * the page, and the middle button passes.
 */
#include "game/PointerPreFilter.h"

#include <gtest/gtest.h>

#include <vector>

using game::PointerAction;
using game::PointerDecision;
using game::PointerInput;
using game::PointerPreFilter;
using Kind = PointerInput::Kind;

namespace {

// One delivered event and the decision the filter must return for it.
struct Step {
  PointerInput input;
  PointerDecision expected;
};

// The aggregate order is kind, button, click count, begins-multi, on-strip and reportable. A plain
// press always carries a count of 1; beginsMulti marks the press GDK sends ahead of a double or
// triple click.
PointerInput Press(int button, bool onStrip, bool beginsMulti = false, bool reportable = true) {
  return {Kind::Press, button, 1, beginsMulti, onStrip, reportable};
}
// Multi-presses and releases never begin a multi-click and are always reportable. Only Multi
// carries a count above one.
PointerInput Multi(int button, int count, bool onStrip) { return {Kind::MultiPress, button, count, false, onStrip, true}; }
PointerInput Release(int button, bool onStrip) { return {Kind::Release, button, 1, false, onStrip, true}; }

// The outcomes the sequences expect: pass to the page, consume silently, consume and toggle
// maximise, or consume and tell the page of a press or release.
constexpr PointerDecision kPass{false, PointerAction::None};
constexpr PointerDecision kTake{true, PointerAction::None};
constexpr PointerDecision kToggle{true, PointerAction::ToggleMaximise};
constexpr PointerDecision kNotifyPress{true, PointerAction::NotifyPress};
constexpr PointerDecision kNotifyRelease{true, PointerAction::NotifyRelease};

}  // namespace

// Each sequence is what GDK delivers for the clicks, in order.
TEST(PointerPreFilter, ClickSequences) {
  struct Sequence {
    const char* what;
    std::vector<Step> steps;
  };
  const Sequence sequences[] = {
      {"a single click on the strip passes (a button there acts, the window may drag)",
       {{Press(1, true), kPass}, {Release(1, true), kPass}}},
      {"a double click on the strip: the second click is taken whole and toggles once",
       {{Press(1, true), kPass},
        {Release(1, true), kPass},
        {Press(1, true, true), kTake},
        {Multi(1, 2, true), kToggle},
        {Release(1, true), kTake}}},
      {"a triple click on the strip: the third click is taken too, without a second toggle",
       {{Press(1, true), kPass},
        {Release(1, true), kPass},
        {Press(1, true, true), kTake},
        {Multi(1, 2, true), kToggle},
        {Release(1, true), kTake},
        {Press(1, true, true), kTake},
        {Multi(1, 3, true), kTake},
        {Release(1, true), kTake}}},
      {"a double click in the page is the page's",
       {{Press(1, false), kPass},
        {Release(1, false), kPass},
        {Press(1, false, true), kPass},
        {Multi(1, 2, false), kPass},
        {Release(1, false), kPass}}},
      {"the page's double click right after a strip double click is still the page's",
       {{Press(1, true, true), kTake},
        {Multi(1, 2, true), kToggle},
        {Release(1, true), kTake},
        {Press(1, false, true), kPass},
        {Multi(1, 2, false), kPass},
        {Release(1, false), kPass}}},
      {"a right double click tells the page of each physical press and release, never of the "
       "synthesised press",
       {{Press(3, false), kNotifyPress},
        {Release(3, false), kNotifyRelease},
        {Press(3, false, true), kNotifyPress},
        {Multi(3, 2, false), kTake},
        {Release(3, false), kNotifyRelease},
        {Press(3, true, true), kNotifyPress},
        {Multi(3, 3, true), kTake},
        {Release(3, true), kNotifyRelease}}},
      {"a right press above the screen is taken and not told",
       {{Press(3, false, false, false), kTake}}},
      {"the middle button passes", {{Press(2, true), kPass}, {Multi(2, 2, true), kPass}, {Release(2, true), kPass}}},
  };
  // A fresh filter per sequence keeps state left by one sequence, such as a strip double click in
  // progress, out of the next. The step index in the message locates the failing event.
  for (const Sequence& sequence : sequences) {
    PointerPreFilter filter;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const PointerDecision got = filter.Decide(sequence.steps[i].input);
      EXPECT_EQ(got.consume, sequence.steps[i].expected.consume) << sequence.what << ", step " << i;
      EXPECT_EQ(got.action, sequence.steps[i].expected.action) << sequence.what << ", step " << i;
    }
  }
}
