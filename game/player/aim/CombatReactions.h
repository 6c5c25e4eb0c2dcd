#pragma once
// How the player's combat object reacts to enemies around her: the reactive-dodge window
// (opened while an enemy's attack can be dodged, during which her state control may offer a
// dodge), the warning of an enemy closing in while she moves fast, and the aim helpers the
// aim camera reads: the aim-assist weight of a candidate, the stored target with its angle
// and the direction to the locked target. The combat object holds one and runs its dodge
// step each frame; its message handler runs the incoming-attack check.
//
//   zyn::CombatReactions reactions(instance);
//   reactions.dodgeEnableBits |= zyn::CombatReactions::kDodgeEnabled;
//   reactions.UpdateReactiveDodge();                 // each frame
//   reactions.CheckIncomingAttack(attacker);         // message 0xCEA6A56D
//
// What they read of the NPCs goes through AimWorld. Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/refcount/WeakRef.h"

namespace zyn {

class Instance;
class RCObject;

/// An aim-assist candidate: its sense entry, distance and angle off the aim (radians).
struct AimAssistCandidate {
  WeakRefProxy* reference = nullptr;
  float distance = 0.0f;
  float angle = 0.0f;
};

/// A target kept with a value and the angle between two directions.
struct StoredAimTarget {
  WeakRefProxy* reference = nullptr;
  float value = 0.0f;
  float angle = 0.0f;
};

class CombatReactions {
 public:
  /// Dodge states.
  static constexpr int32_t kDodgeIdle = 0;
  static constexpr int32_t kDodgeOpen = 1;
  static constexpr int32_t kDodgeCooling = 2;
  /// Bit of dodgeEnableBits that enables the reactive dodge.
  static constexpr uint32_t kDodgeEnabled = 1u << 3;
  /// A warning needs her to move at least 3.333 units per frame step (squared).
  static constexpr float kWarningSpeedSquared = 11.111111f;

  explicit CombatReactions(Instance* owner = nullptr) : owner(owner) {}
  /// Releases the locked and stored targets' references.
  ~CombatReactions();
  CombatReactions(const CombatReactions&) = delete;
  CombatReactions& operator=(const CombatReactions&) = delete;

  /// The first hostile row whose attack she can dodge: its handle and window (ms); false
  /// when no row qualifies.
  bool FindDodgeThreat(InstanceHandle* threat, float* windowMs);
  /// The frame's dodge step: opens a window on a threat, closes it when the attack ends,
  /// and cools down for the window's length.
  void UpdateReactiveDodge();
  /// Warns her state control of an attacker closing in while she moves fast, at most once
  /// per the attacker's cool-down.
  void CheckIncomingAttack(InstanceHandle attacker);
  /// The candidate's aim-assist weight from its sensible data (0 without one).
  static float GetAimAssistWeight(AimAssistCandidate& candidate);
  /// Keeps a live entry with the value and the angle acos(-(a . b)).
  void StoreTargetWithAngle(RCObject* entry, float value, const Vector3& a, const Vector3& b);
  /// The unit direction from her to the locked target; false without a live one.
  bool GetLockedTargetDirection(Vector3* out);

  Instance* owner = nullptr;
  int32_t dodgeState = kDodgeIdle;
  float dodgeTimer = 0.0f;            ///< milliseconds in the current state
  float dodgeWindow = 0.0f;           ///< the window's length; also the cool-down's
  InstanceHandle dodgeThreat{0, 0};   ///< the attacker that opened the window
  uint32_t dodgeEnableBits = 0;
  uint32_t warningCooldownEndMs = 0;  ///< game clock before which no warning is sent
  WeakRefProxy* lockedTarget = nullptr;  ///< the combat lock's sense entry, null for none
  StoredAimTarget storedTarget;
};

}  // namespace zyn
