#pragma once
// A projectile in flight (grapple hooks, rope and trapeze arrows, thrown and fired objects that
// fly as rigid bodies): the physics-facing steps its state machine calls each frame (homing,
// curving, aligning), what it does on arrival (pin, attach, probe a grab, detonate, spawn) and
// the one record both sides share. The gameplay components own its array, its state machine
// and the operations on the game side of the record (game/components/projectiles).
//
//   projectile.SetLaunch(kind, launcher, a, b);
//   per physics frame while homing: projectile.SteerToTarget();  projectile.CurveToTarget();
//   on a hit: projectile.Pin(hit, 0.5f, value);  projectile.Detonate();  projectile.SpawnPending();

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/families/FamilyEvents.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsShape;
class RopeSceneEntity;
class RopeSim;
struct CollisionPrimRef;
struct ProjectileFamilyData;
struct ProjectileData;
class ProjectileTimeoutEventListener;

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

/// A point of a rope arrow's rope held by the weapon holder: the holder's pin number, the rope
/// particle pinned there and where that pin was at the last update.
struct RopePin {
  Vector3 lastPoint;
  int32_t pinNumber;
  int32_t particle;
};

/// A projectile's state. The contact callbacks ignore `kReleased` (the physics side's
/// "finished").
enum class ProjectileState : uint32_t {
  kIdle = 0,      ///< constructed, or a flying projectile that got a hierarchy parent
  kFlying = 1,    ///< launched
  kAttached = 2,  ///< stuck in something
  kStopped = 3,
  kDead = 4,      ///< killed
  kPulling = 5,   ///< pulled by a grapple point
  kReleased = 6,  ///< handed back to free physics
};

/// A hit-response word of the projectile data (world, object and character slots). The
/// physics side reads three of the codes for itself: `kBounce` drops the contact, `kStick`
/// switches the projectile body's collision response off, `kRope` lets the contacts step
/// decide an attachment. Codes 4 to 6 (and any other) only notify the owner.
namespace ProjectileResponse {
inline constexpr uint32_t kBounce = 0;
inline constexpr uint32_t kSlide = 1;
inline constexpr uint32_t kStop = 2;
inline constexpr uint32_t kStick = 3;
inline constexpr uint32_t kGrapple = 7;
inline constexpr uint32_t kTrapeze = 8;
inline constexpr uint32_t kRope = 9;
inline constexpr uint32_t kShatter = 10;
inline constexpr uint32_t kStickAligned = 11;
inline constexpr uint32_t kDestroy = 12;
}  // namespace ProjectileResponse

/// One side of a contact as the damage reads it: where its body (or instance) was, and the
/// contact's normal. Copied when the contact is queued, so nothing of the step is kept.
struct ContactParty {
  Vector3 first = {};   ///< the side's body position (its instance's without a body)
  Vector3 second = {};  ///< zero: the side's previous position is not recorded
  Vector3 third = {};   ///< the contact normal
  uint8_t kind = 0;     ///< the side's collision class
};

/// One contact of the projectile's queue, built when the physics contacts arrive and applied
/// once per frame.
struct QueuedContact {
  /// Bits of `flags`.
  static constexpr uint8_t kKeepSurface = 0x1;
  static constexpr uint8_t kRopeAttachable = 0x2;
  static constexpr uint8_t kToughPull = 0x4;
  static constexpr uint8_t kCharacter = 0x8;
  static constexpr uint8_t kSweeping = 0x10;  ///< from a projectile body flagged kSweepReporting

  Vector3 point = {};
  Vector3 normal = {};
  Vector3 velocity = {};  ///< the projectile body's at the contact; zero without a body
  InstanceHandle hitInstance = {0, 0};  ///< {0, 0} for the world
  const CollisionPrimRef* ownPrimitive = nullptr;
  const CollisionPrimRef* hitPrimitive = nullptr;  ///< null for plain world contacts
  ContactParty hitParty;
  ContactParty ownParty;
  uint32_t response = 0;  ///< a ProjectileResponse code
  uint8_t flags = 0;
  float distance = 0.0f;  ///< from the projectile to the point, plus the separation
};

/// What a release does with the free body (`releaseMode`); other values change no velocity
/// but still push and set the mass.
namespace ReleaseMode {
inline constexpr uint32_t kClampSpeed = 1;  ///< keeps the direction, speed clamped
inline constexpr uint32_t kDrop = 2;        ///< zero velocity
inline constexpr uint32_t kTimeOutNow = 3;  ///< runs the time-out at once
inline constexpr uint32_t kRicochet = 4;    ///< thrown back off the impact surface
}  // namespace ReleaseMode

class ProjectileComponent final : public ISavableComponent {
 public:
  ProjectileComponent() = default;
  /// Tears down the parts the gameplay side owns (ProjectileParts::DestroyParts) first.
  ~ProjectileComponent() override;
  ProjectileComponent(const ProjectileComponent&) = delete;
  ProjectileComponent& operator=(const ProjectileComponent&) = delete;

