// The squib node: a blast set off at a point by level logic, with an optional effect object
// born there, the physical blast handed to the multibody client (which pushes and damages
// the bodies in reach and tells the battle conductor), and a threat to the NPCs around.
//
//   489, 490 AGSpawnSquib

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn::nodes {

namespace squib {

/// The threat reaches this many times the blast's radius; inside the radius it is whole.
constexpr float kThreatReach = 5.0f;

/// The player a graph's own instance stands for: itself when it is a player character, else
/// the player holding it, or whose weapon or projectile it is; null when none.
inline Instance* PlayerBehind(Instance* owner) {
  if (owner == nullptr) return nullptr;
  Instance* player = owner;
  if ((owner->flags & Instance::kPlayerFlag) == 0) {
    if (const InventoryMemberComponent* member = FindInventoryMemberComponent(owner)) {
      player = member->GetHolderInstance();
    } else if (const WeaponComponent* weapon = FindWeaponComponent(owner)) {
      player = weapon->GetHolder();
    } else if (const ProjectileComponent* projectile = FindProjectileComponent(owner)) {
      player = GetInstance(projectile->shooter);
    } else {
      return nullptr;
    }
  }
  return player != nullptr && (player->flags & Instance::kPlayerFlag) != 0 ? player : nullptr;
}

inline InstanceHandle HandleOf(const Instance* instance) {
  return instance != nullptr ? instance->handle : InstanceHandle{0, 0};
}

}  // namespace squib

/// Sets off a squib: inputs 5 to 8 and 14 are kept whenever written, the rest of the blast is
/// read when input 0 fires it.
class AGSpawnSquib final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 108;

  AGSpawnSquib(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 19, 2),
        effectObject_(static_cast<uint16_t>(Read<int16_t>(data, 22))),
        damageType_(Read<int32_t>(data, 40)),
        affectOthers_(Flag(data, 50)),
        firstSightTest_(Flag(data, 54)),
        secondSightTest_(Flag(data, 55)) {
    BindSignalInput(0);
    BindVectorInput(1, position_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    BindUnsignedInput(2, &victim_.introId, Read<uint32_t>(data, 12));
    BindUnsignedInput(3, &source_.introId, Read<uint32_t>(data, 16));
    BindFloatInput(4, &radius_, Read<float>(data, 44));
    BindBoolInput(5, &affectPlayer_, Flag(data, 48));
    BindBoolInput(6, &affectNpcs_, Flag(data, 49));
    BindBoolInput(7, &passOnTarget_, Flag(data, 51));
    BindBoolInput(8, &setFire_, Flag(data, 53));
    BindFloatInput(9, &lift_, Read<float>(data, 56));
    BindIntInput(10, &damageAtCentre_, Read<int32_t>(data, 64));
    BindIntInput(11, &damageAtEdge_, Read<int32_t>(data, 60));
    BindIntInput(12, &impulseAtCentre_, Read<int32_t>(data, 88));
    BindIntInput(13, &impulseAtEdge_, Read<int32_t>(data, 84));
    BindBoolInput(14, &damageFlag_, Flag(data, 52));
    BindBoolInput(15, &bornEffect_, Flag(data, 24));
    BindBoolInput(16, &makeBodies_, Flag(data, 25));
    BindBoolInput(17, &wakeBodies_, Flag(data, 26));
    BindFloatInput(18, &threat_, Read<float>(data, 28));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) victim_.cached = {0, 0};
    if (Written(*this, 3)) source_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Vector3 at{position_[0], position_[1], position_[2], 0.0f};
    Instance* victim = Resolve(*this, victim_);
    Instance* effect = bornEffect_ != 0 ? BirthEffect(at) : nullptr;
    Instance* owner = GetOwnerInstance();
    Instance* source = inputs[3].IsConnected() ? Resolve(*this, source_) : squib::PlayerBehind(owner);
    if (source == nullptr) source = effect != nullptr ? effect : owner;
    GetMultibodyClient().ApplyExplosion(Blast(owner, source, victim, at));
    Signal(*this, 0);
    SendUnsigned(*this, 1, effect != nullptr ? effect->uniqueId : 0);
    if (threat_ > 0.0f) Threaten(at);
  }

 private:
  // The effect object born at the point (on the session host a replicated object is born as
  // a network object); a missing object is asked to load and nothing is born this time.
  Instance* BirthEffect(const Vector3& at) const {
    const ObjectRecord* record = GetOrLoadObjectRecord(effectObject_);
    if (record == nullptr || record->state != kObjectResident) return nullptr;
    const NetBirthRecord replica = {0, NetBirthRecord::kCreateReplica};
    const bool replicated =
        (record->facts.flagWord & kObjectReplicatedSpawn) != 0 && NetManagerBase::IsHost();
    return BirthObjectInstanceAt(static_cast<uint16_t>(graph->ownerUnitId), at, Euler{}, nullptr, &record->facts, 0,
                                 true, true, replicated ? &replica : nullptr);
  }

  ExplosionDesc Blast(const Instance* owner, const Instance* source, const Instance* victim, const Vector3& at) const {
    ExplosionDesc blast{};
    blast.instigator = squib::HandleOf(owner);
    blast.source = squib::HandleOf(source);
    blast.excluded = squib::HandleOf(victim);
    blast.centre = at;
    blast.radius = radius_;
    blast.lift = lift_;
    blast.damageAtEdge = damageAtEdge_;
    blast.damageAtCentre = damageAtCentre_;
    blast.impulseAtEdge = impulseAtEdge_;
    blast.impulseAtCentre = impulseAtCentre_;
    blast.damageType = damageType_;
    blast.targetFlags = static_cast<uint8_t>((affectPlayer_ != 0 ? ExplosionDesc::kAffectPlayer : 0) |
                                             (affectNpcs_ != 0 ? ExplosionDesc::kAffectNpcs : 0) |
                                             (affectOthers_ ? ExplosionDesc::kAffectOthers : 0) |
                                             (passOnTarget_ != 0 ? ExplosionDesc::kPassOnTarget : 0));
    blast.damageFlag = damageFlag_;
    blast.effectFlags = (setFire_ != 0 ? ExplosionDesc::kSetFire : 0) |
                        (firstSightTest_ ? ExplosionDesc::kFirstSightTest : 0) |
                        (secondSightTest_ ? ExplosionDesc::kSecondSightTest : 0) |
                        (makeBodies_ != 0 ? ExplosionDesc::kMakeBodies : 0) |
                        (wakeBodies_ != 0 ? ExplosionDesc::kWakeBodies : 0);
    return blast;
  }

  // A threat from the point to every listener: whole within the blast's radius, falling off
  // to nothing at five times it.
  void Threaten(const Vector3& at) const {
    ThreatStimulus stimulus = {};
    stimulus.position = at;  // no threat source: the point is the source
    stimulus.amount = threat_;
    stimulus.outerRadius = squib::kThreatReach * radius_;
    stimulus.innerRadius = radius_;
    stimulus.hasPosition = stimulus.radiusLimit = stimulus.distanceFalloff = 1;
    stimulus.subtractFloor = stimulus.applyBoost = 1;
    if (EventManager* events = GetEventManager()) {
      events->SendByName(kThreatenNpcEvent, nullptr, sizeof stimulus, &stimulus, GetOwnerInstanceId());
    }
  }

  uint16_t effectObject_;
  int32_t damageType_;
  bool affectOthers_;
  bool firstSightTest_;
  bool secondSightTest_;
  float position_[3] = {};
  AGInstanceRef victim_;
  AGInstanceRef source_;
  float radius_ = 0.0f;
  uint8_t affectPlayer_ = 0;
  uint8_t affectNpcs_ = 0;
  uint8_t passOnTarget_ = 0;
  uint8_t setFire_ = 0;
  float lift_ = 0.0f;
  int32_t damageAtCentre_ = 0;
  int32_t damageAtEdge_ = 0;
  int32_t impulseAtCentre_ = 0;
  int32_t impulseAtEdge_ = 0;
  uint8_t damageFlag_ = 0;
  uint8_t bornEffect_ = 0;
  uint8_t makeBodies_ = 0;
  uint8_t wakeBodies_ = 0;
  float threat_ = 0.0f;
};

namespace {
const int32_t kSquibRegistered[] = {
    Add<AGSpawnSquib>(489),
    Add<AGSpawnSquib>(490),
};
}  // namespace

}  // namespace zyn::nodes
