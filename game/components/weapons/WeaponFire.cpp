// The fire routine every shot ends in, and its entry points: the player's use request, a
// request completed from the weapon, a shot at a point, a replayed shot of another station and
// an NPC's shot. Fire consumes the clip and the inventory's ammunition, announces depletion,
// counts the player's statistics, lets a thrown weapon go, runs the hitscan, pellet or
// projectile shots, sets the fire times, raises the fire events and sends the shot to the other
// stations.
#include <algorithm>
#include <array>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/script/natives/instances/InstanceScriptEvents.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/NetFireRecord.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/families/projectiles/WeaponRay.h"

namespace zyn {

namespace weapon_fire {

/// The fire seed's own linear congruential word, and the seed of the last shot.
constexpr uint32_t kFireSeedMultiplier = 1103515245;
constexpr uint32_t kFireSeedIncrement = 12345;
constexpr uint32_t kFireSeedShift = 16;
constexpr uint32_t kFireSeedMask = 0x7FFF;
uint32_t g_fireSeed = 0;
uint32_t g_lastFireSeed = 0;

constexpr int kFiredTransition = 37;
constexpr int kClipEmptyTransition = 42;
constexpr int kShotNoticeTransition = 24;
constexpr const char* kFiredScriptEvent = "OnWeaponFired";
constexpr const char* kClipEmptyScriptEvent = "OnWeaponClipEmpty";
constexpr const char* kAmmoDepletedEvent = "evPlayerAmmoDepleted";
constexpr const char* kAllAmmoDepletedEvent = "evPlayerAllAmmoDepleted";
/// The ammunition kind whose shots count down the burst.
constexpr int32_t kBurstAmmoKind = 4;
/// The item kind of a thrown weapon.
constexpr int32_t kThrownItemKind = 4;
/// Targets of a pellet blast that take damage.
constexpr uint32_t kMaxPelletTargets = 3;
/// The world ray between the holder and the muzzle of a hitscan shot.
constexpr uint32_t kPlayerAimMask = 0xC7241B83;
constexpr uint32_t kNpcAimMask = 0xC7A41B8B;
/// The aim test of a player's first hitscan shot: its reach and its collision mask.
constexpr float kAimTestReach = 300.0f;
constexpr uint32_t kAimTestMask = 71;
/// Flag of a recorded hitscan hit.
constexpr uint8_t kRecordedHitFlag = 1;

/// Draws the next fire seed: bits 16 to 30 of the stepped word.
uint32_t NextFireSeed() {
  g_fireSeed = g_fireSeed * kFireSeedMultiplier + kFireSeedIncrement;
  return (g_fireSeed >> kFireSeedShift) & kFireSeedMask;
}

/// A pellet target: how many pellets struck it and the nearest pellet's shot.
struct PelletTarget {
  Instance* victim = nullptr;
  uint32_t pellets = 0;
  float rank = 0.0f;
  Vector3 origin = {};
  Vector3 aim = {};
};

/// The hit point of a hit in the struck instance's frame.
Vector3 LocalPoint(const Instance& struck, const Vector3& point) {
  Vector3 local = point;
  local.SubAssign(struck.position);
  const Quaternion turn = struck.GetRotationQuaternion();
  return QuaternionRotate(Quaternion{-turn.x, -turn.y, -turn.z, turn.w}, local);
}

/// A recorded hit restored into the request: its instance as the target, its point as the aim.
void RestoreRecordedHit(const NetFireRecord& record, int32_t index, WeaponShotParams& request) {
  request.target = record.hits[index];
  const Instance* struck = GetInstance(record.hits[index]);
  if (struck == nullptr) return;
  Vector3 aim = QuaternionRotate(struck->GetRotationQuaternion(), record.localPoints[index]);
  aim += struck->position;
  request.aimPoint = aim;
  request.aimPointSet = 1;
}

/// Appends a struck replicated instance to the record.
void RecordHit(NetFireRecord& record, const Instance* struck, const ShotHit& hit, uint8_t flag) {
  if (struck == nullptr || struck->netHandle == 0) return;
  record.Append(struck->handle, hit.group, hit.subGroup, LocalPoint(*struck, hit.point), flag);
}

/// Whether a player's shot is aimed at something: a ray of kAimTestReach along the aim. Only
/// the flag is kept; the shot still starts at its origin (moving it to this ray's hit would
/// start the shot up to the reach further on).
bool AimsAtSomething(Instance& holder, const Vector3& from, const Vector3& aim) {
  Vector3 direction = aim;
  direction.SubAssign(from);
  if (!direction.IsNormalizable()) return false;
  direction.NormalizeOrZero();
  direction.MulAssign(kAimTestReach);
  WeaponRayQuery query{};
  query.start = from;
  query.end = from;
  query.end += direction;
  query.maxLength = kAimTestReach;
  query.mask = kAimTestMask;
  query.shooter = &holder;
  return (CastWeaponRay(&holder, &query) & kWeaponRayHit) != 0;
}

/// The ammunition's launch effects for one shot: the muzzle effect (the first shot) on the firing
/// instance along the shot, and the trail from the muzzle toward the shot's aim.
void PlayLaunchEffects(const AmmunitionData& ammo, bool first, Instance& firing, const Vector3& muzzle,
                       const Vector3& from, const Vector3& aim) {
  WeaponFireNeighbour& game = GetWeaponFireNeighbour();
  if (first && ammo.muzzleEffect != 0) {
    Vector3 direction = aim;
    direction.SubAssign(from);
    direction.NormalizeOrZero();
    game.PlayLaunchEffect(firing, ammo.muzzleEffect, from, direction);
  }
  if (ammo.trailEffect != 0) game.PlayTrailEffect(firing, ammo.trailEffect, muzzle, aim);
}

/// Keeps a pellet's hit in the table (the table holds at most one entry per pellet).
void KeepPellet(std::array<PelletTarget, kMaxShotProjectiles>& table, uint32_t& used, Instance* victim,
                const ShotHit& hit, const Vector3& origin, const Vector3& aim) {
  for (uint32_t i = 0; i < used; ++i) {
    PelletTarget& target = table[i];
    if (target.victim != victim) continue;
    ++target.pellets;
    if (hit.distance < target.rank) target = {victim, target.pellets, hit.distance, origin, aim};
    return;
  }
  if (used < table.size()) table[used++] = {victim, 1, hit.distance, origin, aim};
}

}  // namespace weapon_fire

using namespace weapon_fire;

const AmmunitionData* WeaponComponent::GetAmmoObjectData() const {
  if (ammoObject == 0 || ammoObject > 0xFFFF) return nullptr;
  return AmmunitionDataOf(GetWeaponParts().LoadedObjectData(static_cast<uint16_t>(ammoObject)));
}

Instance* WeaponComponent::Fire(const Vector3& origin, uint32_t seed, WeaponShotParams& request,
                                NetFireRecord* given) {
  if (data == nullptr || instance == nullptr) return nullptr;
  Instance* holder = GetHolder();
  if (data->heatEnabled != 0 && (shownFlags & kWeaponOverheated) == 0 && !heatLock) {
    nextCoolDown = 0;
    SetHeat(heat + data->heatPerShot);
  }
  PrepareShot(request, origin);
  if ((carryFlags & kCarryLoadNextProjectile) != 0) LoadNextProjectile();
  g_lastFireSeed = seed;
  const AmmunitionData* ammo = GetAmmoObjectData();
  if (ammo == nullptr) return nullptr;

  NetworkNeighbour& network = GetNetworkNeighbour();
  WeaponFireNeighbour& game = GetWeaponFireNeighbour();
  PlayerNeighbour& players = GetPlayerNeighbour();
  const bool online = network.InSession();
  const bool authority = !online || (holder != nullptr && holder->IsNetMaster());
  const bool replay = given != nullptr;
  NetFireRecord fresh;
  NetFireRecord& record = replay ? *given : fresh;
  const bool holderIsPlayer = holder != nullptr && players.IsPlayer(*holder);

  // The clip, the burst and the inventory.
  const int32_t use = GetAmmoSlotMode(ammoKey);
  if ((use == kAmmoModeFromClip || use == kAmmoModeFromClipAlso) && holder != nullptr && authority && loadedShots > 0)
    --loadedShots;
  if (GetLoadoutAmmoKind(nullptr) == kBurstAmmoKind && reloadValue > 0) --reloadValue;
  WeaponParts& parts = GetWeaponParts();
  if (Instance* owner = parts.FindInventoryOwner(*this)) {
    const auto key = static_cast<int32_t>(GetOwnAmmoName());
    if (use == kAmmoModeFromClip) parts.ConsumeAmmo(*owner, key, 1);
    if (authority && use == kAmmoModeFromClip && parts.InventoryAmmoCount(*owner, key) == 0) {
      AGValue payload;
      payload.kind = AGValue::kUnsigned;
      payload.words[0] = static_cast<uint32_t>(key);
      EventManager* events = GetEventManager();
      events->Broadcast(MakeEventId(kAmmoDepletedEvent), owner, sizeof payload, &payload, 0);
      if (!parts.HasWeaponWithAmmo(*owner)) events->SendByName(kAllAmmoDepletedEvent, owner, 0, nullptr, 0);
    } else if (holderIsPlayer) {
      game.NotifyShotObservers(*holder, *instance, GetInstance(request.target));
      game.CountPlayerShot(*holder, *instance);
    }
  }

  // A thrown weapon leaves the hand as its own projectile, or is used up.
  if (const ItemDefinition* item = GetItemDefinition(); item != nullptr && item->itemKind == kThrownItemKind) {
    if (UsesInventoryAmmo() && FindProjectileComponent(instance) != nullptr) {
      loadedProjectile = instance->handle;
      if (carryState == kWeaponStateFree) carryFlags &= static_cast<uint16_t>(~kCarryLoose);
      carryFlags |= kCarryLoose;
      carryState = kWeaponStateFree;
    }
    if (loadedProjectile == instance->handle) {
      Detach();
    } else {
      QueueInstanceRemoval(*instance);
    }
  }

  // The shots.
  const WeaponShotPattern* pattern = data->shotPattern.Get();
  const uint32_t perShot = pattern != nullptr && pattern->projectilesPerShot > 0 ? pattern->projectilesPerShot : 1;
  const uint32_t unspread = pattern != nullptr ? pattern->unspreadCount : perShot;
  uint32_t count = perShot;
  if (!authority) count = static_cast<uint32_t>(std::max(1, record.RecordedHits()));
  std::array<PelletTarget, kMaxShotProjectiles> pellets;
  uint32_t pelletTargets = 0;
  Instance* spawned = nullptr;
  int32_t replayed = 0;
  const Vector3 aimed = request.aimPoint;
  for (uint32_t j = 0; j < count; ++j) {
    // A record's hits are replayed in turn, at most three; an empty record (a scripted shot)
    // replays nothing and every shot of the pattern flies.
    if (replay && replayed >= kNetFireHits) break;
    const bool restored = replay && replayed < record.RecordedHits();
    if (restored) RestoreRecordedHit(record, replayed, request);
    Vector3 from = origin;
    Vector3 aim = restored ? request.aimPoint : aimed;
    const bool spread = j >= unspread;
    switch (ammo->shotKind) {
      case kShotPellets: {
        lastSpawnedProjectile = {};
        if (spread) aim = ApplySpread(from, aim, request.launchSpeed);
        request.aimOffset = aim;
        request.aimOffset.SubAssign(from);
        // Each pellet is traced without damage; the blast deals it per target below.
        const uint8_t deals = request.dealsDamage;
        request.dealsDamage = 0;
        ShotHit hit;
        Instance* struck = TraceShot(request, from, aim, 1.0f, &hit);
        request.dealsDamage = deals;
        if (authority && struck != nullptr) KeepPellet(pellets, pelletTargets, struck, hit, from, aim);
        if (j == 0) game.PlayMuzzleEffect(*instance);
        break;
      }
      case kShotHitscan: {
        lastSpawnedProjectile = {};
        if (holder != nullptr) {
          // A wall between the holder and the muzzle: the shot starts where it meets the wall.
          WeaponRayQuery query{};
          query.start = holder->position;
          query.end = from;
          query.mask = (holder->flags & Instance::kNpcFlag) != 0 ? kNpcAimMask : kPlayerAimMask;
          query.shooter = holder;
          if ((CastWeaponRay(holder, &query) & kWeaponRayHit) != 0 && !(query.hitInstance == holder->handle))
            from = query.hitPoint;
        }
        if (j == 0 && holderIsPlayer) aimedAtSomething = AimsAtSomething(*holder, from, aim) ? 1 : 0;
        if (spread) aim = ApplySpread(from, aim, request.launchSpeed);
        float scale = 1.0f;
        if (pattern != nullptr && pattern->damageCurvePoints >= 2 && ammo->range > 0.0f) {
          Vector3 along = aim;
          along.SubAssign(from);
          scale = zyn::EvaluateCurve(along.Length(), 0.0f, ammo->range, pattern->damageLow, pattern->damageHigh,
                                     pattern->damageCurve.Get(), static_cast<int32_t>(pattern->damageCurvePoints));
        }
        ShotHit hit;
        Instance* struck = TraceHitscan(request, from, aim, scale, &hit);
        if (!replay) RecordHit(record, struck, hit, kRecordedHitFlag);
        if (network.IsHost() && holderIsPlayer) game.SendNpcEventInRadius(from, ammo->noticeRadius, kShotNoticeTransition);
        break;
      }
      default: {  // kShotProjectile
        if (request.aimPointSet != 0) {
          if (spread && record.noSpread == 0) aim = ApplySpread(from, aim, request.launchSpeed);
          request.aimPoint = aim;
          request.aimOffset = aim;
          request.aimOffset.SubAssign(from);
          // Online, the station that fires records where the projectile will strike, so the
          // others can replay the hit without flying it.
          if (online && authority && !replay) {
            ShotHit predicted;
            RecordHit(record, PredictProjectileHit(request, from, aim, &predicted), predicted, kRecordedHitFlag);
          }
        }
        const int32_t section = static_cast<int32_t>(Query(kWeaponQueryAmmoSection));
        if (Instance* launched = SpawnProjectile(request, ammoObject, section, ammo->launchSpeed)) spawned = launched;
        break;
      }
    }
    PlayLaunchEffects(*ammo, j == 0, *instance, GetMuzzleTransform(), from, aim);
    if (restored) ++replayed;
  }

  // The blast's damage: the targets with the most pellets, each scaled by its share.
  if (pelletTargets > 0) {
    std::stable_sort(pellets.begin(), pellets.begin() + pelletTargets,
                     [](const PelletTarget& a, const PelletTarget& b) { return a.pellets > b.pellets; });
    for (uint32_t i = 0; i < std::min(pelletTargets, kMaxPelletTargets); ++i) {
      ShotHit hit;
      Instance* struck = TraceShot(request, pellets[i].origin, pellets[i].aim,
                                   static_cast<float>(pellets[i].pellets) / static_cast<float>(count), &hit);
      if (!replay) RecordHit(record, struck, hit, static_cast<uint8_t>(pellets[i].pellets));
    }
  }

  PlayImpactEffect(kWeaponImpactList, instance->position);
  if (spawned == nullptr) {
    PlayImpactEffect(kAimImpactList, request.aimPoint);
    EmitProjectileNoise(request.aimPoint, nullptr, nullptr, true);
  }

  // Fire times.
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (shotTimeCount == kWeaponShotTimeCapacity) {
    std::copy(shotTimes + 1, shotTimes + kWeaponShotTimeCapacity, shotTimes);
    --shotTimeCount;
  }
  shotTimes[shotTimeCount++] = now + SecondsToMsSaturated(data->recentShotSeconds);
  lastFireTime = now;

  // Events.
  RaiseInstanceScriptEvent(*instance, kFiredScriptEvent);
  SendObjectTransition(*instance, kFiredTransition, nullptr, 0);
  if (loadedShots < 1) {
    RaiseInstanceScriptEvent(*instance, kClipEmptyScriptEvent);
    SendObjectTransition(*instance, kClipEmptyTransition, nullptr, 0);
  }
  if (Instance* notify = GetInstance(request.target)) SendObjectTransition(*notify, kShotNoticeTransition, nullptr, 0);

  // The other stations hear of shots that started here.
  if (!replay && netHandle != 0 && online) {
    const bool npcWithoutHolder = holder == nullptr && instance->IsNetMaster();
    if (authority || npcWithoutHolder) {
      NetWeaponNeighbour& net = GetNetWeaponNeighbour();
      if (record.RecordedHits() == 0) {
        Instance* target = GetInstance(request.target);
        if (holder != nullptr && (holder->flags & Instance::kNpcFlag) != 0 && target != nullptr)
          net.FireAtTarget(netHandle, holder->position, target->netHandle, seed, request.value0);
        else
          net.FireAtPoint(netHandle, request.aimPoint);
      } else {
        net.FireWithHits(netHandle, record);
        for (int32_t i = 0; i < record.RecordedHits(); ++i) {
          Instance* victim = GetInstance(record.hits[i]);
          if (holderIsPlayer && victim != nullptr && players.IsPlayer(*victim))
            game.ShowReticuleHitFeedback(*holder, *victim);
        }
      }
    }
  }
  return spawned;
}

void WeaponComponent::PlayImpactEffect(uint32_t list, const Vector3& point) {
  if (instance != nullptr) GetWeaponFireNeighbour().PlayImpactEffect(*instance, list, point);
}

Instance* WeaponComponent::SpawnProjectile(WeaponShotParams& request, uint32_t objectId, int32_t sectionIndex,
                                           float speed) {
  if (shotTimeCount > 0) shotTimes[0] = 0;
  WeaponFireNeighbour& game = GetWeaponFireNeighbour();
  NetworkNeighbour& network = GetNetworkNeighbour();
  const bool replicatedClass = network.InSession() && game.IsReplicatedClass(objectId);
  Instance* projectile = loadedProjectile.IsSet() ? GetInstance(loadedProjectile) : nullptr;
  if (projectile == nullptr) {
    if (replicatedClass && !network.IsHost()) return nullptr;  // the host spawns replicated ammunition
    projectile = game.SpawnAtMount(*instance, objectId);
    if (projectile == nullptr) return nullptr;
  }
  if (replicatedClass && projectile->netHandle == 0) {
    // The replicated copy arrives later and is launched then.
    ++pendingSpawns;
    DropLoadedProjectile();
    return nullptr;
  }
  ProjectileComponent* component = FindProjectileComponent(projectile);
  if (component == nullptr) {
    WeaponParts& parts = GetWeaponParts();
    const uint32_t sections = parts.OwnSectionCount(*projectile);
    const int32_t index = sectionIndex == -1 ? 0 : sectionIndex;
    if (index < 0 || static_cast<uint32_t>(index) >= sections) return nullptr;
    projectile = parts.OwnSectionInstance(*projectile, static_cast<uint32_t>(index));
    component = FindProjectileComponent(projectile);
    if (component == nullptr) return nullptr;
  }

  const Vector3 start = data->launchMode == kLaunchAlongFacing ? projectile->position : GetMuzzleTransform();
  lastSpawnedProjectile = projectile->handle;
  loadedProjectile = {};
  carryFlags &= static_cast<uint16_t>(~kCarryLoadNextProjectile);
  entryUsed = GetSelectedLoadout();
  Instance* shooter = GetHolder();
  projectile->spawner = shooter;
  GetWeaponParts().Detach(*projectile);
  projectile->position = start;
  const Vector3 velocity = ComputeLaunchVelocity(request, start, speed);

  ProjectileShot shot;
  shot.shooter = shooter != nullptr ? shooter->handle : InstanceHandle{};
  shot.weapon = instance->handle;
  const Instance* target = GetInstance(request.target);
  shot.target = target != nullptr ? request.target : InstanceHandle{};
  if (!network.InSession()) {
    Instance* aimTarget = shooter != nullptr ? game.AimTarget(*shooter) : nullptr;
    request.target = aimTarget != nullptr ? aimTarget->handle : InstanceHandle{};
    const AmmunitionData* ammo = GetAmmoObjectData();
    if (aimTarget != nullptr && ammo != nullptr && ammo->noCelebration == 0)
      StartProjectileCelebration(aimTarget, request, *projectile);
  }
  shot.hasAimPoint = request.aimPointSet != 0;
  shot.aimPoint = request.aimPoint;
  shot.celebration = request.flag1 != 0;
  LaunchProjectile(*component, shot, velocity, nullptr);
  return projectile;
}

bool WeaponComponent::StartProjectileCelebration(Instance* target, WeaponShotParams& request, Instance& projectile) {
  Instance* shooter = GetHolder();
  if (target == nullptr || shooter == nullptr) return false;
  if (!GetWeaponFireNeighbour().StartCelebration(*target, *shooter, *instance, projectile)) return false;
  if (request.value3 == 0) request.target = target->handle;  // no aimed segment yet: aim at the target
  request.flag1 = 1;  // the launched projectile is celebrated
  return true;
}

Instance* WeaponComponent::UseRequest(WeaponShotParams& request) {
  if (data == nullptr || instance == nullptr) return nullptr;
  if (loadedShots <= 0 && GetAmmoSlotMode(ammoKey) != kAmmoModeFree) return nullptr;
  if (CheckJam() || IsOverheatBlocking()) return nullptr;
  Instance* holder = GetHolder();
  Instance* lockOn = holder != nullptr ? GetWeaponFireNeighbour().LockOnTarget(*holder) : nullptr;
  request.target = lockOn != nullptr ? lockOn->handle : request.target;
  const uint32_t seed = NextFireSeed();
  Instance* spawned = nullptr;
  if (holder == nullptr || holder->IsNetMaster()) {
    spawned = Fire(GetMuzzleTransform(), seed, request, nullptr);
    lastFireRequestTime = selectionTime = GetShellNeighbour().GameClockMs();
  }
  if (lockOn != nullptr && spawned != nullptr) {
    if (ProjectileComponent* projectile = FindProjectileComponent(spawned)) projectile->requestTarget = lockOn->handle;
  }
  return spawned;
}

Instance* WeaponComponent::FireFromRequest(WeaponShotParams& request, NetFireRecord* record) {
  if (data == nullptr || instance == nullptr) return nullptr;
  request.weapon = instance->handle;
  Instance* holder = GetHolder();
  request.shooter = holder != nullptr ? holder->handle : InstanceHandle{};
  const auto spread = static_cast<float>(static_cast<int32_t>(Query(kWeaponQueryValueCurve)));
  request.launchSpeed = request.secondLaunchValue = request.verticalLimit = spread;
  request.launchMode = data->launchMode;
  request.value0 = 0.0f;
  request.aimPointSet = 1;
  request.index = -1;
  return Fire(GetMuzzleTransform(), NextFireSeed(), request, record);
}

Instance* WeaponComponent::FireFilledRequest(WeaponShotParams& request) {
  if (data == nullptr || instance == nullptr) return nullptr;
  return Fire(GetMuzzleTransform(), NextFireSeed(), request, nullptr);
}

Instance* WeaponComponent::FireAtPoint(const Vector3& aim, float value) {
  WeaponShotParams request;
  request.aimPoint = aim;
  request.value1 = value;
  NetFireRecord record;
  return FireFromRequest(request, &record);
}

Instance* WeaponComponent::FireAtTargetFromNetwork(NetFireRecord& record) {
  Instance* target = record.target.IsSet() ? GetInstance(record.target) : nullptr;
  if (target == nullptr) return nullptr;
  WeaponShotParams request;
  request.target = record.target;
  request.aimPoint = target->position;
  request.flags[0] = 1;  // replayed
  return FireFromRequest(request, &record);
}

Instance* WeaponComponent::NpcFire(const Vector3& aim, Instance* target, uint32_t seed, float value) {
  Instance* holder = GetHolder();
  if (holder == nullptr || (holder->flags & Instance::kNpcFlag) == 0 || instance == nullptr) return nullptr;
  WeaponShotParams request;
  request.aimPoint = aim;
  request.aimPointSet = 1;
  request.target = target != nullptr ? target->handle : InstanceHandle{};
  request.value1 = value;
  request.weapon = instance->handle;
  request.shooter = holder->handle;
  if (!GetWeaponFireNeighbour().FillNpcShotRequest(*holder, request)) return nullptr;
  // The shot starts here: it is sent to the other stations, not replayed from a record.
  return Fire(GetMuzzleTransform(), seed, request, nullptr);
}

}  // namespace zyn
