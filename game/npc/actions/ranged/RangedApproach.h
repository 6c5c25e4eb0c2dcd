#pragma once
// Where a ranged attacker shoots from, as its precondition settles it. In fire mode: a kept
// flank point, the cover point it holds or was sent to, a cover point the search finds, where
// it stands (or a step aside), backed off, or a band around the target; in toss mode the
// throwable source or the character it walks to and picks up. The precondition writes the result as the approach
// requirement of the step before the attack.
//
//   RangedApproach a;  RangedView view = ...;
//   if (!ChooseFireApproach(npc, *target, view, effect, &a)) return false;   // refused

#include <cstdint>

#include "engine/core/math/Vector.h"

class NpcComponent;
namespace zyn {
class Instance;
struct CoverPoint;
}  // namespace zyn
namespace GOAP {
struct AttackEffect;
}

/// What the precondition settles for the approach.
struct RangedApproach {
  static constexpr float kDefaultRadius = 200.0f;
  zyn::Vector3 destination = {};
  bool hasDestination = false;  ///< false: the requirement follows the target
  float radius = kDefaultRadius;
  float minDistance = 0.0f;
  bool fixed = false;
  bool face = false;
  bool run = false;
  bool sight = true;
  bool retreat = false;
  bool flank = false;
  bool useCover = false;  ///< a cover point was chosen to attack from (step's `UseCover`)
};

/// What the precondition measured of the target before it chooses.
struct RangedView {
  float dist = 0.0f;         ///< the target's distance
  float nearEnd = 0.0f;      ///< the attack band's near end
  float farEnd = 0.0f;       ///< its far end (the maximum range outside cover)
  bool pitchHigh = false;    ///< the target stands too steeply for a shot
  bool moving = false;       ///< it moves faster than 25 a second across
  float speed = 0.0f;        ///< its speed across
  bool los = false;          ///< out: the line of fire from where the NPC attacks now
};

/// Fire mode's choice of a place; false refuses the attack. Writes `attackCoverRef` and
/// `UseCover` of the effect for a cover point, and may end the NPC's assault or clear its
/// approach cover.
bool ChooseFireApproach(NpcComponent& npc, zyn::Instance& target, RangedView* view, GOAP::AttackEffect& effect,
                        RangedApproach* out);
/// Toss mode's choice of what to throw: the throwable source near the NPC (run to when it asks
/// so), or the nearest carriable character in front of the NPC within its carry search range
/// (its guard radius while it guards) and strictly nearer than the source; it must lie within
/// the attack band of the target, else false refuses. The object goes into `object`.
bool ChooseTossObject(NpcComponent& npc, zyn::Instance& target, const RangedView& view, RangedApproach* out,
                      zyn::Instance** object);
/// Whether the goal is a place to attack the target from: between its minimum range and its
/// maximum range + 300 from the target, and (unless `markup`) the NPC at least its largest
/// flank offset from the target.
bool IsAttackPosition(const NpcComponent& npc, const zyn::Vector3& goal, const zyn::Instance& target, bool markup);
