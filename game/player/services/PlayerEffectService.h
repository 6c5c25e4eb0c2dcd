#pragma once
// What the player's animation alarms ask of the effects code above it: an alarm's effect is
// spawned at a bone of the player's instance, from the object's effect data or from the
// playing animation's. The least effects side spawns nothing.
//
//   zyn::GetPlayerEffectService().SpawnAlarmEffect(*hero, bone, instruction, bytes, true);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerEffectService {
 public:
  virtual ~PlayerEffectService() = default;
  /// Spawns the effect an alarm instruction names at a bone of the player's instance, from
  /// the object's effect data (`objectEffects`) or from the animation's.
  virtual void SpawnAlarmEffect(Instance& player, uint32_t bone, const uint8_t* instruction, uint32_t bytes,
                                bool objectEffects) = 0;
  /// The foot-effect table of the player's object effect data and its size in bytes as
  /// loaded; false when the instance has none.
  virtual bool GetEffectTable(Instance& player, const uint8_t** table, uint32_t* bytes) = 0;
};

class LeastPlayerEffectService final : public PlayerEffectService {
 public:
  void SpawnAlarmEffect(Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(Instance&, const uint8_t**, uint32_t*) override { return false; }
};

ServiceSlot<PlayerEffectService>& PlayerEffectServiceSlot();
inline PlayerEffectService& GetPlayerEffectService() { return PlayerEffectServiceSlot().Get(); }

}  // namespace zyn
