#pragma once
// The ids of the menu states pushed, with the shown and the pending state: what is kept of
// the menu states while the menu screens themselves are not built.
//
//   zyn::MenuStateStack states;
//   states.Push(zyn::kMenuStatePause);     // shown: 49
//   states.Close(zyn::kMenuStatePause);    // shown: the one below, or none
//   states.pendingIndex = zyn::kMenuPendingExitAll;  states.ApplyPending();   // all left

#include <cstdint>

namespace zyn {

/// The pending id that leaves every menu state.
constexpr uint16_t kMenuPendingExitAll = 254;
/// The current index while no menu state is shown.
constexpr uint16_t kMenuStateNone = 0xFFFF;
/// A menu-state id that names none (an empty stack's top, a change's missing side).
constexpr int32_t kNoMenuState = -1;

/// The payload of "evMenuStateChanged", broadcast without instance: the phase (kMenuStateEntered,
/// kMenuStateLeft, kMenuStateLeaving), then the state left or below and the state entered or
/// left for.
struct MenuStateChange {
  static constexpr int32_t kMenuStateEntered = 0;
  static constexpr int32_t kMenuStateLeft = 1;
  static constexpr int32_t kMenuStateLeaving = 2;
  int32_t phase;
  int32_t first;
  int32_t second;
};
/// Broadcasts "evMenuStateChanged" with the change.
void BroadcastMenuStateChange(int32_t phase, int32_t first, int32_t second);

class MenuStateStack {
 public:
  /// Ids kept at most; a push beyond them is ignored.
  static constexpr int kDepth = 16;

  /// Pushes `id`, which becomes the shown state.
  void Push(int32_t id);
  /// Leaves every state.
  void Clear();
  /// True when `id` is on the stack.
  bool Contains(int32_t id) const;
  /// Takes `id` off the stack; the top becomes the shown state. False when it is not there.
  bool Close(int32_t id);
  /// Takes the top id off; the one below becomes the shown state. False when empty.
  bool Pop();
  /// Puts `id` in place of the top id. False when empty.
  bool ReplaceTop(int32_t id);
  /// The top id, kNoMenuState when empty.
  int32_t Top() const { return depth_ > 0 ? ids_[depth_ - 1] : kNoMenuState; }
  /// Leaves every state when kMenuPendingExitAll is pending; nothing is pending after.
  void ApplyPending();

  uint16_t currentIndex = kMenuStateNone;  ///< the shown state, kMenuStateNone for none
  uint16_t pendingIndex = kMenuStateNone;  ///< kMenuPendingExitAll leaves all at ApplyPending

 private:
  int32_t ids_[kDepth] = {};
  int32_t depth_ = 0;
};

}  // namespace zyn
