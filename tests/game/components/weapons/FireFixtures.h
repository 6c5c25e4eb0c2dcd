/*
 * Puts recording and scripted objects into the neighbour service slots, so that what a shot asks
 * of the code around it ends up in plain vectors and counters. A test loads ammunition, arms a
 * weapon for the hero, adds target boxes, fires with an aimed request and then reads those
 * records. Calls to the fire neighbour share one text log, which keeps their order, while damage
 * arrives through the targets' message handler in a log of its own. That damage log is global and
 * is emptied in the fixture's set-up; the other records live and die with the fixture or with the
 * test that makes them.
 */
#pragma once
// A weapon world for the shot tests: the weapon fixture's world with a ray world of targets,
// the ammunition object's shot record placed as the loader leaves it, a recording stand-in for
// the shot's neighbours (players, NPCs, effects, spawning), a scriptable network and a log of
// the damage the targets were dealt ("evObjectDamaged" reaches their message handlers).

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/weapons/NetFireRecord.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/effects/BattleStimulus.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/combat/ShotDataWriter.h"

namespace weapon_test {

/// What the shot told the code above it.
class RecordingFire final : public zyn::WeaponFireNeighbour {
 public:
  // Null until a test sets aimTarget, so by default a shot has no target picked for it.
  Instance* AimTarget(Instance&) override { return aimTarget; }
  Instance* LockOnTarget(Instance&) override { return nullptr; }
  /// Marks the request with the item's unique id in its index.
  void PreparePlayerUseRequest(Instance&, Instance& item, zyn::WeaponShotParams& request) override {
    log.push_back("prepare use");
    // The id lets a test see that the request prepared here, and not a fresh one, went on to the
    // shot.
    request.index = static_cast<int32_t>(item.uniqueId);
  }
  // Reports success but leaves the request as it came, so an NPC's shot uses what the caller put
  // in it.
  bool FillNpcShotRequest(Instance&, zyn::WeaponShotParams&) override { return true; }
  void NotifyShotObservers(Instance&, Instance&, Instance*) override { log.push_back("observers"); }
  void CountPlayerShot(Instance&, Instance&) override { log.push_back("count shot"); }
  void SendNpcEventInRadius(const zyn::Vector3&, float radius, int32_t transition) override {
    // The radius is cut to a whole number: transition 3 at 30.5 reads "npc event 3 r30".
    log.push_back("npc event " + std::to_string(transition) + " r" + std::to_string(static_cast<int>(radius)));
  }
  void ShowReticuleHitFeedback(Instance&, Instance&) override { log.push_back("hit feedback"); }
  void PlayMuzzleEffect(Instance&) override { log.push_back("muzzle"); }
  void PlayImpactEffect(Instance&, uint32_t list, const zyn::Vector3&) override {
    log.push_back("impact list " + std::to_string(list));
  }
  void PlayAmmoImpact(Instance*, uint32_t kind, uint32_t effect, const zyn::Vector3&) override {
    // Written as kind/effect, which keeps it apart from the "impact list" entries above.
    log.push_back("impact " + std::to_string(kind) + "/" + std::to_string(effect));
  }
  void ReportHit(int32_t zone, uint32_t material, float damage) override {
    // The damage is cut, not rounded, so 99.9 is logged as 99.
    log.push_back("hit zone " + std::to_string(zone) + " material " + std::to_string(material) + " damage " +
                  std::to_string(static_cast<int>(damage)));
  }
  Instance* SpawnAtMount(Instance&, uint32_t objectId) override {
    log.push_back("spawn " + std::to_string(objectId));
    // The call is logged even when spawn is null, so a test can check both the request and how the
    // shot copes with getting nothing back.
    return spawn;
  }
  bool IsReplicatedClass(uint32_t) override { return replicatedClass; }
  bool StartCelebration(Instance&, Instance&, Instance&, Instance&) override { return false; }
  bool HasNpcComponent(Instance&) override { return npcComponents; }
  bool PlayerAimPoint(Instance&, zyn::Vector3& out) override {
    // The point is written whatever the result, so a caller that ignores a false return would pick
    // up playerAim.
    out = playerAim;
    return hasPlayerAim;
  }
  void PlayLaunchEffect(Instance&, uint32_t effect, const zyn::Vector3&, const zyn::Vector3& direction) override {
    log.push_back("launch effect " + std::to_string(effect));
    // The direction is too awkward for the text log and is kept beside it: entry n belongs to the
    // n-th "launch effect" line. Trail ends pair with their lines in the same way.
    launchDirections.push_back(direction);
  }
  void PlayTrailEffect(Instance&, uint32_t effect, const zyn::Vector3&, const zyn::Vector3& to) override {
    log.push_back("trail effect " + std::to_string(effect));
    trailEnds.push_back(to);
  }

