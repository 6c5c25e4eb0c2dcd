#pragma once
// The per-object state of the projectile objects of families 21 and 48 (arrows, bombs, bolts
// fired or thrown as game objects): one record that the launch, flight and impact routines,
// the thrown-object flight of the physics layer (its FamilyState fields) and the contact,
// lifetime and attachment routines share. It is the instance's first user-data record, so its
// state handler is the object's current state.
//
//   zyn::ProjectileObjectState* state = zyn::FindProjectileObjectState(arrow);
//   if (state != nullptr && state->hit) ...

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"

namespace zyn {

class Instance;

/// The messages of the projectile objects.
namespace projectile_message {
inline constexpr uint32_t kLaunch = 0x6F3B51D8;
inline constexpr uint32_t kTick = 0x6F2DCAB8;
inline constexpr uint32_t kFlightBegin = 0x796FC3B0;  ///< also "evAnimationDone"
inline constexpr uint32_t kAnimEvent = 0x43650338;  ///< "evAnimationRollOver"
inline constexpr uint32_t kContactList = 0x0DFE6610;
inline constexpr uint32_t kContacts = 0x6DC29FBD;
inline constexpr uint32_t kHit = 0x16E6ADAD;           ///< "evObjectRBChuckableCollide"
inline constexpr uint32_t kAccumulate = 0x489135C7;
inline constexpr uint32_t kGrappleRelease = 0xB5615E4C;  ///< to the launcher: 3 caught, 6 returning
inline constexpr uint32_t kCollisionReport = 0xED88CDFF;  ///< "evObjectChuckableCollide"
inline constexpr uint32_t kLeave = 0xB32F5071;           ///< "evControlDeInit"
inline constexpr uint32_t kEnter = 0xC7E25560;           ///< "evControlInit"
inline constexpr uint32_t kHitLauncher = 0xC4D3ACCB;     ///< to the launcher: what was hit
inline constexpr uint32_t kHitExtra = 0x3EA9EEA2;        ///< to the hit object's owner: the extra value
inline constexpr uint32_t kReleaseStick = 0x390A7AF6;
inline constexpr uint32_t kClearObjectFlag = 0x3EC04619;
inline constexpr uint32_t kImpulse = 0x5B564205;
inline constexpr uint32_t kPinned = 0x712C2A9D;
inline constexpr uint32_t kSetGameFlag = 0x7B69B3AB;
inline constexpr uint32_t kClearGameFlag = 0xC1EA03C0;
inline constexpr uint32_t kExpire = 0xA68CFC4D;
inline constexpr uint32_t kWake = 0xB4177285;
inline constexpr uint32_t kIgnored = 0x85782F0C;
inline constexpr uint32_t kStopSound = 0xE3252958;
inline constexpr uint32_t kPush = 0xEC230967;
}  // namespace projectile_message

static_assert(projectile_message::kEnter == MakeEventId("evControlInit"));
static_assert(projectile_message::kLeave == MakeEventId("evControlDeInit"));
static_assert(projectile_message::kFlightBegin == MakeEventId("evAnimationDone"));
static_assert(projectile_message::kAnimEvent == MakeEventId("evAnimationRollOver"));

/// What a launcher hands its new projectile (the launch message's data). Runtime only.
struct ProjectileLaunchRecord {
  static constexpr int16_t kTargetOrigin = -1;  ///< targetBone: aim at the target's origin
  Vector3 position = {};  ///< where it starts; the drop placement's centre
  Vector3 velocity = {};
  Instance* launcher = nullptr;
  Instance* target = nullptr;
  int32_t targetSegment = 0;  ///< for homing
  float lift = 0.0f;
  float damage = 0.0f;
  int32_t damageExtra = 0;
  int32_t blastRadius = 0;
  int32_t blastFalloff = 0;
  int32_t damageKinds[2] = {};
  int32_t homingTimeMs = 0;
  float homingStrength = 0.0f;
  uint16_t reactions[3] = {};
  int16_t homingLimit = 0;
  int32_t hitValues[2] = {};
  uint8_t fireAlongFacing = 0;  ///< speed from |velocity|, direction from the object's facing
  float damageScale = 1.0f;
  int32_t furtherHitValue = 0;
  float gravity = -1.0f;  ///< below 0: the object data's default
  float launchSpeed = 0.0f;
  float flightTime = -1.0f;  ///< 0 or more: solve for this time; below 0: for launchSpeed
  int16_t targetBone = kTargetOrigin;
};

/// The contact a thrown object reports after the contacts of a frame (the collision report's
/// data). Runtime only.
struct ThrownContactReport {
  Instance* instance;
  InstanceHandle toucher;  ///< {0, 0}: world geometry
  Vector3 point;
  uint8_t byte;
  const void* pointer;
  Vector3 vector;
};

class ProjectileObjectState;
/// A projectile state handler.
using ProjectileStateHandler = uintptr_t (*)(Instance* instance, const StateMessage& message);

/// The ground-following travel of a trail-mode projectile.
struct ProjectileTrail {
  Vector3 start = {};
  Vector3 current = {};
  Vector3 velocity = {};
  float width = 0.0f;
  float widthSlope = 0.0f;
  bool hit = false;
  InstanceHandle hitInstance = {0, 0};
  Vector3 hitPoint = {};
};

class ProjectileObjectState final : public FamilyState {
 public:
  /// Bits of stateFlags.
  static constexpr uint32_t kInitialFlags = 0x1000;
  static constexpr uint32_t kFlightBeginNext = 0x100000;
  /// No stop request pending.
  static constexpr int32_t kNoStopRequest = -1;
  /// Bit of attachFlags: hold on to the stuck-to object.
  static constexpr uint32_t kHoldAttach = 0x4;
  /// Bits of contactFlags.
  static constexpr uint16_t kTouched = 0x1;
  static constexpr uint16_t kTellToucher = 0x2;
  static constexpr uint16_t kWaterTouch = 0x4;
  static constexpr int16_t kNoSegment = -1;

