#pragma once
// A replicated projectile: who threw it with which weapon and whether it was fired (taken
// once by a duplica), and where it stuck: in the world at an absolute position and rotation,
// or in an instance relative to one of its segments, so that it follows the segment.
//
//   twin->SetOwners(weapon, thrower);      // a weapon loads it
//   twin->MarkFired();                     // it is launched
//   twin->SynchronizeAttachment(target, segment, where, rotation);   // the thrower's station
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class Instance;
class ProjectileComponent;

class NetProjectileComponent : public Corvane::_DO_NetProjectileComponent {
 public:
  using Corvane::_DO_NetProjectileComponent::RMC_SynchronizeAttachment;

  NetProjectileComponent();

  /// The weapon and thrower (the weapon when none is given); not fired.
  void SetOwners(const Instance& weapon, const Instance* thrower);
  /// The projectile's recorded weapon and thrower; fired.
  void MarkFired();
  /// On the thrower's master station: every station is told, then the attachment is set here.
  void SynchronizeAttachment(Instance* attached, int16_t segment, const Vector3& position, const Vector3& rotation);
  /// Attached to the instance relative to the segment (or to the world at the position).
  void SetAttachment(Instance* attached, int16_t segment, const Vector3& position, const Vector3& rotation);
  /// The thrower and weapon to the projectile, once; waits while the thrower is not bound.
  void ApplyProjectileData();
  /// The stored attachment to the projectile; waits while the instance is not bound.
  void ApplyAttachment();

  /// The owner's projectile component, or null.
  ProjectileComponent* FindProjectile() const;
  bool IsDataApplied() const { return dataApplied_ != 0; }
  bool IsAttachmentApplied() const { return attachmentApplied_ != 0; }

  void OnSetUp() override;
  /// Duplica: the owners, then the attachment, each until applied.
  void PreUpdate() override;
  void DebugDumpDataSets() override;

  /// Sets the attachment received and applies it at once.
  void RMC_SynchronizeAttachment(int32_t attachedToHandle, int16_t segment, const NetVector3& vPosition,
                                 const NetVector3& vRotation);

 private:
  uint8_t dataApplied_ = 0;
  uint8_t attachmentApplied_ = 0;
};

/// The world origin of the instance's model segment; false when it has no such segment.
bool FindSegmentOrigin(Instance& instance, int16_t segment, Vector3& out);

}  // namespace zyn