  Instance* aimTarget = nullptr;
  bool npcComponents = false;
  bool hasPlayerAim = false;
  zyn::Vector3 playerAim = {};
  std::vector<zyn::Vector3> launchDirections;
  std::vector<zyn::Vector3> trailEnds;
  // Not owned; a test points it at an instance that outlives the shot.
  Instance* spawn = nullptr;
  bool replicatedClass = false;
  std::vector<std::string> log;
};

/// Keeps the lines drawn.
class DrawnLines final : public zyn::DrawingNeighbour {
 public:
  // One DrawLine call without its last argument, which is not kept.
  struct Line {
    zyn::Vector3 from, to;
    uint32_t argb;
    bool end;
  };
  // Answers false, like the other queries here, so code under test gets no camera aim, surface
  // targets or segment positions from drawing. FireWorld holds no such object itself; a test that
  // wants the lines has to make and install one.
  bool CameraAim(Instance&, zyn::Vector3&) override { return false; }
  float CameraHeading() override { return 0.0f; }
  void DrawLine(const zyn::Vector3& from, const zyn::Vector3& to, uint32_t argb, bool end, float) override {
    lines.push_back({from, to, argb, end});
  }
  void DrawRopePiece(const zyn::Vector3&, const zyn::Vector3&) override {}
  bool EnsureSurfaceTargets() override { return false; }
  void RenderSurfaceViews(float) override {}
  void SetModelParameter(Instance&, uint32_t, const zyn::Vector4&) override {}
  void BindSurfaceTargets(Instance&) override {}
  uint32_t DrawingMode() override { return 0; }
  bool SegmentPosition(Instance&, int32_t, zyn::Vector3&) override { return false; }
  bool Paused() override { return false; }
  std::vector<Line> lines;
};

/// Keeps the stimuli the battle conductor would hear.
class HeardStimuli final : public zyn::BattleStimulusSink {
 public:
  // Stores a copy, so the sender's stimulus may go out of scope before the test reads it.
  void Broadcast(const zyn::BattleStimulus& stimulus) override { heard.push_back(stimulus); }
  std::vector<zyn::BattleStimulus> heard;
};

/// A session whose stations and sends the tests script.
class ScriptedSession final : public zyn::NetworkNeighbour, public zyn::NetWeaponNeighbour {
 public:
  // Off by default, so shots are purely local until a test sets online.
  bool InSession() override { return online; }
  // Every instance counts as owned here, and every net weapon as mastered here, so host is the
  // only role a test can change.
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return host; }
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override {}
  uint32_t CreateNetWeapon(uint32_t, int32_t, int32_t) override { return 0; }
  bool IsMaster(uint32_t) override { return true; }
  void SetHeatLevel(uint32_t, float) override {}
  void SendSelectLoadout(uint32_t, int32_t) override {}
  void SetAmmoType(uint32_t, int32_t) override {}
  void SignalErrorCode(uint32_t) override {}
  // The two aimed sends are only counted, whereas a send with hits keeps its whole record for the
  // test to inspect.
  void FireAtPoint(uint32_t, const zyn::Vector3&) override { ++atPoint; }
  void FireAtTarget(uint32_t, const zyn::Vector3&, uint32_t, uint32_t, float) override { ++atTarget; }
  void FireWithHits(uint32_t, const zyn::NetFireRecord& record) override { sent.push_back(record); }

  bool online = false;
  bool host = true;
  int atPoint = 0;
  int atTarget = 0;
  std::vector<zyn::NetFireRecord> sent;
};

/// Damage the targets were dealt: {target id, amount}.
struct DamageEntry {
  uint32_t target;
  int32_t amount;
};
inline std::vector<DamageEntry>& DamageLog() {
  // A static inside an inline function is one object for the whole program, so every test file
  // that includes this header shares the same log.
  static std::vector<DamageEntry> log;
  return log;
}
// Handed to the instances as a plain function, which can carry no state of its own; that is why
// the log is global.
inline void RecordDamage(Instance* instance, uint32_t messageId, const void* data) {
  // Other messages, and damage messages without data, are passed over. The cast below relies on
  // this event carrying a DamageInfo.
  if (messageId == zyn::MakeEventId("evObjectDamaged") && data != nullptr)
    DamageLog().push_back({instance->uniqueId, static_cast<const zyn::DamageInfo*>(data)->amount});
}

/// An ammunition object's shot record: damage 100 of type 1 (so damage is announced).
inline zyn::AmmunitionData Ammo(uint32_t shotKind) {
  // Zeroed first, so a field that is not set below is 0 and a test need only change what it is
  // about.
  zyn::AmmunitionData ammo = {};
  ammo.shotKind = shotKind;
  ammo.damage = 100.0f;
  ammo.damageType = 1;
  ammo.noticeRadius = 30.0f;
  ammo.launchSpeed = 40.0f;
  return ammo;
}

