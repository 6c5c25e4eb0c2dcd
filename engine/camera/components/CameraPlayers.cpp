#include "engine/camera/components/CameraPlayers.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

class LeastCameraPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return 0; }
  CameraPlayer Get(uint32_t) override { return {}; }
  bool IsLookInverted(bool) override { return false; }
  bool FindTargetingEntry(InstanceHandle, uint32_t*) override { return false; }
};

}  // namespace

ServiceSlot<CameraPlayers>& CameraPlayersSlot() {
  // Constructed before the slot that refers to it, and therefore destroyed after it.
  static LeastCameraPlayers least;
  static ServiceSlot<CameraPlayers> slot(least);
  return slot;
}

bool FindCameraPlayer(InstanceHandle instance, CameraPlayer* out) {
  CameraPlayers& players = CameraPlayersSlot().Get();
  const uint32_t count = players.Count();
  for (uint32_t i = 0; i < count; ++i) {
    const CameraPlayer player = players.Get(i);
    // The first match wins; without one `out` is left untouched.
    if (player.instance == instance) {
      *out = player;
      return true;
    }
  }
  return false;
}

PlayerControls* GetInstancePlayerControls(InstanceHandle instance) {
  CameraPlayer player;
  return FindCameraPlayer(instance, &player) ? player.controls : nullptr;
}

bool IsAimAssistTargetable(const Instance* instance) {
  constexpr uint32_t kObjectNotTargetable = 1u << 1;
  constexpr uint32_t kEntryRefused = 1u << 0;
  if (instance == nullptr) return false;
  if (instance->objectData != nullptr && (instance->objectData->flagWord & kObjectNotTargetable) != 0) return false;
  const bool corpse = (instance->flags & Instance::kCorpse) != 0;
  uint32_t entry = 0;
  // The entry overrules the corpse flag: an NPC corpse whose entry has bit 0 clear can still be
  // targeted, while one without an entry falls through to the corpse test.
  if ((instance->flags & Instance::kNpcFlag) != 0 &&
      CameraPlayersSlot().Get().FindTargetingEntry(instance->handle, &entry)) {
    return (entry & kEntryRefused) == 0;
  }
  return !corpse;
}

}  // namespace zyn
