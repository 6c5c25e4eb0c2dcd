#include "engine/collision/broadphase/EntryBroadPhase.h"

#include "engine/collision/broadphase/BroadPhase.h"

namespace zyn {
namespace {

/// The capacities the game's collision world is created with.
constexpr BroadPhaseSettings kGameBroadPhase{1900, 500, 10000};

}  // namespace

ServiceSlot<EntryBroadPhase>& EntryBroadPhaseSlot() {
  static BroadPhase standing(kGameBroadPhase);
  static ServiceSlot<EntryBroadPhase> slot(standing, ServiceDefault::kReal);
  return slot;
}

EntryBroadPhase& GetEntryBroadPhase() { return EntryBroadPhaseSlot().Get(); }

}  // namespace zyn
