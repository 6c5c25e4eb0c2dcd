// Instance nodes that report on projectiles.
//
//   475 Projectile_GetInfo

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/InstanceNodeSupport.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn::nodes {

/// Reports a projectile's owner, launcher, kind, stored vectors and what it is stuck to. Its
/// first, second and third stored vectors are the two launch vectors and the launch velocity;
/// its value is its pin value.
class Projectile_GetInfo final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  Projectile_GetInfo(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 11) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (!UseFirstSection(&instance)) return;
    const ProjectileComponent* projectile = FindProjectileComponent(instance);
    if (projectile == nullptr) return;
    if (const Instance* owner = GetInstance(projectile->shooter)) SendUnsigned(*this, 1, owner->uniqueId);
    if (const Instance* launcher = GetInstance(projectile->launcher)) SendUnsigned(*this, 2, launcher->uniqueId);
    const bool secondIsZero = projectile->launchB.IsNearZero();
    SendFloat(*this, 5, secondIsZero ? 0.0f : Length(projectile->launchVelocity));
    SendInt(*this, 3, projectile->kind);
    SendFloat(*this, 4, projectile->pinValue);
    SendVector(*this, 6, projectile->launchA);
    SendVector(*this, 7, projectile->launchB);
    SendFloat(*this, 8, secondIsZero ? 0.0f : Length(projectile->launchB));
    if (const Instance* stuck = GetInstance(projectile->pinnedTo)) SendUnsigned(*this, 9, stuck->uniqueId);
    else Signal(*this, 10);
    Signal(*this, 0);
  }

 private:
  static float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

  AGInstanceRef ref_;
};

namespace {

const int32_t kProjectileRegistered[] = {
    Add<Projectile_GetInfo>(475),
};

}  // namespace

}  // namespace zyn::nodes
