// Instance nodes that report on projectiles.
//
//   475 Projectile_GetInfo      473 AGProjectileCelebrationNode

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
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

/// Tells whether a projectile celebrates: the instance's own, the one ready in its weapon, or
/// the one ready in a character's equipped weapon.
class AGProjectileCelebrationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Source : uint32_t { kProjectile = 0, kInstanceFlag = 1, kWeapon = 2, kCharacter = 3 };
  /// Projectile flags of a celebrating projectile.
  static constexpr uint32_t kCelebrating = ProjectileComponent::kCelebrated | 0x20000;

  AGProjectileCelebrationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, Read<uint32_t>(data, 0) == kInstanceFlag ? 3 : 4),
        source_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    // The instance record's celebration byte is not kept by the instance layer: source 1
    // answers nothing.
    if (instance == nullptr || source_ == kInstanceFlag || source_ > kCharacter) return;
    if (source_ == kCharacter) {
      const InventoryComponent* inventory = FindInventoryComponent(instance);
      instance = inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
    }
    if (source_ == kCharacter || source_ == kWeapon) {
      const WeaponComponent* weapon = FindWeaponComponent(instance);
      if (weapon == nullptr) return;
      instance = GetInstance(weapon->loadedProjectile);
    }
    const ProjectileComponent* projectile = FindProjectileComponent(instance);
    if (projectile == nullptr) return;
    const bool celebrating = (projectile->flags & kCelebrating) != 0;
    if (celebrating) {
      SendBool(*this, 1, true);
      if (const Instance* target = GetInstance(projectile->hitTarget)) SendUnsigned(*this, 3, target->uniqueId);
    } else {
      SendBool(*this, 2, false);
    }
    SendBool(*this, 0, celebrating);
  }

 private:
  uint32_t source_;
  AGInstanceRef ref_;
};

namespace {

const int32_t kProjectileRegistered[] = {
    Add<Projectile_GetInfo>(475),
    Add<AGProjectileCelebrationNode>(473),
};

}  // namespace

}  // namespace zyn::nodes
