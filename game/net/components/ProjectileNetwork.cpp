/*
 * Joins projectiles to the session: it answers whether this station decides, marks launches on the
 * projectile's twin and reports where a rope arrow stuck. A launch goes through the projectile's
 * own twin, while an attachment goes through the twin of the weapon that shot it.
 */
#include "game/net/components/ProjectileNetwork.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/net/components/NetProjectileComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "game/net/components/NetWeaponNetwork.h"
#include "game/net/session/NetManagerBase.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "net/objects/DOCore.h"

namespace zyn {

namespace {

// The part index of an instance that is no part of a composite object.
constexpr uint8_t kNoPart = 255;

// Its index among the parts of its parent's composite object, or kNoPart.
uint8_t CompositePartIndex(const Instance& instance) {
  // Only an attached instance with a parent can be a part. The search stops below 255, so a real
  // index is at most 254 and never reads as kNoPart.
  if ((instance.flags & Instance::kAttached) == 0 || instance.parent == nullptr) return kNoPart;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance.parent);
  if (composite == nullptr) return kNoPart;
  for (size_t i = 0; i < composite->sections.size() && i < kNoPart; ++i) {
    if (composite->sections[i] == instance.handle) return static_cast<uint8_t>(i);
  }
  return kNoPart;
}

}  // namespace

bool ProjectileNetwork::IsOffline() { return NetManagerBase::IsOffline(); }

bool ProjectileNetwork::IsHost() { return NetManagerBase::IsOffline() || NetManagerBase::IsHost(); }

void ProjectileNetwork::SendLaunch(ProjectileComponent& projectile) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(projectile.netHandle));
  if (object != nullptr && object->IsAKindOf(NetProjectileComponent::StaticClassId()))
    static_cast<NetProjectileComponent*>(object)->MarkFired();
}

// Each link must hold before anything is sent: the weapon has a live twin, the projectile has an
// owner, and the struck instance exists and is replicated. A target without a replicated handle
// could not be named on another station.
void ProjectileNetwork::SendProjectileAttached(Instance& weapon, ProjectileComponent& projectile) {
  const WeaponComponent* launcher = FindWeaponComponent(&weapon);
  NetWeaponComponent* twin = launcher != nullptr ? NetWeaponNetwork::Resolve(launcher->netHandle) : nullptr;
  const Instance* target = GetInstance(projectile.attachedTo);
  if (twin == nullptr || projectile.owner == nullptr || target == nullptr || target->netHandle == 0) return;
  twin->SendRopeAttached(static_cast<int32_t>(ObjectIdOf(*projectile.owner)), CompositePartIndex(*projectile.owner),
                         target->netHandle, ToNetVector(projectile.attachPoint));
}

}  // namespace zyn
