#pragma once
// The one way game code reaches the rigid-body simulator: the world's set-up, its step in
// phases that the in-game frame interleaves with other work, bodies and fixed shapes made
// from the collision primitives of object data, instance and body kept in step, and the
// game-level effects that need the world (explosions, wind, the physics push). The game's
// client (VN9MultibodyClient) is in force; tests put a recorder or a client of their own in
// the slot.
//
//   zyn::MultibodySystem& physics = zyn::GetMultibodyClient();
//   physics.Initialise();  physics.OnInitialised();                // game start
//   per frame: BeginFrame(); AdvanceStepPhases(dt, 2); ... AdvanceStepPhase(dt); ...
//              AdvanceStepPhase(dt); ... FinishStep(); SyncAllInstancesToBodies();

#include <cstdarg>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;
struct BodyParams;
struct CollisionPrimRef;
struct CollisionSet;
struct ContactPoint;
struct ExplosionDesc;
struct MassProperties;

class MultibodySystem {
 public:
  // Slot 0.
  virtual ~MultibodySystem() = default;
  /// Formats a message to show on the debug screen (bounded); its length.
  virtual int32_t LogMessageV(const char* format, va_list arguments) = 0;
  virtual int32_t LogMessage(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  /// Draws the message while its display counter runs.
  virtual void DrawMessage() = 0;
  /// Lists joints, bodies and world-unit physics records to the debug print.
  virtual void DebugDump() = 0;
  /// Sizes, tunes and hooks up the world (game start).
  virtual void Initialise() = 0;
  virtual void OnInitialised() = 0;
  /// Completes the current step (FinishStep); dt is not used.
  virtual void Step(float dt) = 0;
  /// Tears down the physics sound manager and the world.
  virtual void Shutdown() = 0;
  virtual void ResetGravity() = 0;
  /// Impulse estimates of a contact for the contact handlers.
  virtual float ComputeContactImpulse(const ContactPoint& contact) = 0;
  virtual float ComputeLinearContactImpulse(const ContactPoint& contact) = 0;
  /// Poses a body from a bone's segment matrix or the instance's matrix.
  virtual void PlaceBodyAtBone(PhysicsBody* body, const MassProperties& mass, Instance& instance, uint32_t bone) = 0;
  virtual void PlaceBodyAtInstance(PhysicsBody* body, const MassProperties& mass, Instance& instance) = 0;
  /// Frees the shapes' owner records and removes the body (nothing for null).
  virtual void DestroyBody(PhysicsBody* body) = 0;
  /// Removes the instance's body and static shapes.
  virtual void RemoveInstance(Instance& instance) = 0;
  /// Removes the static shape made from one primitive.
  virtual void RemoveInstanceShape(Instance& instance, const CollisionPrimRef* primitive) = 0;
  virtual void RemoveInstances(Instance* const* instances, uint32_t count) = 0;
  /// Moves the instance onto the body.
  virtual void UpdateInstanceFromBody(Instance& instance, const PhysicsBody* body) = 0;
  virtual void PlaceBodyAtInstanceCentre(PhysicsBody* body, Instance& instance) = 0;
  /// Moves the instance's matrices and its children by a change of pose.
  virtual void MoveAttachments(Instance& instance, const Matrix& change) = 0;
  virtual void SyncInstanceToBody(Instance& instance) = 0;
  /// Every awake (or replicated) rigid body's instance follows its body.
  virtual void SyncAllInstancesToBodies() = 0;
  /// Fixed shapes for an instance without a body; surface is {restitution, friction} or null.
  virtual void CreateStaticShapes(Instance& instance, uint32_t setIndex, const float* surface, bool physicsOnly) = 0;
  /// The instance's rigid body from a collision set; false when none was made.
  virtual bool CreateBody(Instance& instance, uint32_t setIndex, const BodyParams* params, Matrix* outMatrix,
                          float massOverride) = 0;
  /// A body for one bone of a set, or null.
  virtual PhysicsBody* CreateBoneBody(Instance& instance, uint32_t setIndex, uint32_t bone, const BodyParams* params,
                                      Matrix* outMatrix) = 0;
  virtual void AddPrimitiveMass(const CollisionPrimRef& primitive, MassProperties* mass) = 0;
  virtual void ComputeBoneMass(const CollisionSet& set, uint32_t bone, MassProperties* mass) = 0;
  virtual void ComputeSetMass(const CollisionSet& set, MassProperties* mass) = 0;
  /// A body shape for a primitive, or null.
  virtual PhysicsShape* CreateShape(const CollisionPrimRef& primitive, const Vector3& offset, const BodyParams& params,
                                    Instance& instance) = 0;
  virtual void AddBoneShapes(PhysicsBody* body, const CollisionSet& set, uint32_t bone, const Vector3& offset,
                             const BodyParams& params, Instance& instance) = 0;
  virtual void AddShapes(PhysicsBody* body, const CollisionSet& set, const Vector3& offset, const BodyParams& params,
                         Instance& instance) = 0;
  virtual void ApplyBodyParams(PhysicsBody* body, const BodyParams& params) = 0;
  virtual void RefreshBodyParams(PhysicsBody* body, const BodyParams& params) = 0;
  /// Sends the physics push message; the message's result (0 when not sent).
  virtual uintptr_t SendPhysicsPush(uint32_t word, Instance* target, Instance* source, const Vector3* point,
                                    const Vector3& impulse, const Vector3& force, const Vector3& torque) = 0;
  virtual void ApplyExplosionToShape(const ExplosionDesc& explosion, PhysicsShape* shape) = 0;
  virtual void ApplyExplosionToInstance(const ExplosionDesc& explosion, Instance* instance) = 0;
  virtual void ApplyExplosion(const ExplosionDesc& explosion) = 0;
  /// The game's answers.
  virtual bool GameHookA() = 0;
  virtual uint32_t GameHookB(const void* staticItem) = 0;
  /// Wind forces on every body with an owner.
  virtual void ApplyWind() = 0;

  // The in-game frame's calls (virtual so that the frame's order can be recorded).
  /// Starts a frame: phase 0 next, the game time stamped.
  virtual void BeginFrame() = 0;
  /// Runs the next phase of the step (0 to 4); nothing once all have run.
  virtual void AdvanceStepPhase(float dt) = 0;
  /// Up to n phases, stopping once all have run.
  virtual void AdvanceStepPhases(float dt, uint16_t n) = 0;
  /// Runs the phases left, then starts the phase count again.
  virtual void FinishStep() = 0;
  /// The frame's contact step: the physics sound records of the step's contacts and joints.
  virtual void ContactStep() = 0;
  /// The frame's collision-layer step: the collide components' queued rules and obstacles.
  virtual void CollisionLayerStep() = 0;
  /// The instance's fixed shapes follow its skeleton's segment matrices (the instance update).
  virtual void UpdateStaticShapes(Instance& instance) = 0;
  /// The world, or null before Initialise (and in clients without one).
  virtual PhysicsWorld* World() = 0;
};

/// The slot of the multibody client in force (the game's client from the start).
ServiceSlot<MultibodySystem>& MultibodyClientSlot();
/// The multibody client in force; never null.
MultibodySystem& GetMultibodyClient();
/// Takes the instance out of the physics world through the client in force: its rigid body
/// destroyed (the component's body pointer cleared) and its static collision entries removed.
void RemoveInstancePhysics(Instance& instance);

}  // namespace zyn
