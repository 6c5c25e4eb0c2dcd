#include "game/shell/objectmodel/GameWeaponFire.h"

#include <initializer_list>

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/NpcComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerShotTally.h"
#include "game/shell/objectmodel/GameCarryNeighbour.h"
#include "game/shell/scripts/GameScriptManagers.h"

namespace zyn {

namespace {

/// The stream unit the spawned object belongs to: the weapon's, else the holder's, else none.
int32_t SpawnUnitOf(const Instance& weapon, const Instance* holder) {
  for (const Instance* owner : {&weapon, holder}) {
    if (owner == nullptr) continue;
    if (const StreamComponent* stream = GetStreamComponent(owner)) return stream->currentUnitId;
  }
  return SpawnRequest::kNoUnitNumber;
}

// Births the shot's ammunition, tells the scripts of hits, gives a player holder's stored
// aim point, has her fill the use request of the ammunition loaded in her weapon and counts
// her shots, and has an NPC holder aim its shot (its shot solution); the rest of the players', NPCs', HUD's and effects' parts still answer as the
// least neighbour does.
class GameWeaponFire final : public LeastWeaponFireNeighbour {
 public:
  void PreparePlayerUseRequest(Instance& player, Instance& item, WeaponShotParams& request) override {
    Player::BuildShotRequest(&player, &item, &request);
  }
  bool FillNpcShotRequest(Instance& npc, WeaponShotParams& request) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr && component->ComputeShot(GetInstance(request.weapon), request);
  }
  void CountPlayerShot(Instance&, Instance&) override { ++PlayerShotsCounted(); }
  bool PlayerAimPoint(Instance& player, Vector3& out) override { return PlayerStoredAimPoint(player, out); }
  void ReportHit(int32_t zone, uint32_t material, float damage) override {
    GetVNScriptUnitManager()->BroadcastUnitEvent4(zone, static_cast<int32_t>(material), damage, 0);
  }
  Instance* SpawnAtMount(Instance& weapon, uint32_t objectId) override {
    const ObjectRecord* object = IsObjectResident(objectId);
    if (object == nullptr || object->state != kObjectResident) return nullptr;
    const WeaponComponent* component = FindWeaponComponent(&weapon);
    const Instance* holder = component != nullptr ? component->GetHolder() : nullptr;
    Vector3 at = component != nullptr ? component->GetMuzzleTransform() : weapon.position;
    Euler turn = weapon.rotation;
    SpawnRequest request;
    request.instance = &weapon;
    request.objectData = &object->facts;
    request.position = &at;
    request.rotation = &turn;
    request.unitNumbers[0] = SpawnUnitOf(weapon, holder);
    // An object without a family of its own is born as a section object: its components come
    // from its own list.
    if (FamilyOfRecord(object->facts.familyRecord) == 0) request.kind = kSectionFamily;
    Instance* spawned = BirthFromSpawnRequest(request);
    if (spawned != nullptr && FindProjectileComponent(spawned) != nullptr) RouteObjectMessagesToProjectile(*spawned);
    return spawned;
  }
};

}  // namespace

void InstallGameWeaponFire() {
  static GameWeaponFire fire;
  WeaponFireNeighbourSlot().Install(fire);
}

void RouteObjectMessagesToProjectile(Instance& projectile) {
  if (ObjectComponent* object = GetObjectComponent(&projectile)) object->handlers.message = &ProjectileInstanceMessage;
}

}  // namespace zyn
