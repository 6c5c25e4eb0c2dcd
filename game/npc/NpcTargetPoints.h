#pragma once
// Where NPCs aim at the instances they look at, and what they ask the subsystems that own the
// rest: where a melee blow lands and whether an object offers an interaction. The close-combat
// attacks and the object-use actions install those answers; the least ones strike at the
// position itself and see no interaction.
//
//   zyn::Vector3 aim = target.position + NpcAimOffset(target, *npc.instance);
//   if (GetNpcObjectInteractions().HasInteraction(target)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

class NpcAimOffsets {
 public:
  virtual ~NpcAimOffsets() = default;
  /// The offset from a target that is no NPC to the point `looker` aims at: a player's aim
  /// point offset (its body point, or with `alternative` its kind-0 point), else the vector
  /// the instance answers to the aim-offset query; the zero vector without either.
  virtual zyn::Vector3 AimOffset(const zyn::Instance& target, const zyn::Instance& looker, bool alternative) = 0;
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

/// The offset from `target` to the point `looker` aims at (its eye offset): for an NPC straight
/// up by its definition's aim height, else the installed answer (the zero vector for null);
/// `alternative` takes a player's alternative aim point.
zyn::Vector3 NpcAimOffset(const zyn::Instance* target, const zyn::Instance& looker, bool alternative = false);
