#pragma once
// How an event fires a reaction of a reactive object's current state: four choice policies
// (any matching reaction at random, weighted by how far the value passed its threshold, the
// nearest threshold, the damage reactions listing the type), the forced reaction, and the
// per-frame feed of damage and time. Random draws come from the shared LCG stream.
//
//   if (!zyn::TriggerReactionByValue(state, crate, zyn::kReactionForce, 0, strength)) ...
//   zyn::UpdateReactions(state, crate);          // once per frame

#include <cstdint>

namespace zyn {

class Instance;
class ReactionState;
struct ReactionDef;

/// Flag bit of the triggers: the reaction animation is skipped.
inline constexpr uint32_t kReactionSkipAnimation = 0x1;
/// The layered player's speed of 1.0.
inline constexpr int32_t kReactionLayeredSpeed = 4096;
/// Distance at which a nearest reaction fires, and the distance of a threshold of 0.
inline constexpr float kReactionNearEnough = 0.1f;

/// A uniform choice among the active state's reactions whose mask meets `bits`.
bool TriggerReactionAny(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags);
/// A choice weighted by excess among the armed reactions without damage types; the nearest
/// miss plays its near-miss animation when none passes.
bool TriggerReactionByValue(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags, float value);
/// The reaction whose threshold is nearest `value`, when within 0.1; `blend` goes to the
/// layered player.
bool TriggerReactionNearest(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags, float value,
                            int32_t blend);
/// A choice weighted by excess among the damage reactions that list `damageType`.
bool TriggerDamageReaction(ReactionState& state, Instance& instance, int32_t damageType, float amount);
/// Fires `reaction` at once, without entering a state; its animation loops on channel 0.
void ForceReaction(ReactionState& state, Instance& instance, const ReactionDef& reaction);
/// The frame's accumulated damage (event 0x800) and the state timer (event 0x8000).
void UpdateReactions(ReactionState& state, Instance& instance);

}  // namespace zyn
