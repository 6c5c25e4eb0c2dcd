#pragma once
// The markup tests of the flag-word selectors 601, 602, 603 and 628, which the traversal code
// owns: a named hook that it fills at start-up. Until then each test fails.
//
//   zyn::GetMarkupSelectorTests().test601 = &TraversalTest601;   // traversal start-up

namespace zyn {

struct Markup;
class StateControl;

struct MarkupSelectorTests {
  /// A markup predicate with a traversal-tuning threshold.
  bool (*test601)(const Markup* markup) = nullptr;
  /// The owner's distance test against the markup.
  bool (*test602)(StateControl* ctx, const Markup* markup) = nullptr;
  bool (*test603)(const Markup* markup) = nullptr;
  /// The state control's test of the markup at a position along it.
  bool (*test628)(StateControl* ctx, const Markup* markup, float x) = nullptr;
};

/// The hook in force (its unset tests answer false).
MarkupSelectorTests& GetMarkupSelectorTests();

}  // namespace zyn
