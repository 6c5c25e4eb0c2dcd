#pragma once
// What the NPC's animation variables ask about the instances it looks at, which other
// subsystems own: where to aim at a non-NPC (a player's posture, an object's own answer),
// where a melee blow lands, and whether an object offers an interaction. The NPC spatial
// queries, the close-combat attacks and the object-use actions install the answers; the least
// ones aim at the position itself, strike at it and see no interaction.
//
//   zyn::Vector3 aim = target.position + NpcAimOffset(target, *npc.instance);
//   if (GetNpcObjectInteractions().HasInteraction(target)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcAimOffsets {
 public:
  virtual ~NpcAimOffsets() = default;
  /// The offset from a target that is no NPC to the point `looker` aims at: a player's
  /// posture-dependent offset, else the instance's own answer; the zero vector without one.
  virtual zyn::Vector3 AimOffset(const zyn::Instance& target, const zyn::Instance& looker) = 0;
};

class LeastNpcAimOffsets final : public NpcAimOffsets {
 public:
  zyn::Vector3 AimOffset(const zyn::Instance&, const zyn::Instance&) override { return {}; }
};

class NpcMeleePoints {
 public:
  virtual ~NpcMeleePoints() = default;
  /// The point of the target a melee attack strikes at.
  virtual zyn::Vector3 MeleePoint(const zyn::Instance& target) = 0;
};

class LeastNpcMeleePoints final : public NpcMeleePoints {
 public:
  zyn::Vector3 MeleePoint(const zyn::Instance& target) override;
};

class NpcObjectInteractions {
 public:
  virtual ~NpcObjectInteractions() = default;
  /// Whether the instance carries an object interaction other than "none".
  virtual bool HasInteraction(const zyn::Instance& instance) = 0;
};

class LeastNpcObjectInteractions final : public NpcObjectInteractions {
 public:
  bool HasInteraction(const zyn::Instance&) override { return false; }
};

zyn::ServiceSlot<NpcAimOffsets>& NpcAimOffsetsSlot();
zyn::ServiceSlot<NpcMeleePoints>& NpcMeleePointsSlot();
zyn::ServiceSlot<NpcObjectInteractions>& NpcObjectInteractionsSlot();
inline NpcMeleePoints& GetNpcMeleePoints() { return NpcMeleePointsSlot().Get(); }
inline NpcObjectInteractions& GetNpcObjectInteractions() { return NpcObjectInteractionsSlot().Get(); }

/// The offset from `target` to the point `looker` aims at: for an NPC straight up by its
/// definition's aim height, else the installed answer (the zero vector for null).
zyn::Vector3 NpcAimOffset(const zyn::Instance* target, const zyn::Instance& looker);
