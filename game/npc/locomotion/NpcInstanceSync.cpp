// The mover following the instance it walks: synchronisation to the instance's position and
// the strafe's lateral offset.

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"

namespace {

/// Frame velocities are per second; the NPC's desired velocity is per 30 Hz frame.
constexpr float kFrameVelocityRate = 30.0f;
/// The strafe offsets a mover running faster than this share of its reference speed.
constexpr float kStrafeSpeedShare = 0.5f;
constexpr zyn::Vector3 kStrafeUp = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

void NpcComponent::SyncMoverToInstance(const zyn::Vector3& frameVelocity) {
  MoverSyncRecord& sync = locomotion.sync;
  sync.position = instance->position;
  if (locomotion.mover != nullptr && moverRunning) {
    if (sync.moverHeld || sync.moverPinned) return;
    locomotion.mover->SetPosition(sync.position);
    locomotion.mover->SetFacing(GetInstanceForward(*instance));
    return;
  }
  if (!sync.takeFrameVelocity) return;
  sync.velocity = zyn::MulVectorScalar(frameVelocity, 1.0f / kFrameVelocityRate);
  locomotion.desiredVelocity = sync.velocity;
  WarpMover(nullptr);
}

void NpcComponent::ApplyStrafe(float seconds) {
  NpcStrafeController* strafe = locomotion.strafe.get();
  zyn::NavMover* mover = locomotion.mover.get();
  if (strafe == nullptr || mover == nullptr) return;
  zyn::Vector3 offset = {};
  if (!locomotion.strafeSuppressed) {
    strafe->Advance(seconds);
    if (mover->GetSpeed() > kStrafeSpeedShare * mover->GetReferenceSpeed()) {
      zyn::Vector3 aside = zyn::Cross(mover->GetVelocity(), kStrafeUp);
      aside.NormalizeOrZero();
      offset = zyn::MulVectorScalar(aside, strafe->OtherSide() ? -strafe->Distance() : strafe->Distance());
    }
  }
  mover->SetLateralOffset(offset);
}
