#pragma once
// The state record every family-driven instance keeps as the first record of its user-data
// component: the family's state word, whose bit 13 marks the object disabled.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class FamilyState : public InstanceUserData {
 public:
  /// Set and cleared by the families' disable and enable handlers.
  static constexpr uint32_t kDisabled = 0x2000;

  uint32_t stateFlags = 0;

  // Personal light family: single-use word, charge 0-1, last transition (value | word << 16).
  uint32_t singleUseWord = 0;
  float charge = 0.0f;
  uint32_t transitionValue = 0;
  struct PersonalLight {
    uint32_t boost = 0;
    int32_t lightState = 0;
    int32_t holdMode = 0;
    float singleUseTimer = 0.0f;
  } personalLight;
  // Thrown objects: homing, explosion, bounces, sticking and the grapple hook's return.
  float homingStrength = 0.0f;       ///< steering acceleration cap, or homing force factor (<= 0 off)
  float explosionDamage = 0.0f;      ///< armed when this and explosionRadius are above 0
  int32_t explosionRadius = 0;
  float explosionDamageScale = 1.0f;
  int16_t explosionHeightLimit = 0;  ///< above 0: the explosion reaches a cylinder of that half height
  int16_t explosionKnockBackWord = 0;
  int16_t explosionKnockBackStrength = 0;
  int16_t explosionKnockBackAngle = 0;  ///< degrees
  int32_t bounceCount = 0;           ///< floor-like bounces so far
  float restGravity = 0.0f;          ///< vertical acceleration after the last bounce
  InstanceHandle targetHandle = {0, 0};
  int32_t targetSegment = 0;         ///< bone index (>= 0) or marker (< 0) aimed at
  InstanceHandle attachHandle = {0, 0};
  Vector3 stuckOffset = {};          ///< the stuck point in the attached instance's frame
  uint8_t holdPosition = 0;          ///< nonzero: not moved onto the stuck point
  uint8_t stateAnim = 0;             ///< the current state's animation, remembered on entry
  uint8_t landedFlag = 0;
  float attachTime = 0.0f;           ///< time since sticking
  float pinDepth = 0.0f;             ///< above 0: the stuck point is pinPoint
  Vector3 pinPoint = {};
  uint32_t returnWords[2] = {};
  int16_t returnMode = 0;
  float landTimer = 0.0f;            ///< below 0 (with its flag): the landed object goes
};

/// The instance's family state, or null.
FamilyState* FindFamilyState(const Instance* instance);

/// The enable and disable requests: the family state's and the object component's disabled
/// bits, each where the instance has it.
void SetFamilyDisabled(Instance& instance, bool disable);

}  // namespace zyn
