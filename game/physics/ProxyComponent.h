#pragma once
// The physical double of an animated character or object: a capsule (or sphere) shape on a
// body of its own that a three-axis drive joint pulls toward where the animation wants the
// owner to be. Other bodies collide with it; the owner itself moves by animation. A proxy can
// instead be chained to another instance's proxy (a carried object joins its carrier's body),
// switched off for collision by any of 32 reasons (its mask) and locked. It keeps the contacts
// of its shape each step and sets how hard the drive may push from them and its speed.
//
//   zyn::ProxyComponent* proxy = zyn::CreateProxyComponent(instance, definition);
//   per frame: proxy->Update(false, dt);  ... the step's contact handlers: proxy->OnContacts(...)
//   proxy->SetMaskBit(true, 1);     // held: no collision until the bit is cleared

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/ProxyDef.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;
struct ContactPoint;

/// One contact of the proxy's shape kept this step.
struct ProxyContact {
  Vector3 normal;  ///< turned to point away from the proxy's shape
  Vector3 point;
  Vector3 relativeVelocity;
  float separation;
  PhysicsShape* other;
  uint32_t words[3];
  bool accepted;
};

class ProxyComponent final : public ISavableComponent, public ShapeUserObject {
 public:
  static constexpr uint32_t kRoot = 0x1;
  static constexpr uint32_t kCollisionOn = 0x2;
  static constexpr uint32_t kLocked = 0x4;
  static constexpr uint32_t kPlaceAtMarker = 0x10;
  static constexpr uint32_t kMarkerOrientation = 0x20;
  static constexpr uint32_t kAnchorFromOutside = 0x80;
  /// The step callback runs at the end of each update.
  static constexpr uint32_t kStepCallbackOn = 0x10000;
  static constexpr uint8_t kCollidingFlags = 47;
  static constexpr uint8_t kLockedFlags = 4;
  static constexpr uint32_t kContactRoom = 20;
  /// A level-of-detail distance that is never crossed: the proxy keeps its collision.
  static constexpr float kNoLodDistance = 3.4028235e38f;
  /// State properties that choose the attach points.
  static constexpr uint32_t kDefaultChoiceProperty = 534;
  static constexpr uint32_t kStanceChoiceProperty = 535;
  static constexpr uint32_t kNpcChoiceProperty = 536;

  ProxyComponent() = default;
  /// Leaves its root (chained) or frees its chain and body (root).
  ~ProxyComponent() override;

  /// A root gets its capsule first; then Init.
  void Create(Instance* ownerInstance, const ProxyDef* def);
  void Init(Instance* ownerInstance, const ProxyDef* def);
  /// The frame's work: NPC hooks, then Update(false).
  void PreUpdate(float dt);
  /// Attach point, anchor and target; reset (or no shape) jumps, else smooths and drives.
  void Update(bool reset, float dt);
  void SetMaskBit(bool set, uint32_t bit);
  void SetLocked(bool locked);
  /// Chains this proxy to the root instance's proxy.
  void JoinRoot(Instance* rootInstance);
  /// The root left, or null.
  ProxyComponent* LeaveRoot();
  void SetAttachPoint(const ProxyAttachPoint* point);
  /// A state property's attach point choice (value used when its type is 64 or 69).
  void SetAttachChoice(uint32_t property, uint32_t type, const ProxyAttachPoint* value);
  Vector3 GetAnchorPosition(bool useMarker) const;
  /// The point the proxy is driven toward: its anchor plus its offset in its frame.
  Vector3 GetOffsetPoint() const { return target; }
  Quaternion GetFrameOrientation() const;
  void SetTargetOrientation(const Quaternion& q);
  void SetAnchorFromPosition(const Vector3& position);
  void SetAnchor(const Vector3& position);
  void ResetTransform();
  Vector3 GetBasePosition() const;
  /// The body's position, four floats as they stand; zero without a body. Cameras take it as
  /// the reference point of an instance with a proxy.
  Vector3 GetBodyPosition() const;
  Vector3 GetVelocity() const;
  /// Which kept contacts AverageContactNormal counts.
  enum class ContactSet { kAll, kWithoutCharacters, kCharactersOnly };
  /// Mean normal of the kept contacts of the set (alias GetMeanContactVector); zero when none.
  Vector3 AverageContactNormal(ContactSet which) const;
  /// How far the shape must move to leave what it overlaps: over the kept contacts that
  /// overlap, each pushes along its normal by its depth, and per axis the largest push each
  /// way counts (two contacts with one wall push once). Zero without overlaps.
  Vector3 PenetrationOffset() const;
  /// The contacts kept this step.
  uint32_t KeptContacts() const { return static_cast<uint32_t>(acceptedContacts + ignoredContacts); }
  /// The contacts of a step touching this proxy's shape.
  void OnContacts(const ContactPoint* contacts, uint32_t count, float dt);
  void EndContactFrame();
  void SetGroupMasks(const uint32_t masks[3]);
  void RecomputeTarget();
  void PushToBody();

