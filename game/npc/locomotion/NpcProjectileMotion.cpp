#include "game/npc/locomotion/NpcProjectileMotion.h"

#include "engine/instance/Instance.h"
#include "game/components/projectiles/ProjectileNpcMotion.h"
#include "game/npc/NpcComponent.h"

namespace {

/// The mover's velocity is per second; a projectile steers by 30 Hz frames.
constexpr float kProjectileFramesPerSecond = 30.0f;
/// The motion-control mode in which the mover, not the animation, moves the NPC.
constexpr int32_t kMoverMovesProjectiles = 0;

class NpcProjectileMotion final : public zyn::ProjectileNpcMotion {
 public:
  bool MoverVelocity(zyn::Instance& instance, zyn::Vector3* out) override {
    const NpcComponent* npc = GetInstanceNpcComponent(&instance);
    if (npc == nullptr || npc->moverState != kMoverMovesProjectiles) return false;
    const zyn::NavMover* mover = npc->locomotion.mover.get();
    *out = mover != nullptr ? zyn::MulVectorScalar(mover->GetVelocity(), 1.0f / kProjectileFramesPerSecond) : zyn::Vector3{};
    return true;
  }
};

}  // namespace

void InstallNpcProjectileMotion() {
  static NpcProjectileMotion motion;
  zyn::ProjectileNpcMotionSlot().Install(motion);
}