/// The ammunition key of the fire tests' weapons, also its inventory name and (plus 100) its
/// ammunition object.
inline constexpr int32_t kArrowKey = 7;

// Arrange a test by loading the ammunition, arming the hero and adding targets. The hero holds
// unique id 1 and weapons take 50 by default, so targets need other ids.
class FireWorld : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    // The log outlives each test, so entries from the one before have to be dropped here.
    DamageLog().clear();
    hero = &world.Add(1);
    hero->position = {0, 0, 5, 0};
    // Membership of this set is what makes the hero count as a player.
    players.players.insert(hero);
  }
  void TearDown() override {
    // Instances that a test lists in removable have their pending removal forgotten first, while
    // the world that owns them still stands.
    for (Instance* instance : removable) zyn::ForgetInstanceRemoval(*instance);
    WeaponWorld::TearDown();
  }

  /// Registers the ammunition object of the key with its shot record.
  void LoadAmmo(const zyn::AmmunitionData& ammo, int32_t key = kArrowKey) {
    packer::ByteLayout layout;
    // The record is laid down before the entry because the entry's data pointer needs the record's
    // offset.
    const uint32_t record = packer::AppendAmmunitionData(layout, ammo);
    const uint32_t entry = layout.Append(sizeof(zyn::ComponentDefinitionEntry));
    layout.Put<uint32_t>(entry, zyn::ComponentKey(zyn::kAmmunitionDataName));
    layout.Point(entry + offsetof(zyn::ComponentDefinitionEntry, data), record);
    // The object below points into this block, so the block has to be kept for the whole test.
    // Each one is allocated separately and does not move when the vector grows.
    placed.push_back(std::make_unique<::test::PlacedLayout>(layout));
    zyn::ObjectData object;
    object.objectId = static_cast<uint32_t>(100 + key);
    object.componentEntries = placed.back()->As<zyn::ComponentDefinitionEntry>(entry);
    object.componentEntryCount = 1;
    // Key 7 becomes object 107. Loading the same key again replaces the earlier object.
    parts.objects[static_cast<uint16_t>(100 + key)] = object;
  }

  /// A weapon in the hero's hand whose one loadout takes the key from the hero's inventory.
  WeaponComponent& Armed(packer::WeaponDataContents contents, int32_t rounds, uint32_t id = 50) {
    // Replaces any loadouts the caller filled in. The contents are passed by value, so the
    // caller's own copy is unchanged.
    contents.loadouts = {Loadout(0, kArrowKey, kArrowKey)};
    WeaponComponent& weapon = MakeWeapon(id, contents);
    weapon.instance->position = {0, 0, 5, 0};
    weapon.TakeIntoHand(hero, zyn::kNoLoadout);
    weapon.SelectAmmoKey(kArrowKey, true);
    // Written straight into the inventory after the selection, so the reserve is exactly rounds
    // whatever taking and selecting did to it.
    parts.inventories[hero][kArrowKey] = rounds;
    // One shot is ready without a reload and is held apart from the reserve: with rounds 5 the
    // weapon has 1 loaded and the inventory entry reads 5.
    weapon.loadedShots = 1;
    return weapon;
  }

  /// A target of the ray world: an instance that logs its damage, with a box.
  Instance& Target(uint32_t id, const zyn::Vector3& centre, const zyn::Vector3& half) {
    Instance& target = world.Add(id, &RecordDamage);
    target.position = centre;
    // The box carries the instance, so a ray that hits it leads back to this target and its damage
    // handler.
    rays.AddBox(centre, half, &target);
    return target;
  }

  zyn::WeaponShotParams AimedAt(const zyn::Vector3& aim) const {
    zyn::WeaponShotParams request;
    request.aimPoint = aim;
    // The point and its flag are set together. The target and attachment keep their defaults of
    // none, so the shot has only the point to go by.
    request.aimPointSet = 1;
    request.shooter = hero->handle;
    return request;
  }

  ::test::RayWorld rays;
  RecordingFire fire;
  // Declared after fire, so it is built once fire exists and destroyed before it. The session's
  // two entries follow the same order.
  zyn::ScopedService<zyn::WeaponFireNeighbour> useFire{zyn::WeaponFireNeighbourSlot(), fire};
  ScriptedSession session;
  zyn::ScopedService<zyn::NetworkNeighbour> useSession{zyn::NetworkNeighbourSlot(), session};
  // The same session object fills both network slots, so online, host and the sends are seen as
  // one state through either interface.
  zyn::ScopedService<zyn::NetWeaponNeighbour> useNetWeapon{zyn::NetWeaponNeighbourSlot(), session};
  Instance* hero = nullptr;
  std::vector<Instance*> removable;
};

}  // namespace weapon_test