  uint32_t flags = 0;
  uint32_t mask = 0;
  Instance* owner = nullptr;
  uint32_t spare = 0;
  Vector3 target = {};
  float maxForce = 3.4028235e38f;
  float forceBase = 0.0f;
  float speedForce = 1.0f;
  float speedSquaredForce = 0.0f;
  float mass = 0.0f;
  int32_t wakeLevel = 0;
  float radius = 0.0f;
  float length = 0.0f;
  Vector3 offset = {};
  Vector3 shapePosition = {};
  Quaternion shapeOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion frameOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float targetRadius = 0.0f;
  float targetLength = 0.0f;
  Vector3 targetOffset = {};
  Vector3 anchor = {};
  Quaternion attachOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion targetOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float gravityValue = 0.9492f;
  float velocityFactor = 1.0f;
  ShapeUserRecord userRecord = {};
  PhysicsBody* body = nullptr;
  PhysicsShape* shape = nullptr;
  PhysicsJoint* joint = nullptr;
  float minSeparation = 0.0f;
  int32_t acceptedContacts = 0;
  int32_t ignoredContacts = 0;
  int32_t lastContacts = 0;
  float extraParam = 0.0f;
  uint32_t lastTouchTime = 0;
  uint32_t touchStartTime = 0;
  ProxyContact contacts[kContactRoom] = {};
  const ProxyDef* definition = nullptr;
  const ProxyAttachPoint* attachPoint = nullptr;
  const ProxyAttachPoint* attachChoices[3] = {};
  ProxyComponent* root = nullptr;
  ProxyComponent* nextChained = nullptr;
  /// Told of each step of the owner while kStepCallbackOn is set (the player's cloth check).
  void (*stepCallback)(Instance* owner) = nullptr;
  bool yieldToLowerLevel = false;
  int32_t contactPriority = 0;  ///< the body's push priority in contacts; characters raise it for a while
  uint8_t grapple = 0;  ///< set while the character takes part in a seize or a finisher
  /// The distances from its viewer by which the owner switches the proxy's level of detail:
  /// while it collides (kCollisionOn), beyond the far one it is masked off; while it does not,
  /// inside the near one it is unmasked.
  float lodNearDistance = kNoLodDistance;
  float lodFarDistance = kNoLodDistance;

 private:
  void LoadParameters(const ProxyDef& def);
  bool MakeCapsule(Instance* recordOwner, float capsuleRadius, float capsuleLength, uint8_t collisionClass);
  void FreeShape();
  void SetCollisionFlags(uint8_t value);
  void SetMotorForces(float force01, float force2);
  void SmoothTowardTarget(float dt);
  void Drive(float dt);
  void ForEachChained(bool set);
};

/// The world the proxies make their bodies in (the multibody client's).
PhysicsWorld* ProxyWorld();

}  // namespace zyn