  ThrownObjectFamilyData data = {};  ///< the object's record, read once at birth
  bool hasData = false;              ///< false: the record was missing or cut short
  int32_t launchBone = -1;           ///< the launcher's bone that carried it

  // The motion record: the kinematic step integrates velocity and acceleration.
  Vector3 velocity = {};
  Vector3 acceleration = {};
  float motionLimits[4] = {};
  ProjectileStateHandler pendingHandler = nullptr;
  bool pendingFlagged = false;
  int32_t stopRequest = kNoStopRequest;
  bool hit = false;
  bool stopped = false;
  bool kill = false;

  // The launch values.
  float damage = 0.0f;
  int32_t damageExtra = 0;
  int32_t blastRadius = 0;
  int32_t blastFalloff = 0;
  int32_t damageKinds[2] = {};
  float lift = 0.0f;
  float gravity = 0.0f;
  float damageScale = 1.0f;
  uint16_t reactions[3] = {};
  int32_t hitValues[2] = {};
  int32_t furtherHitValue = 0;
  int32_t homingTimeMs = 0;
  int16_t homingLimit = 0;
  Vector3 homingOrigin = {};
  InstanceHandle launcher = {0, 0};

  float lifetime = 0.0f;  ///< counts down once started; the object goes at 0
  bool lifetimeRunning = false;
  Vector3 startPosition = {};
  Vector3 startVelocity = {};
  Quaternion baseOrientation = {0, 0, 0, 1};
  Vector3 referenceDirection = {0, -1, 0, 0};
  InstanceHandle stuckTo = {0, 0};
  uint32_t attachFlags = 0;
  uint8_t pinned = 0;
  Vector3 accumulatedImpulse = {};
  int32_t accumulated = 0;  ///< the total the 16-bit values add up to
  uint8_t altAnimation = 0;
  uint32_t nextTrailTimeMs = 0;
  bool hasTrail = false;
  ProjectileTrail trail;

  // The contact record of the thrown-object contact routines.
  uint16_t contactFlags = 0;
  InstanceHandle contactInstance = {0, 0};
  Vector3 contactPoint = {};
  uint8_t contactByte = 0;
  const void* contactPointer = nullptr;
  Vector3 contactVector = {};
  bool contactSent = false;
  float lifetimeLeft = 0.0f;  ///< seconds
  float attachmentWait = 0.0f;
  float attachmentTimer = 0.0f;
  int16_t attachmentSegment = kNoSegment;
  InstanceHandle attachmentParent = {0, 0};
};

/// The instance's projectile state, or null.
ProjectileObjectState* FindProjectileObjectState(const Instance* instance);

}  // namespace zyn
