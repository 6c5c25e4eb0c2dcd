#pragma once
// The state record every family-driven instance keeps as the first record of its user-data
// component: the family's state word, whose bit 13 marks the object disabled.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

/// A delayed animation command waiting in a family state's timer table.
struct FamilyCommandTimer {
  static constexpr int16_t kFree = -1;
  int16_t index = kFree;     ///< the command's entry in the instance's command list
  uint16_t argument = 0;
  float remaining = 0.0f;    ///< 30 Hz frames until it runs
};
inline constexpr uint32_t kFamilyCommandTimerCount = 8;

/// The last damage an instance took.
struct FamilyStamp {
  uint32_t time = 0;  ///< game time in ms
  uint32_t id = 0;
  uint16_t word = 0;
  int16_t value = 0;
};

class FamilyState : public InstanceUserData {
 public:
  /// Set: the per-instance sweep leaves the object where it is.
  static constexpr uint32_t kDoNotSettle = 0x1000;
  /// Set and cleared by the families' disable and enable handlers.
  static constexpr uint32_t kDisabled = 0x2000;
  /// Markup-related state, cleared by the markup reset.
  static constexpr uint32_t kMarkupState = 0x10000;
  static constexpr uint32_t kMarkupHeld = 0x1000000;
  /// The animation played once reached its end.
  static constexpr uint32_t kAnimationFinished = 0x100000;

  uint32_t stateFlags = 0;
  FamilyStamp stamp;
  FamilyCommandTimer commandTimers[kFamilyCommandTimerCount];
  float countdown = 0.0f;  ///< despawn and fade-in countdown, 30 Hz frames
  uint32_t nextTime = 0;   ///< a character record's next time (RandomizeNextTime)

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
