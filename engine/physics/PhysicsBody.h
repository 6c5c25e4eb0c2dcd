#pragma once
// One rigid body of the physics world: pose, velocities, mass, force accumulators, sleep
// state and the heads of its shape, joint and contact lists. Bodies come from the
// world's pool; forces and impulses on a sleeping body are dropped, so callers Wake first.
//
//   zyn::PhysicsBody* body = world.AllocBody();
//   body->SetMassProperties(mass);
//   body->SetPosition(start);
//   body->AttachShape(shape);
//   body->Wake();  body->ApplyImpulse(kick);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsWorld;
class PhysicsShape;
struct JointNode;
struct ContactNode;
struct MassProperties;

class PhysicsBody {
 public:
  static constexpr uint32_t kAsleep = 0x001;
  static constexpr uint32_t kFixed = 0x002;
  static constexpr uint32_t kInvalidMass = 0x004;
  static constexpr uint32_t kVisited = 0x008;
  static constexpr uint32_t kNoSpinClamp = 0x010;
  static constexpr uint32_t kFastMoving = 0x020;
  static constexpr uint32_t kExcluded = 0x040;
  static constexpr uint32_t kAttached = 0x080;
  static constexpr uint32_t kPushAlongVelocity = 0x100;
  static constexpr uint32_t kNoPoseIntegration = 0x200;
  static constexpr uint32_t kSweepReporting = 0x400;
  /// Held in place for a step because no manifold was left for its static contacts; kept
  /// apart from kFixed so an authored fixed body is never turned dynamic by a later step.
  static constexpr uint32_t kFrozen = 0x800;
  /// Either bit keeps the body from moving.
  static constexpr uint32_t kImmovable = kFixed | kFrozen;
  static constexpr size_t kNameSize = 32;

  /// The defaults of a fresh body; owner is the world it belongs to.
  void Reset(PhysicsWorld* owner);

  void GetPosition(Vector3* out) const { *out = position; }
  void GetOrientation(Quaternion* out) const { *out = orientation; }
  void GetLinearVelocity(Vector3* out) const { *out = linearVelocity; }
  /// Finite input only; does not wake.
  void SetLinearVelocity(const Vector3& velocity);
  void SetAngularVelocity(const Vector3& velocity);
  /// Finite input only; refreshes every shape's collision pose.
  void SetPosition(const Vector3& value);
  void SetOrientation(const Quaternion& value);
  void LocalToWorldPoint(Vector3* out, const Vector3& local) const;
  void WorldToLocalPoint(Vector3* out, const Vector3& world) const;
  /// Velocity of a world point carried by the body.
  void GetPointVelocity(Vector3* out, const Vector3& worldPoint) const;
  /// Velocity of a point given in the body frame.
  void GetLocalPointVelocity(Vector3* out, const Vector3& localPoint) const;
  /// Clears asleep and restarts the countdown from the delay.
  void Wake();
  /// Sets asleep; velocities stay.
  void Sleep();
  bool IsAsleep() const { return (flags & kAsleep) != 0; }
  /// Copies mass and inertia, or the fallback (mass 666, inertia 66666) flagged invalid.
  void SetMassProperties(const MassProperties& mass);
  void AddForce(const Vector3& force);
  void AddTorque(const Vector3& torque);
  void AddForceAtPoint(const Vector3& force, const Vector3& worldPoint);
  /// Changes the velocity by inverseMass x impulse, clamped at 0.8 of the speed guard.
  void ApplyImpulse(const Vector3& impulse);
  /// The same at a world point, turning the body too.
  void ApplyImpulseAtPoint(const Vector3& impulse, const Vector3& worldPoint);
  /// Unlinks a shape of this body (nothing for null or a stranger).
  void RemoveShape(PhysicsShape* shape);
  /// Links a shape at the head of this body's list, detaching it from its previous body.
  void AttachShape(PhysicsShape* shape);
  /// Unlinks one joint node.
  void RemoveJointNode(JointNode* node);
  /// Refreshes every shape's collision pose.
  void SyncShapes();
  /// Stores a name (cut to fit); the integration warnings print it.
  void SetName(const char* text);

  Matrix inertia;
  Matrix inverseInertia;
  Vector3 position;
  Quaternion orientation;
  Vector3 linearVelocity;
  Vector3 angularVelocity;
  Vector3 forceSum;
  Vector3 torqueSum;
  Vector3 userForce;
  Vector3 userTorque;
  float sleepLinearSpeed;
  float sleepAngularSpeed;
  float sleepDelay;
  uint8_t canSleep;
  char name[kNameSize];
  PhysicsWorld* world;
  void* owner;  ///< the game's owner of the body (its instance), or null
  PhysicsBody* prev;
  PhysicsBody* next;
  PhysicsShape* shapes;
  JointNode* jointNodes;
  ContactNode* contacts;
  PhysicsBody* attachedTo;
  Vector3 attachOffset;
  float mass;
  float secondMass;
  float inverseMass;
  float linearDamping;
  float angularDamping;
  float windFactor;
  float gravityScale;
  uint32_t flags;
  float sleepCountdown;
  int32_t islandIndex;
  int32_t wakeLevel;
  bool inUse;

  /// Sets a damping factor, clamped to [0, 1] so the per-step power stays defined.
  void SetLinearDamping(float value);
  void SetAngularDamping(float value);
};

}  // namespace zyn
