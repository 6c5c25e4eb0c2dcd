/*
 * Chooses which reaction of the active state answers an event, and carries it out. The Trigger
 * functions differ in how they choose: evenly at random, weighted by how far a threshold is
 * exceeded, or by the nearest threshold. Their choice goes to Fire, which disarms the state,
 * records the next one and starts the effects. That next state is entered at once or left for a
 * later message, depending on the kind of firing and its animation. UpdateReactions feeds in the
 * summed damage and the elapsed time, and is meant to run once per frame because it adds the frame
 * time.
 */
#include "game/physics/families/reactions/ReactionTriggers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/FrameTimeScale.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "game/physics/families/reactions/ReactionState.h"

namespace zyn {

namespace {

/// The accumulated term of a reaction without an accumulated threshold.
constexpr float kNoAccumulatedExcess = -1e6f;
/// The excess of "no near miss yet".
constexpr float kNoMiss = -INFINITY;
/// The game flag a reaction's kSetsGameFlag bit sets or clears.
constexpr uint32_t kReactedGameFlag = 0x10;

// The kind tells Fire how to start the animation and whether the next state may be entered at
// once.
enum class FiringKind { kAny, kByValue, kNearest, kDamage, kForced };

float ExcessOf(const ReactionDef& reaction, float value, float lastAccumulated) {
  const float accumulated =
      reaction.accumulatedThreshold > 0.0f ? lastAccumulated - reaction.accumulatedThreshold : kNoAccumulatedExcess;
  // The better of the two margins counts. A value of 10 against threshold 8 gives 2, an
  // accumulated 30 against 25 gives 5, and the result is 5. Without an accumulated threshold the
  // second margin is so low that the value decides.
  return std::max(value - reaction.valueThreshold, accumulated);
}

/// True with probability 1 / rank (always for the first).
bool TakesRank(uint32_t rank) { return RandomFloatLcg(0.0f, static_cast<float>(rank)) <= 1.0f; }

/// A firing reaction's explosion, centred on the reacting instance.
void Explode(Instance& instance, const ReactionExplosionDef& record) {
  ExplosionParams blast{};
  blast.source = &instance;
  blast.centreDamage = record.centreDamage;
  blast.radius = record.radius;
  blast.centreStrength = record.centreStrength;
  blast.angleDegrees = record.angleDegrees;
  blast.damageType = record.damageType;
  blast.edgeDamage = record.edgeDamage;
  blast.edgeStrength = record.edgeStrength;
  ApplyExplosionDamage(blast);
}

void Fire(ReactionState& state, Instance& instance, const ReactionDef& reaction, uint32_t firedBits, FiringKind kind,
          uint32_t flags, int32_t blend) {
  ReactionCore& core = ReactionCoreSlot().Get();
  state.lastFiredBits = firedBits;
  // With no armed bits, the by-value and nearest triggers refuse further events until a state is
  // entered and rebuilds the mask.
  state.armedMask = 0;
  state.currentReaction = &reaction;
  state.lastReaction = &reaction;
  // The next state is only recorded here. Until it is entered, the masks do not describe it.
  state.currentState = state.table.NextState(reaction);

  const bool skip = (flags & kReactionSkipAnimation) != 0;
  const bool none = reaction.animation == ReactionDef::kNoAnimation;
  bool enterPending = false;
  switch (kind) {
    case FiringKind::kAny:
    case FiringKind::kByValue:
      // An animation that starts delays the next state until its end message arrives. With no
      // animation, a skip flag or a failed start, no such end can be waited for, so the state is
      // entered below.
      enterPending = none || skip || !core.PlayReactionAnimation(instance, reaction.animation);
      break;
    case FiringKind::kNearest:
      if (!none || skip) {
        core.PlayLayered(instance, reaction.animation, kReactionLayeredSpeed, blend);
      } else {
        enterPending = true;
      }
      break;
    case FiringKind::kDamage:
      enterPending = !core.PlayReactionAnimation(instance, reaction.animation);
      break;
    case FiringKind::kForced:
      // A forced reaction does not enter its next state from here. The done flag is set at once
      // when there is no animation to wait for, and cleared when one is about to play.
      if (FamilyState* family = FindFamilyState(&instance)) {
        if (none) {
          family->stateFlags |= PortableFlags::kAnimationDone;
        } else {
          family->stateFlags &= ~PortableFlags::kAnimationDone;
        }
      }
      if (!none) core.PlayLooped(instance, reaction.animation);
      break;
  }
  if (const ReactionExplosionDef* explosion = state.table.Explosion(reaction)) Explode(instance, *explosion);
  // The flag is written on every firing, so a reaction without the bit clears what an earlier one
  // set.
  core.SetGameFlags(instance, kReactedGameFlag, (reaction.eventMask & ReactionDef::kSetsGameFlag) != 0);
  core.RaiseScriptEvent(instance, reaction.scriptEvent);
  // Entering comes last, after the explosion, game flag and script event, because it re-arms the
  // state and runs the entry notification.
  if (enterPending) state.EnterPending(instance);
}

/// Walks the active state's reactions.
template <class Visit>
void ForEachReaction(const ReactionState& state, Visit visit) {
  const ReactionStateDef* active = state.ActiveState();
  if (active == nullptr) return;
  const uint32_t count = state.table.ReactionCount(*active);
  for (uint32_t i = 0; i < count; ++i) {
    if (const ReactionDef* reaction = state.table.Reaction(*active, i)) visit(*reaction);
  }
}

/// The weighted choice by excess among the reactions `eligible` admits; the best miss plays
/// its near-miss animation when none passes.
template <class Eligible>
const ReactionDef* ChooseByExcess(const ReactionState& state, Instance& instance, float value, Eligible eligible) {
  const ReactionDef* chosen = nullptr;
  const ReactionDef* nearestMiss = nullptr;
  float sum = 0.0f;
  float bestMiss = kNoMiss;
  ForEachReaction(state, [&](const ReactionDef& reaction) {
    if (!eligible(reaction)) return;
    const float excess = ExcessOf(reaction, value, state.lastAccumulated);
    if (excess >= 0.0f) {
      sum += excess;
      // One pass gives each passing reaction a chance in proportion to its excess. With excesses 2
      // and 6, the first is taken, then the second replaces it with chance 6/8, which leaves the
      // first 2/8.
      if (RandomFloatLcg(0.0f, sum) <= excess) chosen = &reaction;
    } else if (nearestMiss == nullptr || excess > bestMiss) {
      // Among failures the excess closest to zero is kept: -1 beats -4, and the earlier reaction
      // wins a tie.
      nearestMiss = &reaction;
      bestMiss = excess;
    }
  });
  // A near miss plays only when nothing passed. It changes no state and the event still counts as
  // not fired.
  if (chosen == nullptr && nearestMiss != nullptr) {
    ReactionCoreSlot().Get().PlayNearMiss(instance, nearestMiss->nearMissAnimation);
  }
  return chosen;
}

bool ListsType(const ReactionState& state, const ReactionDef& reaction, int32_t damageType) {
  const auto types = state.table.DamageTypes(reaction);
  return std::find(types.begin(), types.end(), damageType) != types.end();
}

}  // namespace

bool TriggerReactionAny(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags) {
  const ReactionDef* chosen = nullptr;
  uint32_t rank = 0;
  // Each match replaces the choice with chance 1/rank, so all end up equally likely. Of three, the
  // first survives with 1/2 times 2/3, which is 1/3. Neither the armed mask nor any threshold is
  // consulted.
  ForEachReaction(state, [&](const ReactionDef& reaction) {
    if ((reaction.eventMask & bits) == 0) return;
    ++rank;
    if (TakesRank(rank)) chosen = &reaction;
  });
  if (chosen == nullptr) return false;
  Fire(state, instance, *chosen, chosen->eventMask & bits, FiringKind::kAny, flags, 0);
  return true;
}

bool TriggerReactionByValue(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags, float value) {
  if ((state.armedMask & bits) == 0) return false;
  const ReactionDef* chosen = ChooseByExcess(state, instance, value, [&](const ReactionDef& reaction) {
    // Reactions that list damage types are left to TriggerDamageReaction, so an untyped total
    // cannot fire them.
    return (reaction.eventMask & bits) != 0 && reaction.damageTypeCount == 0;
  });
  if (chosen == nullptr) return false;
  // Only the bits both sides share are recorded as fired: a reaction watching 0x1400, triggered
  // with 0x400, records 0x400.
  Fire(state, instance, *chosen, chosen->eventMask & bits, FiringKind::kByValue, flags, 0);
  return true;
}

bool TriggerReactionNearest(ReactionState& state, Instance& instance, uint32_t bits, uint32_t flags, float value,
                            int32_t blend) {
  if ((state.armedMask & bits) == 0) return false;
  const ReactionDef* chosen = nullptr;
  float best = INFINITY;
  uint32_t ties = 0;
  ForEachReaction(state, [&](const ReactionDef& reaction) {
    if ((reaction.eventMask & bits) == 0 || reaction.damageTypeCount != 0) return;
    // A threshold of 0 means the reaction takes any value. It is given the largest distance that
    // still passes, so a reaction with a closer threshold is preferred to it.
    const float distance =
        reaction.valueThreshold == 0.0f ? kReactionNearEnough : std::fabs(value - reaction.valueThreshold);
    if (chosen == nullptr || distance < best) {
      chosen = &reaction;
      best = distance;
      ties = 1;
    } else if (distance == best) {
      ++ties;
      // Equal distances share the choice evenly, and ties restarts at 1 whenever a closer reaction
      // is found.
      if (TakesRank(ties)) chosen = &reaction;
    }
  });
  if (chosen == nullptr) return false;
  // The choice is made before the limit is applied, so when even the nearest reaction is too far,
  // its own near-miss animation plays.
  if (!(best <= kReactionNearEnough)) {
    ReactionCoreSlot().Get().PlayNearMiss(instance, chosen->nearMissAnimation);
    return false;
  }
  Fire(state, instance, *chosen, chosen->eventMask & bits, FiringKind::kNearest, flags, blend);
  return true;
}

bool TriggerDamageReaction(ReactionState& state, Instance& instance, int32_t damageType, float amount) {
  // The armed mask is not tested here; OnTakeDamage checks damageTypeMask before calling.
  const ReactionDef* chosen = ChooseByExcess(state, instance, amount, [&](const ReactionDef& reaction) {
    return (reaction.eventMask & kReactionDamage) != 0 && reaction.damageTypeCount != 0 &&
           ListsType(state, reaction, damageType);
  });
  if (chosen == nullptr) return false;
  Fire(state, instance, *chosen, kReactionDamage, FiringKind::kDamage, 0, 0);
  return true;
}

void ForceReaction(ReactionState& state, Instance& instance, const ReactionDef& reaction) {
  // The whole event mask is recorded as fired, since no particular event caused this.
  Fire(state, instance, reaction, reaction.eventMask, FiringKind::kForced, 0, 0);
}

void UpdateReactions(ReactionState& state, Instance& instance) {
  // Hits since the last update are judged as one: 10 and 15 arrive as a value of 25. The sum is
  // cleared whether or not a reaction fired, while the damage accumulator keeps its running total.
  if (state.accumulatedDamage > 0.0f) {
    const float damage = state.accumulatedDamage;
    state.AddEventValue(kReactionDamage, damage);
    TriggerReactionByValue(state, instance, kReactionDamage, 0, damage);
    ReactionCoreSlot().Get().WakeBody(instance);
    state.accumulatedDamage = 0.0f;
  }
  const float frameTime = GetFrameTimeScale().Get();
  state.stateTimer += frameTime;
  state.AddEventValue(kReactionTime, frameTime);
  // The value compared is the time since the state was entered, so a threshold of 3 passes once
  // the timer reaches 3. The accumulator for this bit runs on across plain state changes and
  // serves accumulated thresholds.
  TriggerReactionByValue(state, instance, kReactionTime, 0, state.stateTimer);
}

}  // namespace zyn
