#pragma once
// What the player asks of the effects code above it: an alarm's effect is spawned at a bone
// of her instance, from the object's effect data or from the playing animation's; her foot
// steps read her effect table; her timed attachments keep their points in a target's
// animated frame and apply their effects; her items fade; her effect override moves her
// effect component's value; her attachment effects (the effects of her object data, by index,
// hung on her attach points) start and stop. The least effects side has no table and no
// animated frames, and spawns, applies and attaches nothing.
//
//   zyn::GetPlayerEffectService().SpawnAlarmEffect(*hero, bone, instruction, bytes, true);

#include <cstdint>

#include "engine/core/math/Vector.h"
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
  /// The world point in the target's animated frame; false when the target has none.
  virtual bool ToAnimatedFrame(Instance& target, const Vector3& world, Vector3* local) = 0;
  /// A point of the target's animated frame in the world; false when the target has none.
  virtual bool FromAnimatedFrame(Instance& target, const Vector3& local, Vector3* world) = 0;
  /// The value of the instance's effect component; false (out unchanged) without one.
  virtual bool GetEffectValue(Instance& instance, float* value) = 0;
  /// Sets that value; nothing without an effect component.
  virtual void SetEffectValue(Instance& instance, float value) = 0;
  /// An item's effect component takes the fade word (4096: faded at once, 0: no fade).
  virtual void SetFadeWord(Instance& item, float fade) = 0;
  /// The game's effect service applies an effect to the target from the source at a point.
  virtual void ApplyTimedEffect(uint32_t effectId, Instance& target, Instance& source, const Vector3& point,
                                const Vector3& vector) = 0;
  /// Starts the attachment effect at `index` of the player's object effect data on her
  /// instance; nothing for an index her data has none at.
  virtual void StartAttachmentEffect(Instance& player, uint32_t index) = 0;
  /// Stops every attachment effect running on the player's instance.
  virtual void StopAttachmentEffects(Instance& player) = 0;
};

class LeastPlayerEffectService final : public PlayerEffectService {
 public:
  void SpawnAlarmEffect(Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(Instance&, const uint8_t**, uint32_t*) override { return false; }
  bool ToAnimatedFrame(Instance&, const Vector3&, Vector3*) override { return false; }
  bool FromAnimatedFrame(Instance&, const Vector3&, Vector3*) override { return false; }
  void ApplyTimedEffect(uint32_t, Instance&, Instance&, const Vector3&, const Vector3&) override {}
  void SetFadeWord(Instance&, float) override {}
  bool GetEffectValue(Instance&, float*) override { return false; }
  void SetEffectValue(Instance&, float) override {}
  void StartAttachmentEffect(Instance&, uint32_t) override {}
  void StopAttachmentEffects(Instance&) override {}
};

ServiceSlot<PlayerEffectService>& PlayerEffectServiceSlot();
inline PlayerEffectService& GetPlayerEffectService() { return PlayerEffectServiceSlot().Get(); }

}  // namespace zyn
