/*
 * Provides the slot through which streaming queries the game, starting with a stateless default
 * under which previous focus units are not held by a cinematic and no slot escapes unloading
 * because of a player.
 */
#include "engine/world/streaming/UnitStreamingHooks.h"

namespace zyn {

namespace {

class LeastUnitStreamingHooks final : public UnitStreamingHooks {
 public:
  const void* FindFocusCell(StreamUnit& /*unit*/, const Vector3& /*position*/) override { return nullptr; }
  bool IsCinematicActive() override { return false; }
  bool IsPlayerUnit(const StreamUnit& /*unit*/) override { return false; }
  void OnEffectsUnitsChanged() override {}
  void ResetRawInput() override {}
  void OnScriptUnitStarted(StreamUnit& /*unit*/) override {}
};

}  // namespace

ServiceSlot<UnitStreamingHooks>& UnitStreamingHooksSlot() {
  static LeastUnitStreamingHooks least;
  static ServiceSlot<UnitStreamingHooks> slot(least);
  return slot;
}

}  // namespace zyn
