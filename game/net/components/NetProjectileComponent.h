#pragma once
// A replicated projectile component: its thrower, weapon and fired state, where it is
// attached, and the call that attaches it on the other stations.

#include <array>
#include <cstdint>

#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class NetProjectileComponent : public Corvane::_DO_NetProjectileComponent {
 public:
  /// What the last attachment call carried.
  struct Attachment {
    int32_t attachedToHandle = 0;
    int16_t segment = 0;
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
  };

  using Corvane::_DO_NetProjectileComponent::RMC_SynchronizeAttachment;

  /// Attaches the projectile to the object of the handle (none for 0) at the segment,
  /// position and rotation.
  void RMC_SynchronizeAttachment(int32_t attachedToHandle, int16_t segment, const NetVector3& vPosition,
                                 const NetVector3& vRotation) {
    attachment_ = {attachedToHandle, segment, {vPosition.m_x, vPosition.m_y, vPosition.m_z},
                   {vRotation.m_x, vRotation.m_y, vRotation.m_z}};
  }
  const Attachment& GetAttachment() const { return attachment_; }

 private:
  Attachment attachment_;
};

}  // namespace zyn
