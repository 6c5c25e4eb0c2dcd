#pragma once
// The running effects of instances' effect components, as level logic moves them from one
// instance to another and steers them with modifier blocks (registered per effect group with
// an instance's component or in an object definition's modifier slot). The slot's own one
// keeps an instance's blocks in its effects component's scale-block list, one per group; it
// knows no running effect yet and no object modifier slot, so nothing is collected, moved or
// steered.
//
//   zyn::RunningEffect* found[zyn::EffectComponents::kMostCollected];
//   uint32_t n = zyn::GetEffectComponents().Collect(source, group, effectId, found, std::size(found));
//   if (!effects.IsAttachedAt(*found[0], target, index)) effects.MoveTo(*found[0], target, value, index);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
/// A running effect of an effect component (the effects system's own record).
struct RunningEffect;

/// A modifier block as level logic hands it to effects (60 bytes): the source record of a
/// scale block, keyed by its group.
struct EffectModifierBlock {
  uint32_t instanceId;  // +0
  float values[5];      // +4
  float first[3];       // +24
  float second[3];      // +36
  uint8_t enabled;      // +48
  uint8_t reserved49[3];
  uint16_t objectId;    // +52
  uint16_t group;       // +54
  uint8_t objectMode;   // +56
  uint8_t reserved57[3];
};
static_assert(sizeof(EffectModifierBlock) == 60);

class EffectComponents {
 public:
  /// The most effects one query collects.
  static constexpr uint32_t kMostCollected = 32;

  virtual ~EffectComponents() = default;
  /// Up to `most` running effects of the instance's effect component with the group and the
  /// effect id, in the component's order; the count (0 without a component).
  virtual uint32_t Collect(Instance& instance, uint16_t group, int32_t effectId, RunningEffect** out, uint32_t most) = 0;
  /// Whether the effect is attached to `target` at attachment `index`, as its owner or as its
  /// second owner.
  virtual bool IsAttachedAt(const RunningEffect& effect, const Instance& target, int32_t index) = 0;
  /// Detaches the effect and attaches it to `target` with the value at attachment `index`.
  virtual void MoveTo(RunningEffect& effect, Instance& target, float value, int32_t index) = 0;
  /// Registers the block with the instance's effect component for the group; false when the
  /// component already holds one for the group (or the instance has no component).
  virtual bool AddModifier(Instance& instance, uint16_t group, const EffectModifierBlock* block) = 0;
  /// Takes the block off the instance's effect component (nothing when it is not there).
  virtual void RemoveModifier(Instance& instance, const EffectModifierBlock* block) = 0;
  /// Puts the block (null: none) in the object definition's modifier slot of the group; false
  /// when the object has no such slot.
  virtual bool SetObjectModifier(uint16_t objectId, uint16_t group, const EffectModifierBlock* block) = 0;
  /// Hands the block to every running effect of the instance in the group.
  virtual void PushModifier(Instance& instance, uint16_t group, const EffectModifierBlock& block) = 0;
  /// Hands the slot's block to the effects its slot lists.
  virtual void PushObjectModifier(uint16_t objectId, uint16_t group) = 0;
};

ServiceSlot<EffectComponents>& EffectComponentsSlot();
inline EffectComponents& GetEffectComponents() { return EffectComponentsSlot().Get(); }

}  // namespace zyn
