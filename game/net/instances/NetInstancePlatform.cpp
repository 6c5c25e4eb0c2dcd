// A replicated instance riding a carrier (a moving platform, a vehicle): it hangs on one of
// the carrier's segments at an offset on every station, and lets go when the carrier is gone
// or destroyed, or when the master detaches it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/OneWaySend.h"
#include "game/net/objects/NetVector3.h"
#include "game/physics/components/DestructibleComponent.h"
#include "game/physics/components/DestructibleComponentArray.h"

namespace zyn {

namespace {

// The extrapolation's update kind that restarts it from the next sample.
constexpr uint8_t kPositionRestart = 1;

}  // namespace

void NetInstance::AttachToCarrier(uint32_t carrierHandle, int8_t segment, const Vector3& offset) {
  const NetInstance* carrier = Find(carrierHandle);
  Instance* platform = carrier != nullptr ? carrier->GetGameInstance() : nullptr;
  if (gameInstance_ == nullptr || platform == nullptr || platform == gameInstance_ || !offset.IsFinite()) return;
  Vector3 base = platform->position;
  if (!GetInstanceSegmentPosition(*platform, segment, base)) base = platform->position;
  const Vector3 at = {base.x + offset.x, base.y + offset.y, base.z + offset.z, 0.0f};
  SetInstancePosition(*gameInstance_, at);
  gameInstance_->previousPosition = at;  // a teleport: no motion between the two places
  if (HierarchyComponent* hierarchy = HierarchyComponent::Of(gameInstance_))
    hierarchy->AttachKeepingOffset(platform, kSegmentBone, segment, kSegmentBone, 0);
  gameInstance_->RemoveFromPhysicsWorld();
  gameInstance_->AddToPhysicsWorld(false);
}

void NetInstance::DetachLocally() {
  if (gameInstance_ == nullptr) return;
  if (gameInstance_->parent != nullptr) DetachFromHierarchy(*gameInstance_);
  gameInstance_->RemoveFromPhysicsWorld();
  gameInstance_->AddToPhysicsWorld(true);
}

void NetInstance::Detach() {
  if (!IsSettledMaster()) return;
  DetachLocally();
  m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle();
  UpdateDataSet(&m_dsPlatformInfo);
  m_dsPos.SetExtrapolationState(kPositionRestart);
  SendOneWay(kOneWayToDuplicas, [this](Corvane::RMCContext& call) { RMC_Detach(call); });
}

void NetInstance::CheckCarrier() {
  if (gameInstance_ == nullptr || (gameInstance_->flags & Instance::kPlayerFlag) != 0) return;
  const uint32_t handle = m_dsPlatformInfo.m_PlatformHandle.GetValue();
  if (handle == 0) return;
  if (gameInstance_->parent != nullptr) {
    const NetInstance* carrier = Resolve(handle);
    Instance* platform = carrier != nullptr ? carrier->GetGameInstance() : nullptr;
    if (platform != nullptr) {
      // Hung elsewhere since: the ride is over without a detachment of its own.
      if (gameInstance_->parent != platform) {
        m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle();
        return;
      }
      const DestructibleComponent* destructible = FindDestructibleComponent(platform);
      if (destructible == nullptr || destructible->state == DestructibleComponent::kIntact) return;
    }
  }
  Detach();
}

void NetInstance::RMC_Detach() {
  Record("RMC_Detach");
  DetachLocally();
}

void NetInstance::RMC_ForceAttach(uint32_t attachToHandle, int8_t segment, const NetVector3& pos) {
  Call& call = Record("RMC_ForceAttach");
  call.first = attachToHandle;
  call.integer = segment;
  call.vector = {pos.m_x, pos.m_y, pos.m_z};
  const Vector3 offset = FromNetVector(pos);
  if (!offset.IsFinite()) return;  // a broken offset from a peer places nothing
  AttachToCarrier(attachToHandle, segment, offset);
  if (!IsSettledMaster()) return;
  m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle(attachToHandle);
  m_dsPlatformInfo.m_Segment = segment;
  m_dsPlatformInfo.m_vOffset = pos;
  UpdateDataSet(&m_dsPlatformInfo);
}

}  // namespace zyn
