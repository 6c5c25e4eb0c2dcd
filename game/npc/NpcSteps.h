#pragma once
// The steps of an NPC's life and frame that later NPC subsystems own: its senses' target
// choice, its locomotion, its items and its squad. The NPC component calls
// them at their places in its initialisation, update and death; each
// subsystem fills its step when it lands. The least steps do nothing, but choose among what
// the NPC's own sense memory holds and read its state-control properties as they stand.
//
//   GetNpcSteps().LocomotionPreStep(npc);             // the frame update
//   zyn::Instance* seen = GetNpcSteps().ChooseSensedTarget(npc, false);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"

namespace zyn {
class Instance;
}

class NpcComponent;

class NpcSteps {
 public:
  virtual ~NpcSteps() = default;
  /// The locomotion pre-step.
  virtual void LocomotionPreStep(NpcComponent& npc) = 0;
  /// The best target among what the NPC senses; null for none.
  virtual zyn::Instance* ChooseSensedTarget(NpcComponent& npc, bool noObjects) = 0;
  /// The NPC senses `target` (kind 1, for `seconds`).
  virtual void Sense(NpcComponent& npc, zyn::Instance& target, float seconds) = 0;
  /// Leaves its cover and its squad.
  virtual void LeaveCoverAndSquad(NpcComponent& npc) = 0;
  /// Whether property entry `entry` of the NPC's state control is set (false without one).
  virtual bool StateProperty(NpcComponent& npc, uint32_t entry) = 0;
  /// Zeroes the vertical speed of the NPC's motion (on landing).
  virtual void StopVerticalMotion(NpcComponent& npc) = 0;
  /// The smallest angle (radians) between an active player's camera direction and the
  /// direction to `point`; kNoPlayerViewAngle when no player is near enough.
  virtual float SmallestPlayerViewAngle(const zyn::Vector3& point) = 0;
  /// The view position of the player owning the instance, else the camera settings stored for
  /// it, else the zero vector.
  virtual zyn::Vector3 PlayerViewOf(const zyn::Instance& instance) = 0;
  /// The NPC's awareness: kNpcCalm, kNpcAlert or kNpcInCombat.
  virtual uint32_t AwarenessMode(NpcComponent& npc) = 0;
  /// Writes the shape id into the first vision entry of the NPC's sense list.
  virtual void SetVisionShape(NpcComponent& npc, uint32_t shapeId) = 0;
  /// The goal range of the NPC's AI controller settings (not positive: none given).
  virtual float GoalRange(NpcComponent& npc) = 0;
};

/// Awareness modes, which choose the NPC's sense cones.
inline constexpr uint32_t kNpcCalm = 0;
inline constexpr uint32_t kNpcAlert = 1;
inline constexpr uint32_t kNpcInCombat = 2;

/// The angle of SmallestPlayerViewAngle with no player near (127 degrees).
inline constexpr float kNoPlayerViewAngle = 2.2165682f;

class LeastNpcSteps final : public NpcSteps {
 public:
  void LocomotionPreStep(NpcComponent&) override {}
  zyn::Instance* ChooseSensedTarget(NpcComponent& npc, bool noObjects) override;
  void Sense(NpcComponent&, zyn::Instance&, float) override {}
  void LeaveCoverAndSquad(NpcComponent&) override {}
  bool StateProperty(NpcComponent& npc, uint32_t entry) override {
    return npc_locomotion_entries::ReadFlag(npc, static_cast<int16_t>(entry));
  }
  void StopVerticalMotion(NpcComponent&) override {}
  float SmallestPlayerViewAngle(const zyn::Vector3&) override { return kNoPlayerViewAngle; }
  zyn::Vector3 PlayerViewOf(const zyn::Instance&) override { return {}; }
  uint32_t AwarenessMode(NpcComponent&) override { return kNpcCalm; }
  void SetVisionShape(NpcComponent&, uint32_t) override {}
  float GoalRange(NpcComponent&) override { return 0.0f; }
};

zyn::ServiceSlot<NpcSteps>& NpcStepsSlot();
inline NpcSteps& GetNpcSteps() { return NpcStepsSlot().Get(); }
