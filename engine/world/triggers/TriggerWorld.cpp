/*
 * Supplies the fallback trigger world behind the service slot: questions get empty or offline
 * answers and deliveries are dropped, so callers need no null check when no game layer has
 * installed its own.
 */
#include "engine/world/triggers/TriggerWorld.h"

namespace zyn {

namespace {
class LeastTriggerWorld final : public TriggerWorld {
 public:
  uint32_t PlayerCount() override { return 0; }
  Instance* PlayerInstance(uint32_t /*index*/) override { return nullptr; }
  bool PlayerOutOfPlay(uint32_t /*index*/) override { return false; }
  bool PlayerHidden(uint32_t /*index*/) override { return false; }
  int32_t PlayerTeam(uint32_t /*index*/) override { return 0; }
  bool IsNetworkGame() override { return false; }
  // Goes with IsNetworkGame being false: without peers each instance is owned here and none is a
  // replica.
  bool IsOwnedHere(Instance& /*instance*/) override { return true; }
  bool IsReplicaCopy(Instance& /*instance*/) override { return false; }
  bool IsPlayerClass(Instance& /*instance*/) override { return false; }
  uint32_t ScriptHandle(Instance& /*instance*/) override { return 0; }
  bool HasScriptComponent(Instance& /*instance*/) override { return false; }
  bool ScriptTypeMatches(Instance& /*instance*/, uint32_t /*groupKey*/) override { return false; }
  bool IsHandleLive(uint32_t /*handle*/) override { return false; }
  void RaisePlaneEvent(TriggerPlane& /*plane*/, uint32_t /*event*/, Instance& /*other*/) override {}
  void RaiseVolumeEvent(uint32_t /*volumeHandle*/, uint32_t /*event*/, uint32_t /*first*/, uint32_t /*second*/) override {}
  void SendListenerEvent(void* /*listener*/, const char* /*name*/, uint32_t /*uniqueId*/) override {}
};
}  // namespace

ServiceSlot<TriggerWorld>& TriggerWorldSlot() {
  // Declared before the slot that is built on it, so it is constructed first and destroyed last;
  // both are made on the first call.
  static LeastTriggerWorld least;
  static ServiceSlot<TriggerWorld> slot(least);
  return slot;
}

}  // namespace zyn
