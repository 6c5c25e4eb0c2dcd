#pragma once
// What thrown-object flight needs of the thrown-object family component, which the gameplay
// layer owns: the object's loaded family data and motion record, its owner and the owner's
// grapple record, the family's common handler, removal, lifetime countdown and state
// animations, the transform matrices and aim point of any instance, and the blast hit a shock
// wave deals. The least parts know no family data and no owner, keep no motion and do nothing,
// so the routines leave every object alone until the gameplay layer installs the real ones.
//
//   zyn::ThrownObjectParts& parts = zyn::ThrownObjectPartsSlot().Get();
//   parts.SetVelocity(hook, parts.Velocity(hook));

#include <cstdint>
#include <span>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;
struct ThrownObjectFamilyData;

/// The owner's grapple record (its answer to query 385).
struct OwnerGrapple {
  Vector3 point;           ///< where the hook returns to
  float releaseThreshold;  ///< a stuck hook jerked further than this lets go
};

/// The parameters a shock wave passes on to its blast hit, untouched.
struct ShockWavePassOn {
  uint16_t damageTypes[2];
  uint16_t extra[3];
  uint32_t words[3];
};

/// One instance a shock wave hits.
struct ShockWaveHit {
  Instance* wave;
  Instance* target;
  Vector3 point;  ///< the target's reference point
  Vector3 push;   ///< flat unit direction
  float damage;
  ShockWavePassOn passOn;
};

class ThrownObjectParts {
 public:
  virtual ~ThrownObjectParts() = default;
  /// The object's family data as loaded (already read through ReadThrownObjectFamilyData);
  /// null when it has none.
  virtual const ThrownObjectFamilyData* FamilyData(Instance& object) = 0;
  /// The motion record's velocity and acceleration, which the family's process integrates.
  virtual Vector3 Velocity(Instance& object) = 0;
  virtual void SetVelocity(Instance& object, const Vector3& velocity) = 0;
  virtual Vector3 Acceleration(Instance& object) = 0;
  virtual void SetAcceleration(Instance& object, const Vector3& acceleration) = 0;
  /// The instance that threw or fired the object; null for none.
  virtual Instance* Owner(Instance& object) = 0;
  /// The owner's grapple record; false when it answers none.
  virtual bool FindOwnerGrapple(Instance& owner, OwnerGrapple* out) = 0;
  /// The family's common thrown-object handler; its answer is the state handler's.
  virtual uintptr_t CommonHandler(Instance& object, const StateMessage& message) = 0;
  /// The thrown-object removal.
  virtual void Remove(Instance& object) = 0;
  /// The family's lifetime countdown (nothing when the lifetime word is -1).
  virtual void Countdown(Instance& object) = 0;
  /// Plays the animation looped on channel 0.
  virtual void PlayLooped(Instance& object, uint8_t animation) = 0;
  /// Lets channel 0 play to its end.
  virtual void PlayToEnd(Instance& object) = 0;
  /// The instance's transform matrices (bone matrices, world matrix first); empty without.
  virtual std::span<const Matrix> TransformMatrices(Instance& instance) = 0;
  /// Bones of the instance's mesh.
  virtual uint32_t MeshBoneCount(Instance& instance) = 0;
  /// The point the instance answers to the aim-point query; false without an answer.
  virtual bool AimPoint(Instance& instance, Vector3* out) = 0;
  /// True when the instance answers the blast-target query.
  virtual bool IsBlastTarget(Instance& instance) = 0;
  /// The blast hit of the shock wave on one instance.
  virtual void BlastHit(const ShockWaveHit& hit) = 0;
};

class LeastThrownObjectParts final : public ThrownObjectParts {
 public:
  const ThrownObjectFamilyData* FamilyData(Instance&) override { return nullptr; }
  Vector3 Velocity(Instance&) override { return {}; }
  void SetVelocity(Instance&, const Vector3&) override {}
  Vector3 Acceleration(Instance&) override { return {}; }
  void SetAcceleration(Instance&, const Vector3&) override {}
  Instance* Owner(Instance&) override { return nullptr; }
  bool FindOwnerGrapple(Instance&, OwnerGrapple*) override { return false; }
  uintptr_t CommonHandler(Instance&, const StateMessage&) override { return 0; }
  void Remove(Instance&) override {}
  void Countdown(Instance&) override {}
  void PlayLooped(Instance&, uint8_t) override {}
  void PlayToEnd(Instance&) override {}
  std::span<const Matrix> TransformMatrices(Instance&) override { return {}; }
  uint32_t MeshBoneCount(Instance&) override { return 0; }
  bool AimPoint(Instance&, Vector3*) override { return false; }
  bool IsBlastTarget(Instance&) override { return false; }
  void BlastHit(const ShockWaveHit&) override {}
};

ServiceSlot<ThrownObjectParts>& ThrownObjectPartsSlot();

}  // namespace zyn
