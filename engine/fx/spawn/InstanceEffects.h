#pragma once
// The effects an instance carries, as gameplay steers them: their intensity, clearing them,
// playing an effect sequence on the instance a stretch of effect frames at a time, and the
// scale of the fire emitters of its flames. The slot's own one works on the effects system:
// the instance's emitters, its effects, and the command lists of effect resources, played as
// FX instances play theirs.
//
//   zyn::InstanceEffects& effects = zyn::GetInstanceEffects();
//   effects.SetIntensity(*instance, 0.5f);
//   zyn::EffectSequence sequence = effects.FindEffectSequence(resourceId);
//   bool ended = effects.PlayEffectSequence(*instance, sequence, last, now, 0, 0, nullptr);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The bytes of an effect sequence as the effect player reads them (a loaded resource's, or
/// the ones a graph carries up to the end of its block); empty for none. The player checks
/// what it reads against `size`.
struct EffectSequence {
  const uint8_t* bytes = nullptr;
  size_t size = 0;

  bool Empty() const { return bytes == nullptr || size == 0; }
};

/// What a play of a sequence puts in place of the sequence's own values: three vectors and
/// a 16-bit value, each in force while its flag is set.
struct EffectOverrides {
  static constexpr uint8_t kFirstVector = 0x08;
  static constexpr uint8_t kSecondVector = 0x10;
  static constexpr uint8_t kThirdVector = 0x40;
  static constexpr uint8_t kValue = 0x80;

  Vector3 first = {};
  Vector3 second = {};
  Vector3 third = {};
  uint16_t value = 0;
  uint8_t flags = 0;
};

class InstanceEffects {
 public:
  virtual ~InstanceEffects() = default;
  /// Applies an intensity to every effect of the instance's effect component (nothing
  /// without one).
  virtual void SetIntensity(Instance& instance, float intensity) = 0;
  /// Stops and removes every effect playing on the instance.
  virtual void ClearEffects(Instance& instance) = 0;
  /// The loaded effect-sequence resource of the id; empty when unknown or not yet loaded.
  virtual EffectSequence FindEffectSequence(uint32_t resourceId) = 0;
  /// Plays the sequence on the instance from effect frame `from` to `to` with its two
  /// parameters and, when given, the overrides; true once the sequence has ended.
  virtual bool PlayEffectSequence(Instance& instance, const EffectSequence& sequence, int32_t from, int32_t to,
                                  int32_t first, int32_t second, const EffectOverrides* overrides) = 0;
  /// The effect frames one game frame advances.
  virtual int32_t EffectFrameStep() = 0;
  /// Scales the fire emitter of the instance's flame point `emitter` (nothing for a point it
  /// does not have).
  virtual void SetFireEmitterScale(Instance& instance, uint32_t emitter, float scale) = 0;
};

/// The effects system's own (the slot's default): intensity and fire scale go to the
/// instance's emitters, clearing kills every effect of the instance, a sequence is an effect
/// resource's command list and steps by the effect clocks' whole frames.
class SpawnedInstanceEffects final : public InstanceEffects {
 public:
  /// Emitter scale the intensity sets (the alpha scale, the emitters' step intensity).
  static constexpr int kIntensityScale = 3;
  /// Emitter scales a fire scale sets: the particle count and size.
  static constexpr int kFireCountScale = 0;
  static constexpr int kFireSizeScale = 2;

  void SetIntensity(Instance& instance, float intensity) override;
  void ClearEffects(Instance& instance) override;
  EffectSequence FindEffectSequence(uint32_t resourceId) override;
  bool PlayEffectSequence(Instance& instance, const EffectSequence& sequence, int32_t from, int32_t to, int32_t first,
                          int32_t second, const EffectOverrides* overrides) override;
  int32_t EffectFrameStep() override;
  void SetFireEmitterScale(Instance& instance, uint32_t emitter, float scale) override;
};

ServiceSlot<InstanceEffects>& InstanceEffectsSlot();
inline InstanceEffects& GetInstanceEffects() { return InstanceEffectsSlot().Get(); }

}  // namespace zyn
