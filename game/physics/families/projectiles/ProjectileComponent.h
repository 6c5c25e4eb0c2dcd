#pragma once
// A projectile in flight (grapple hooks, rope and trapeze arrows, thrown and fired objects that
// fly as rigid bodies): the physics-facing steps its state machine calls each frame (homing,
// curving, aligning), what it does on arrival (pin, attach, probe a grab, detonate, spawn) and
// the fields those steps share. The gameplay components own the rest of the record, its array
// and its state machine.
//
//   projectile.SetLaunch(kind, launcher, a, b);
//   per physics frame while homing: projectile.SteerToTarget();  projectile.CurveToTarget();
//   on a hit: projectile.Pin(hit, 0.5f, value);  projectile.Detonate();  projectile.SpawnPending();

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/physics/families/FamilyEvents.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsShape;
struct CollisionPrimRef;
struct ProjectileFamilyData;

/// Messages the projectile sends, answers or raises.
inline constexpr uint32_t kEventControlProcess = 0x6F2DCAB8;
inline constexpr uint32_t kEventActionPinned = 0xA7DA5572;
/// The event a pin raises on the projectile.
inline constexpr const char* kPinnedTransitionEvent = "ObjTrans_35";
/// Collision mask of the grab probe.
inline constexpr uint32_t kGrabProbeMask = 0xC7241B83;
/// A projectile's kinds that the steps tell apart.
inline constexpr int32_t kProjectileAlignsToVelocity = 1;
inline constexpr int32_t kProjectileIgnoresPairFilter = 6;

/// Where a projectile attaches to what it hit.
struct ProjectileAttachRecord {
  Vector3 position;
  int32_t segment;
};

/// A hit the projectile pins itself into.
struct PinHit {
  Vector3 position;
  Vector3 normal;
  InstanceHandle struck;
};

/// A grab probe: from where, and what the target and its struck part are.
struct GrabProbe {
  Vector3 start;
  InstanceHandle target;
  const CollisionPrimRef* primitive;
  uint32_t part;
};

class ProjectileComponent {
 public:
  /// Bits of `flags`.
  static constexpr uint32_t kAttachPending = 0x2;
  static constexpr uint32_t kExploded = 0x10;
  static constexpr uint32_t kSpawnPending[3] = {0x20, 0x40, 0x80};
  static constexpr uint32_t kPinned = 0x100 | 0x200;
  static constexpr uint32_t kReleased = 0x40000;
  /// Bit of `pinFlags` a pin sets.
  static constexpr uint32_t kPinRecorded = 0x2;

  /// Whether hitTarget is live and held here; with `notify` (and a network object) the network
  /// object is told the hit. Places and attaches the projectile when an attach is pending.
  bool UpdateAttachment(const ProjectileAttachRecord& record, bool notify);
  /// The projectile's own control messages; returns the message id.
  uint32_t HandleControl(uint32_t message);
  /// Explodes (unless the data forbids it) when the data gives a damage and a radius; the body
  /// leaves the physics world in every case.
  void Detonate();
  /// Spawns the first pending spawn record and clears its bit.
  void SpawnPending();
  void SetLaunch(int32_t launchKind, Instance* launcherInstance, const Vector3& a, const Vector3& b);
  /// Whether the probe's NPC target took the grab; `distance` gets how far the ray went.
  bool ProbeGrab(const GrabProbe& probe, float length, float angleLimitDegrees, float* distance);
  /// Stops the body, records the hit and tells the struck instance and the projectile.
  void Pin(const PinHit& hit, float pinFactor, float value);
  void SteerToTarget();
  void CurveToTarget();
  void CheckAttachmentSide();
  void AlignToVelocity();
  void SetTarget(Instance* instance);
  bool CanGrab(Instance* other, const CollisionPrimRef* primitive);
  /// The shape of the instance whose primitive has that collision group and sub-group: first
  /// its static shapes, then its body's; null when none.
  static PhysicsShape* FindShape(Instance& instance, int32_t subGroup, int32_t group);

  /// The projectile's rigid body, or null.
  PhysicsBody* Body() const { return BodyOf(owner); }
  /// An instance's rigid body, or null.
  static PhysicsBody* BodyOf(const Instance* instance);

  uint32_t netRef = 0;
  Instance* owner = nullptr;
  const ProjectileFamilyData* tuning = nullptr;  ///< the object data of its kind
  int32_t kind = 0;
  uint32_t flags = 0;
  int32_t launchKind = 0;
  InstanceHandle launcher = {0, 0};
  Vector3 launchA = {};
  Vector3 launchB = {};
  Vector3 launchVelocity = {};
  Vector3 launchSpin = {};
  Instance* target = nullptr;
  InstanceHandle attachedTo = {0, 0};
  InstanceHandle homingTarget = {0, 0};
  ProjectileAttachRecord attachRecord = {};
  uint32_t homingMarker = 0;
  InstanceHandle hitTarget = {0, 0};
  InstanceHandle shooter = {0, 0};
  InstanceHandle pinnedTo = {0, 0};
  const uint8_t* attachInfo = nullptr;  ///< its fourth byte is the segment, or null
  Vector3 pinPosition = {};
  int32_t pinSegment = 0;
  Vector3 pinVelocity = {};
  Vector3 pinSpin = {};
  float pinValue = 0.0f;
  uint32_t pinFlags = 0;
  Vector3 pinNormal = {};
  std::vector<InstanceHandle> targets;
};

}  // namespace zyn
