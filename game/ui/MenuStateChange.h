#pragma once
// What the menu states tell the rest of the game: the ids that name no state or every state,
// and the "evMenuStateChanged" broadcast each entry, leaving and exit sends.
//
//   zyn::BroadcastMenuStateChange(zyn::MenuStateChange::kMenuStateEntered, below, entered);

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

}  // namespace zyn