  /// Bits of `flags`: the physics steps' ...
  static constexpr uint32_t kAttachPending = 0x2;
  static constexpr uint32_t kExploded = 0x10;
  static constexpr uint32_t kSpawnPending[3] = {0x20, 0x40, 0x80};
  static constexpr uint32_t kPinned = 0x100 | 0x200;
  static constexpr uint32_t kReleased = 0x40000;
  /// ... and the game side's (the same word; 0x20, 0x40, 0x80 also request the impact effects).
  static constexpr uint32_t kAimPoint = 0x1;
  static constexpr uint32_t kAttachedToObject = 0x2;
  static constexpr uint32_t kStartedUnderWater = 0x4;
  static constexpr uint32_t kStopClears = 0x10;  ///< cleared on entering `kStopped`
  static constexpr uint32_t kKeepOnTimeOut = 0x400;
  static constexpr uint32_t kStopSets = 0x800;   ///< set on entering `kStopped`
  static constexpr uint32_t kCelebrated = 0x1000;
  static constexpr uint32_t kIgnoreContacts = 0x2000;
  static constexpr uint32_t kAttachedToWorld = 0x4000;
  static constexpr uint32_t kLaunched = 0x8000;  ///< launch pending: the next tick gives the velocity
  static constexpr uint32_t kRopeAttachable = 0x10000;
  static constexpr uint32_t kOwnerNotified = 0x40000;
  static constexpr uint32_t kReleasePending = 0x80000;
  static constexpr uint32_t kToughPull = 0x100000;
  static constexpr uint32_t kStuckInSpecial = 0x200000;
  static constexpr uint32_t kNoiseEmitted = 0x400000;
  /// Bits of `extraFlags`.
  static constexpr uint8_t kExtraRequestFlag = 0x1;
  static constexpr uint8_t kExtraRopeEndFollows = 0x2;
  static constexpr uint8_t kExtraRopeStraighten = 0x4;
  static constexpr uint8_t kExtraPredictedContact = 0x8;
  static constexpr uint8_t kExtraStruckNpc = 0x10;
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

  // The game side: life, timers and what the projectile hit (game/components/projectiles).
  const ProjectileData* data = nullptr;  ///< the object's projectile data block, or null
  ProjectileState state = ProjectileState::kIdle;
  float flightTimer = -1.0f;   ///< 30 Hz frames; negative: not running
  float attachTimer = -1.0f;
  float releaseTimer = -1.0f;
  Vector3 impactNormal = {};  ///< of the last impact (the contacts record it)
  Instance* lastContact = nullptr;
  InstanceHandle requestTarget = {0, 0};  ///< the aimed-at instance of the fire request
  Vector3 attachPoint = {};  ///< the aim point while kAimPoint is set, later where it stuck
  uint32_t trailEffect = 0;  ///< effect handle on the owner; 0 none
  Vector3 launchPosition = {};
  Vector3 lastPosition = {};
  float travelledDistance = 0.0f;
  InstanceHandle weapon = {0, 0};
  uint32_t releaseMode = 0;  ///< a ReleaseMode value
  /// Owned, null when none; deleted by the destructor's teardown (DestroyProjectileParts).
  ProjectileTimeoutEventListener* timeoutListener = nullptr;
  std::vector<InstanceHandle> hitInstances;
  std::vector<const CollisionPrimRef*> hitPrimitives;
  bool predictedPending = false;
  InstanceHandle predictedInstance = {0, 0};
  uint8_t predictedGroup = 0;
  uint8_t predictedSubGroup = 0;
  uint8_t extraFlags = 0;
  uint32_t startStamp = 0;  ///< compared with the clock's time counter while under water
  uint32_t animRecord = 0;  ///< the last animation entry played
  // The rope of rope and grapple arrows (ProjectileRope.h): the holder-side start of the rope
  // at the last update, the simulation hanging from the holder once the arrow stuck and the
  // drawn line; both owned, null when none.
  Vector3 ropeAnchor = {};
  RopeSim* ropeSim = nullptr;
  RopeSceneEntity* ropeLine = nullptr;
  std::vector<RopePin> ropePins;
  // What the holder's animation switches on the rope: its points (bit n: point n on), the
  // current point (-1: none) and whether the rope is drawn.
  uint32_t ropePointsOn = 0;
  int32_t currentRopePoint = -1;
  uint8_t ropeVisible = 0;

  // Contacts, attachment and the pin pull (game/components/projectiles/ProjectileContacts).
  std::vector<QueuedContact> contactQueue;  ///< emptied every frame, storage kept
  uint32_t impactKind = 0;  ///< 3 an instance, 4 the world
  InstanceHandle impactInstance = {0, 0};
  Vector3 impactPoint = {};
  Vector3 impactVelocity = {};
  const CollisionPrimRef* hitPrimitive = nullptr;  ///< of the last contact applied
  Instance* jointOwner = nullptr;  ///< the owner while a stick joint holds it
  PhysicsJoint* stickJoint = nullptr;  ///< cleared by the joint's removal
  Vector3 pullVelocity = {};  ///< the victim's pull, kept by the pin
  Vector3 pullSpin = {};
  float pullProgress = 0.0f;
  float pullMass = 0.0f;
};

}  // namespace zyn
