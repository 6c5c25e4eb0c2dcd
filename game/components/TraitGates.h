#pragma once
// The trait tests of items, vision and object data built on CharacterHasTrait: whether an
// item's holder has the traits the item needs, the scale a trait gives an object's effect,
// and the gate that lets highlight vision show a target.
//
//   if (!zyn::HolderHasRequiredTraits(member.holder, definition.requiredTraits)) return;
//   float scale = zyn::GetTraitScale(viewer, scales);
//   if (zyn::HighlightTraitGate(viewer, target, requiredItem)) ...

#include <cstdint>
#include <span>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;

/// One entry of an object's trait-scale list.
struct TraitScale {
  uint16_t item;
  float scale;
};

/// The required item number of a highlight that needs no trait.
inline constexpr uint32_t kNoRequiredTrait = 0xFFFF;

/// True when `required` is empty; false when the holder handle does not resolve; else true
/// only when the holder has every listed trait.
bool HolderHasRequiredTraits(InstanceHandle holder, std::span<const uint16_t> required);
/// The scale of the first entry whose trait the instance has; 1.0 when none.
float GetTraitScale(const Instance* instance, std::span<const TraitScale> scales);
/// True when the viewer is absent or not a player, or needs no trait, or has it; else true
/// only when the target is a corpse or out of health and still has loot to give.
bool HighlightTraitGate(const Instance* viewer, const Instance* target, uint32_t requiredItem);

}  // namespace zyn
