// The gameplay components' answers to what the physics families ask of carried items and
// carried explosion sources: the player that carries a gear item, the grapple's record and
// rope, and the carrier of a portable.
#include "game/components/families/CarryParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/physics/families/reactions/ExplosionParts.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace carry_parts {

// Wrap nodes a grapple rope keeps.
constexpr uint32_t kGrappleRopeNodes = 16;
constexpr uint32_t kLoopedChannelMode = 1;

// Null counts as no player, so callers can pass a holder or a parent without testing it first.
bool IsPlayer(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

class GameCarriedItemParts final : public CarriedItemParts {
 public:
  Instance* PlayerOwner(Instance& item) override {
    // The gear state's holder is asked first and the hierarchy parent second. An item whose gear
    // holder is not a player still falls through to its parent, and the answer is null when
    // neither one is a player.
    const GearItemState* gear = FindGearItemState(&item);
    if (gear != nullptr && IsPlayer(gear->holder)) return gear->holder;
    return IsPlayer(item.parent) ? item.parent : nullptr;
  }
  // The water volumes' levels come with the water volumes' own family.
  bool WaterLevelAround(Instance&, float*) override { return false; }
  uint32_t ControllerFlags(Instance& player) override { return GetCarryNeighbour().PlayerFlags(player); }
  bool StateControlBool(Instance&, int32_t) override { return false; }
  void Detach(Instance& item) override {
    HierarchyComponent* hierarchy = HierarchyComponent::Of(&item);
    // An item without a hierarchy component or without a parent is left as it is.
    if (hierarchy != nullptr && item.parent != nullptr) hierarchy->Detach();
  }
  void PlayLooped(Instance& item, uint8_t animation) override {
    FamilyAnimPlayer& player = GetFamilyAnimPlayer();
    player.PlayAnim(item, 0, animation);
    player.SetChannelMode(item, 0, kLoopedChannelMode);
  }
  GrappleItemState* GrappleState(Instance& instance) override {
    const GearItemState* gear = FindGearItemState(&instance);
    // The kind test must come before the cast: kindExtra is read as a grapple record only when the
    // gear's kind says it is one.
    return gear != nullptr && gear->kind == kGearGrapple ? static_cast<GrappleItemState*>(gear->kindExtra) : nullptr;
  }
  // The caller owns the new rope and gives it back through FreeGrappleRope, which releases its
  // nodes as well. When no player carries the item, the rope's holder is the zero handle.
  GrappleRope* CreateGrappleRope(Instance& instance) override {
    auto* rope = new GrappleRope();
    Instance* owner = PlayerOwner(instance);
    rope->holder = owner != nullptr ? owner->handle : InstanceHandle{0, 0};
    SetRopeOwnerRecords(*rope);
    InitRopeNodes(*rope, kGrappleRopeNodes);
    return rope;
  }
  void FreeGrappleRope(GrappleRope* rope) override {
    if (rope == nullptr) return;
    // The nodes go first, because FreeRopeNodes works on the rope itself and the rope must still
    // exist for that.
    FreeRopeNodes(*rope);
    delete rope;
  }
};

class GameExplosionParts final : public ExplosionParts {
 public:
  Instance* Carrier(Instance& portable) override {
    // A portable component settles the answer by itself. If its holder handle finds no instance,
    // that result is returned and the family state's carrier is not tried.
    if (const PortableComponent* component = FindPortableComponent(&portable)) return GetInstance(component->holder);
    if (const Portable* state = FindPortable(&portable)) return GetInstance(state->carrier);
    return nullptr;
  }
  bool HoldsOrOwns(Instance&, Instance&) override { return false; }
  // A projectile object's motion and stick are its own state's.
  Vector3 MotionVelocity(Instance& instance) override { return GetProjectileVelocity(instance); }
  // Travelling blast waves are not built yet.
  void SwitchToMultiExplosion(Instance&) override {}
  void ClearAttachedTarget(Instance& instance) override {
    // Both handles are zeroed together, so the projectile is neither attached to nor stuck to
    // anything afterwards. Instances without projectile state are left alone.
    if (ProjectileObjectState* state = FindProjectileObjectState(&instance)) {
      state->attachHandle = {0, 0};
      state->stuckTo = {0, 0};
    }
  }
};

}  // namespace carry_parts

void InstallCarryParts() {
  // Function statics live on after the call returns, and a repeated call installs the same two
  // objects again.
  static carry_parts::GameCarriedItemParts carried;
  static carry_parts::GameExplosionParts explosions;
  CarriedItemPartsSlot().Install(carried);
  ExplosionPartsSlot().Install(explosions);
}

}  // namespace zyn
