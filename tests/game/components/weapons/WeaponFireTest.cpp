// The fire routine on a small ray world: ammunition use and depletion, the pellet blast's
// targets, thrown items, replicated projectiles on a client, replayed records and the hitscan
// strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponEffectParts.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"
#include "tests/engine/instance/components/FakeFlammableState.h"
#include "tests/game/components/weapons/FireFixtures.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"
#include "tests/support/PlacedLayout.h"

namespace weapon_test {
namespace fire_test {

using zyn::Vector3;

class WeaponFire : public FireWorld {};

/// Counts "evPlayerAmmoDepleted" on the hero and keeps its key.
class DepletedKey final : public zyn::EventListener {
 public:
  // Immediate delivery means the count is up to date as soon as Fire returns, with no event queue
  // to run. Events of other owners are not counted.
  explicit DepletedKey(const Instance& owner)
      : zyn::EventListener("evPlayerAmmoDepleted", &owner, &Take, 0, 0, kRegistered | kImmediate) {}
  int count = 0;
  uint32_t key = 0;

 private:
  // The callback is a plain function without an object, so it gets its state back by casting the
  // listener. The payload is raw bytes and is copied into a value before its kind is read. A
  // payload of another kind still counts but leaves the key at 0.
  static void Take(zyn::EventListener* listener, zyn::EventId, zyn::Msg* message) {
    auto* self = static_cast<DepletedKey*>(listener);
    ++self->count;
    zyn::AGValue value;
    std::memcpy(&value, message->GetPayload(), sizeof value);
    if (value.kind == zyn::AGValue::kUnsigned) self->key = value.words[0];
  }
};

// The three rows separate two questions: whether this was the last round for this weapon, and
// whether another weapon can still fire. With 1 round the inventory ends at 0 and depletion is
// announced. With 5 it ends at 4 and the shot is counted in the statistics instead.
TEST_F(WeaponFire, TheLastInventoryRoundAnnouncesDepletionAndCountsNoStatistics) {
  struct Case {
    int32_t rounds;
    bool otherWeaponWithAmmo;
    int depleted, allDepleted;
    bool counted;
  };
  const Case cases[] = {
      {1, false, 1, 1, false},  // the last one, and no other weapon can fire
      {1, true, 1, 0, false},   // the last one, another weapon still has ammunition
      {5, false, 0, 0, true},   // rounds left: the shot is counted
  };
  LoadAmmo(Ammo(zyn::kShotHitscan));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rounds);
    // The ids come out as 51, 61 and 55. They must differ because the weapons of earlier rows are
    // still in the world.
    WeaponComponent& bow = Armed(Bow(), c.rounds, 50 + static_cast<uint32_t>(c.rounds) + (c.otherWeaponWithAmmo ? 10 : 0));
    parts.otherWeaponWithAmmo = c.otherWeaponWithAmmo;
    fire.log.clear();
    // The listeners are created anew for each row, so their counts start at 0 and later shots do
    // not reach the earlier ones.
    DepletedKey depleted(*hero);
    EventCount all("evPlayerAllAmmoDepleted", *hero);
    zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
    bow.Fire({0, 0, 5, 0}, 1, request, nullptr);
    // One shot takes one round from the inventory and also empties the single loaded shot.
    EXPECT_EQ(parts.inventories[hero][kArrowKey], c.rounds - 1);
    EXPECT_EQ(bow.loadedShots, 0);
    EXPECT_EQ(depleted.count, c.depleted);
    if (c.depleted != 0) {
      EXPECT_EQ(depleted.key, static_cast<uint32_t>(kArrowKey));
    }
    EXPECT_EQ(all.count, c.allDepleted);
    const bool counted = std::find(fire.log.begin(), fire.log.end(), "count shot") != fire.log.end();
    EXPECT_EQ(counted, c.counted);
  }
}

// Three shots are fired with one loaded shot and three rounds, so a weapon that used either would
// show it at once.
TEST_F(WeaponFire, UnlimitedAmmunitionNeverDecreasesTheClipOrTheInventory) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& bow = Armed(Bow(), 3);
  bow.carryFlags |= zyn::kCarryInfiniteAmmo;
  for (int shot = 0; shot < 3; ++shot) {
    zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
    bow.Fire({0, 0, 5, 0}, 1, request, nullptr);
  }
  EXPECT_EQ(bow.loadedShots, 1);
  EXPECT_EQ(parts.inventories[hero][kArrowKey], 3);
  // Three recorded shot times prove that the shots were really fired and that the unchanged counts
  // are not the result of a refusal.
  EXPECT_EQ(bow.shotTimeCount, 3u);
}

// The shot record has to be found before anything is spent. If the order were reversed, a failed
// shot would still cost a round or leave a shot time behind.
TEST_F(WeaponFire, AWeaponWithoutItsAmmunitionDataDoesNotFireAndUsesNothing) {
  WeaponComponent& bow = Armed(Bow(), 3);  // no shot record loaded for the key
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  EXPECT_EQ(bow.Fire({0, 0, 5, 0}, 1, request, nullptr), nullptr);
  EXPECT_EQ(bow.loadedShots, 1);
  EXPECT_EQ(parts.inventories[hero][kArrowKey], 3);
  EXPECT_EQ(bow.shotTimeCount, 0u);
}

// Square frames around the line of fire at x = 12.5, one instance each: the pellets that drift
// further out within the burst strike the outer frames.
void AddFrame(FireWorld& scene, Instance& owner, float inner, float outer, ::test::RayWorld& rays) {
  // The frame is made of four boxes given by centre and half size. For inner 0.45 and outer 3.1,
  // mid is 1.775 and band 1.325, so a side reaches from 1.775 - 1.325 = 0.45 to 1.775 + 1.325 =
  // 3.1.
  const float mid = (inner + outer) / 2.0f;
  const float band = (outer - inner) / 2.0f;
  // The line of fire runs at height 10, so the frames are centred on it.
  const float z = 10.0f;
  // The upper and lower boxes span the full outer width. The side boxes below are just as high as
  // the opening, so the four meet without overlapping and a pellet cannot strike the same frame
  // twice at once.
  rays.AddBox({12.5f, 0, z + mid, 0}, {0.5f, outer, band, 0}, &owner);
  rays.AddBox({12.5f, 0, z - mid, 0}, {0.5f, outer, band, 0}, &owner);
  rays.AddBox({12.5f, mid, z, 0}, {0.5f, band, inner, 0}, &owner);
  rays.AddBox({12.5f, -mid, z, 0}, {0.5f, band, inner, 0}, &owner);
  (void)scene;
}

TEST_F(WeaponFire, APelletBlastDamagesOnlyTheThreeTargetsWithTheMostPellets) {
  LoadAmmo(Ammo(zyn::kShotPellets));
  packer::WeaponDataContents shotgun = Bow();
  shotgun.fields.driftStep = 4.0f;    // each pellet of the burst drifts 4 degrees further
  shotgun.fields.longestBurst = 10.0f;
  packer::ShotPatternContents pattern;
  // Of the 11 pellets 4 fly straight and 7 spread. One of those 7 has no drift yet and joins the
  // straight ones in the centre, which gives 5, 3, 2 and 1 for the four targets.
  pattern.fields.projectilesPerShot = 11;
  pattern.fields.unspreadCount = 4;  // four pellets fly straight
  shotgun.shotPattern = pattern;
  WeaponComponent& gun = Armed(shotgun, 10);
  // Pellets 0 to 4 strike the centre (the first spread one rolls a near-zero angle), pellets
  // 5 to 10 drift 4 to 24 degrees: three in frame B, two in C, one in D.
  Instance& a = Target(11, {12.5f, 0, 10, 0}, {0.5f, 0.45f, 0.45f, 0});
  Instance& b = world.Add(12, &RecordDamage);
  Instance& c = world.Add(13, &RecordDamage);
  Instance& d = world.Add(14, &RecordDamage);
  // The frames' near faces are 12 units from the muzzle. Along an axis, 4, 8 and 12 degrees land
  // about 0.84, 1.69 and 2.55 out, inside B. 16 and 20 degrees land about 3.44 and 4.37 out,
  // inside C, and 24 degrees about 5.34 out, inside D. Changing a distance or the drift step moves
  // pellets between the frames.
  AddFrame(*this, b, 0.45f, 3.1f, rays);
  AddFrame(*this, c, 3.1f, 5.0f, rays);
  AddFrame(*this, d, 5.0f, 7.0f, rays);
  rays.Settle();

  zyn::WeaponShotParams request = AimedAt({20, 0, 10, 0});
  request.launchSpeed = 0.001f;  // the spread angle: a near-zero roll
  gun.Fire({0, 0, 10, 0}, 1, request, nullptr);

  // Damage is dealt once per target, in order of pellets received, and stops after three targets.
  ASSERT_EQ(DamageLog().size(), 3u);
  EXPECT_EQ(DamageLog()[0].target, a.uniqueId);
  // The full 100 is shared by pellets: 100 * 5 / 11 = 45.45 comes out as 45. The three targets get
  // 90 together, so the share of the pellet that struck D is lost and not given to the others.
  EXPECT_EQ(DamageLog()[0].amount, 45);  // 5 of 11 pellets
  EXPECT_EQ(DamageLog()[1].target, b.uniqueId);
  EXPECT_EQ(DamageLog()[1].amount, 27);  // 3 of 11
  EXPECT_EQ(DamageLog()[2].target, c.uniqueId);
  EXPECT_EQ(DamageLog()[2].amount, 18);  // 2 of 11
  for (const DamageEntry& entry : DamageLog()) EXPECT_NE(entry.target, d.uniqueId);
}

TEST_F(WeaponFire, AUsedUpThrownItemIsRemovedFromTheWorld) {
  LoadAmmo(Ammo(zyn::kShotProjectile));
  packer::ItemDefinitionContents thrown;
  thrown.fields.itemKind = 4;
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendItemDefinition(layout, thrown);
  // The layout is kept behind a unique_ptr, so its address, which parts.item points into, stays
  // the same when the vector grows.
  placed.push_back(std::make_unique<::test::PlacedLayout>(layout));
  parts.item = placed.back()->As<zyn::ItemDefinition>(at);
  WeaponComponent& knife = Armed(Bow(), 2);
  // The link lives in the packed record and is seen as const through the weapon, hence the cast to
  // change it after set-up.
  zyn::WeaponAmmoSlot* link = const_cast<zyn::WeaponAmmoSlot*>(knife.currentSlot);
  link->usesInventory = 0;  // nothing usable left to throw
  removable.push_back(knife.instance);
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  knife.Fire({0, 0, 5, 0}, 1, request, nullptr);
  // The item is marked for removal and not destroyed during Fire, so its flags can still be read
  // here.
  EXPECT_NE(knife.instance->flags & Instance::kQueuedForRemoval, 0);
}

// Three conditions meet here: the session is online, this station is not the host, and the
// projectile's class is replicated. The two shots then differ in whether an arrow is already
// loaded.
TEST_F(WeaponFire, AClientsReplicatedProjectileIsNotSpawnedThere) {
  LoadAmmo(Ammo(zyn::kShotProjectile));
  session.online = true;
  session.host = false;
  fire.replicatedClass = true;
  WeaponComponent& bow = Armed(Bow(), 5);
  // Without a loaded arrow the host spawns it: nothing is spawned here.
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  // The null result means that no projectile was made on this station. It does not mean that the
  // shot was refused.
  EXPECT_EQ(bow.Fire({0, 0, 5, 0}, 1, request, nullptr), nullptr);
  EXPECT_EQ(std::count(fire.log.begin(), fire.log.end(), "spawn 107"), 0);
  // A loaded arrow of this station only waits for its replicated copy.
  Instance& arrow = world.Add(60);
  removable.push_back(&arrow);
  bow.loadedProjectile = arrow.handle;
  zyn::WeaponShotParams again = AimedAt({20, 0, 5, 0});
  EXPECT_EQ(bow.Fire({0, 0, 5, 0}, 1, again, nullptr), nullptr);
  // The count is 1 after both shots, so the shot without a loaded arrow did not add to it. The
  // loaded handle is given up at the same time, so the next shot cannot use the same arrow again.
  EXPECT_EQ(bow.pendingSpawns, 1);
  EXPECT_FALSE(bow.loadedProjectile.IsSet());
}

TEST_F(WeaponFire, OnlineAProjectileShotRecordsItsPredictedHitOnAReplicatedTargetInTheTargetsFrame) {
  LoadAmmo(Ammo(zyn::kShotProjectile));
  session.online = true;
  WeaponComponent& bow = Armed(Bow(), 5);
  // A nonzero network handle marks an instance as replicated. The bow and the post have one, the
  // crate keeps 0.
  bow.netHandle = 77;
  Instance& post = Target(11, {10, 0, 5, 0}, {1, 1, 1, 0});
  post.netHandle = 78;
  Instance& crate = Target(12, {10, 10, 5, 0}, {1, 1, 1, 0});  // not replicated
  rays.Settle();

  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  bow.Fire({0, 0, 5, 0}, 1, request, nullptr);
  // The size is asserted before the first record is referenced, since an empty list has no element
  // 0.
  ASSERT_EQ(session.sent.size(), 1u);
  const zyn::NetFireRecord& sent = session.sent[0];
  ASSERT_EQ(sent.RecordedHits(), 1);
  EXPECT_EQ(sent.hits[0], post.handle);
  // The hit is stored relative to the target. The near face lies at x = 9 in the world and the
  // post at x = 10, so the local point is 9 - 10 = -1. Each station can then place the hit on its
  // own copy of the target.
  EXPECT_NEAR(sent.localPoints[0].x, -1.0f, 1e-3f);  // the post's near face
  EXPECT_NEAR(sent.localPoints[0].y, 0.0f, 1e-3f);
  EXPECT_EQ(session.atPoint, 0);

  // A struck instance that is not replicated is not recorded: the shot goes out as a point.
  zyn::WeaponShotParams atCrate = AimedAt({20, 10, 5, 0});
  // The lane at y = 10 passes the post and strikes the crate. The number of sent records must stay
  // at 1 while the shot goes out by its aim point.
  bow.Fire({0, 10, 5, 0}, 1, atCrate, nullptr);
  EXPECT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.atPoint, 1);
  EXPECT_EQ(crate.netHandle, 0u);

  // Offline nothing is predicted (and nothing is sent).
  session.online = false;
  zyn::WeaponShotParams offline = AimedAt({20, 0, 5, 0});
  bow.Fire({0, 0, 5, 0}, 1, offline, nullptr);
  EXPECT_EQ(session.sent.size(), 1u);
}

TEST_F(WeaponFire, AnOfflineProjectileShotLaunchesTheSpawnedArrowTowardsTheAim) {
  LoadAmmo(Ammo(zyn::kShotProjectile));
  // Both arrays have to be constructed before a component can be created in them.
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  WeaponComponent& bow = Armed(Bow(), 5);
  bow.instance->position = {0, 0, 5, 0};
  Instance& arrow = world.Add(60);
  // The component stores a pointer to this local body, so the body must live until the arrays are
  // constructed again at the end.
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  zyn::CreateRigidbodyComponent(arrow, nullptr)->body = &body;
  zyn::ProjectileComponent* component = zyn::CreateProjectileComponent(arrow, nullptr);
  ASSERT_NE(component, nullptr);
  // The fake fire service hands out this instance as the spawned projectile, which lets the test
  // inspect what Fire does to it.
  fire.spawn = &arrow;
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  EXPECT_EQ(bow.Fire({0, 0, 5, 0}, 1, request, nullptr), &arrow);
  // The launch links the arrow to the weapon that fired it and to the hero as shooter, and the
  // weapon remembers the arrow as its last spawned projectile.
  EXPECT_EQ(component->weapon, bow.instance->handle);
  EXPECT_EQ(component->shooter, hero->handle);
  EXPECT_NEAR(component->launchVelocity.x, 40.0f, 1e-3f);  // the ammunition's speed along +x
  EXPECT_EQ(bow.lastSpawnedProjectile, arrow.handle);
  // Constructing the arrays again empties them, so no component with a pointer to the local body
  // is left for a later test.
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::ConstructRigidbodyComponentArray();
}

TEST_F(WeaponFire, AHitscanShotDamagesTheFirstTargetAndMovesTheWeaponsMarker) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& rifle = Armed(Bow(), 5);
  // Two targets stand on the same line, at x = 10 and x = 15. One damage entry for the nearer one
  // shows that the shot does not pass through.
  Instance& near = Target(11, {10, 0, 5, 0}, {1, 1, 1, 0});
  Target(12, {15, 0, 5, 0}, {1, 1, 1, 0});
  rays.Settle();
  // The strike reaches the weapon through the instance's default message routines.
  zyn::ObjectComponent* object = zyn::FindObjectComponent(rifle.instance->handle.slotIndex, rifle.instance->handle.uniqueId);
  object->handlers.message = &zyn::DefaultMessageDispatcher;
  // The lambda captures nothing and so converts to the plain function pointer the slot takes. It
  // does nothing for an instance without a weapon component.
  zyn::SetDefaultMessageRoutine(zyn::DefaultMessageSlot::kWeapon, [](Instance* instance, uint32_t id, const void* data) {
    if (WeaponComponent* weapon = zyn::FindWeaponComponent(instance)) weapon->DispatchMessage(id, data);
  });
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  // The strike learns from this handle which weapon to tell about the hit. The marker check at the
  // end depends on it.
  request.weapon = rifle.instance->handle;
  rifle.Fire({0, 0, 5, 0}, 1, request, nullptr);
  // The routine is removed before the first assertion, because a failed ASSERT leaves the test at
  // once and would keep the routine installed for later tests.
  zyn::SetDefaultMessageRoutine(zyn::DefaultMessageSlot::kWeapon, nullptr);
  ASSERT_EQ(DamageLog().size(), 1u);
  EXPECT_EQ(DamageLog()[0].target, near.uniqueId);
  EXPECT_EQ(DamageLog()[0].amount, 100);
  // The marker lands on the near face: centre 10 minus half size 1.
  EXPECT_NEAR(rifle.markerPoint.x, 9.0f, 1e-3f);
}

/// Puts every hit in one zone of the victim's health.
class OneZone final : public zyn::EffectGameParts {
 public:
  explicit OneZone(int32_t zone) : zone_(zone) {}
  bool FindWeapon(Instance&, zyn::ShotWeapon*) override { return false; }
  std::span<const std::byte> DamageRecord(Instance&, int32_t) override { return {}; }
  const zyn::WeaponRangeRecord* RangeRecord(Instance&) override { return nullptr; }
  bool IsOnline() override { return false; }
  int32_t Difficulty() override { return 1; }
  void StopEffect(Instance&, int32_t) override {}
  void TellWeaponOfHit(Instance&, const Vector3&, Instance*) override {}
  bool MayHitPrimitive(Instance&, Instance&, const zyn::CollisionPrimRef*) override { return true; }
  // This is the answer the test is about: the zone is fixed and the health and damage passed in
  // are ignored. Most other answers are "nothing found", and the primitive filter lets each hit
  // through, so the zone alone decides what is reported.
  zyn::HitZone EvaluateHitZone(zyn::HealthComponent&, const zyn::DamageInfo&) override { return {zone_, 0}; }
  zyn::PrimitiveGroups GroupsOf(const zyn::CollisionPrimRef*) override { return {}; }
  size_t RayPrimitives(Instance&, const Vector3&, const Vector3&, const zyn::CollisionPrimRef*,
                       std::span<zyn::PrimitiveRayHit>) override {
    return 0;
  }
  bool IsFriendlyTeam(Instance&, Instance&) override { return false; }
  Instance* LocalPlayer() override { return nullptr; }

 private:
  int32_t zone_;
};

// The expected line is put together from three sources: the zone from OneZone, the material from
// the struck primitive's surface 7, and the damage of 100 from the ammunition.
TEST_F(WeaponFire, AHitInAHealthZoneIsReportedToTheScriptsWithTheMaterialAndTheDamage) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  ::test::PlacedLayout healthData(layout);
  struct Case {
    int32_t zone;
    bool reported;
  };
  // Zone 0 is a real zone and must be reported. A negative number means that no zone was hit.
  const Case cases[] = {{3, true}, {0, true}, {-1, false}};
  // Each case shoots along its own lane at a victim of its own.
  uint32_t id = 60;
  float lane = 0.0f;
  for (const Case& c : cases) {
    OneZone zones(c.zone);
    // The service is replaced for one row and restored when the scope ends. It is declared after
    // zones, so it is gone before the object it refers to.
    zyn::ScopedService<zyn::EffectGameParts> useZones(zyn::EffectGamePartsSlot(), zones);
    WeaponComponent& rifle = Armed(Bow(), 5, id++);
    Instance& victim = world.Add(id++);
    victim.position = {10, lane, 5, 0};
    rays.AddBox(victim.position, {1, 1, 1, 0}, &victim, rays.Primitive(zyn::kPrimBox, {.surface = 7}));
    ASSERT_NE(zyn::CreateHealthComponent(victim, healthData.As<zyn::HealthData>(0)), nullptr);
    rays.Settle();
    fire.log.clear();
    zyn::WeaponShotParams request = AimedAt({20, lane, 5, 0});
    rifle.Fire({0, lane, 5, 0}, 1, request, nullptr);
    // The victims are 2 units wide, so lanes 10 apart keep a shot from striking the victim of an
    // earlier row.
    lane += 10.0f;
    const std::string expected = "hit zone " + std::to_string(c.zone) + " material 7 damage 100";
    EXPECT_EQ(std::count(fire.log.begin(), fire.log.end(), expected), c.reported ? 1 : 0) << c.zone;
    // The exact line was counted above. Counting by prefix as well catches a report with a wrong
    // zone, material or damage.
    EXPECT_EQ(std::count_if(fire.log.begin(), fire.log.end(),
                            [](const std::string& line) { return line.starts_with("hit zone"); }),
              c.reported ? 1 : 0)
        << c.zone;
  }
  // The components were made from the local health data, so they are removed before it goes out of
  // scope.
  zyn::HealthComponentArray().RemoveAll();
}

// The record has room for three hits, so a count of 100 taken at its word would read past the
// arrays. The loop tries a count too high, a negative one and a correct one.
TEST_F(WeaponFire, AReplayedRecordTracesAtMostThreeHitsWhateverItsCount) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& rifle = Armed(Bow(), 5);
  Instance& t1 = Target(11, {10, -6, 5, 0}, {1, 1, 1, 0});
  Instance& t2 = Target(12, {10, 0, 5, 0}, {1, 1, 1, 0});
  Instance& t3 = Target(13, {10, 6, 5, 0}, {1, 1, 1, 0});
  Instance& t4 = Target(14, {10, 12, 5, 0}, {1, 1, 1, 0});
  rays.Settle();
  for (const int8_t count : {int8_t{100}, int8_t{-5}, int8_t{3}}) {
    SCOPED_TRACE(count);
    DamageLog().clear();
    zyn::NetFireRecord record;
    record.target = t2.handle;
    for (Instance* target : {&t1, &t2, &t3}) record.Append(target->handle, -1, -1, {}, 1);
    // Append keeps the count right by itself, so the odd value is written over it afterwards, as
    // it could arrive in a network record.
    record.hitCount = count;
    session.online = true;
    rifle.FireAtTargetFromNetwork(record);
    // A count out of range reads as at most three; t4 is never struck.
    EXPECT_LE(DamageLog().size(), 3u);
    for (const DamageEntry& entry : DamageLog()) EXPECT_NE(entry.target, t4.uniqueId);
  }
}

/// Placement answers with one scripted body velocity; nothing else is found.
class MovingBody final : public zyn::InstancePlacementParts {
 public:
  const zyn::Matrix* FindWorldMatrix(Instance&) override { return nullptr; }
  bool FindTransformMotion(Instance&, Vector3&, Vector3&) override { return false; }
  bool FindBoneMatrix(Instance&, int32_t, zyn::Matrix&) override { return false; }
  uint32_t BoneCount(Instance&, bool) override { return 0; }
  bool FindMarker(Instance&, uint32_t, Vector3&, int32_t&) override { return false; }
  bool FindBodyVelocity(Instance& instance, Vector3& out) override {
    // Other instances report no velocity, so the shift back in time can apply to the chosen target
    // alone.
    if (&instance != moving) return false;
    out = velocity;
    return true;
  }
  void MoveBody(Instance&, const zyn::Matrix&) override {}
  bool FindPlayerVelocity(Instance&, Vector3&) override { return false; }
  void SetPlayerHeading(Instance&, float) override {}
  void ResetPlayer(Instance&) override {}
  // With a frame of 1.0 the distance moved in a frame equals the velocity, which keeps the
  // expected offset at exactly 3.
  float FrameTimeStep() override { return 1.0f; }
  bool CastRay(const Vector3&, const Vector3&, uint32_t, Vector3&) override { return false; }
  void MoveInstance(Instance&, const Vector3&) override {}
  Instance* moving = nullptr;
  Vector3 velocity = {};
};

// A shot is moved back by the target's movement of one frame if two things hold: the shooter is a
// player and the target is locked. The other two rows each drop one of the conditions and must
// miss.
TEST_F(WeaponFire, APlayersTracedShotAtALockedTargetEndsWhereTheTargetWasAFrameEarlier) {
  LoadAmmo(Ammo(zyn::kShotPellets));
  WeaponComponent& gun = Armed(Bow(), 5);
  Instance& deer = Target(71, {20, 0, 5, 0}, {1, 1, 1, 0});
  MovingBody bodies;
  bodies.moving = &deer;
  bodies.velocity = {0, 3, 0, 0};  // a frame at 1.0: it was 3 units back along y
  zyn::ScopedService<zyn::InstancePlacementParts> useBodies(zyn::InstancePlacementPartsSlot(), bodies);
  zyn::ObjectData playerObject;
  playerObject.flagWord = zyn::ObjectData::kPlayerObject;
  struct Case {
    const char* name;
    bool player;
    bool locked;
    bool struck;
  };
  for (const Case& c : {Case{"a player with the deer locked", true, true, true},
                        Case{"nothing locked", true, false, false}, Case{"not a player", false, true, false}}) {
    // The hero counts as a player through the flag in this object data. Without the data it is an
    // ordinary shooter.
    hero->objectData = c.player ? &playerObject : nullptr;
    // The box covers y from -1 to 1, so the aim at y = 3 misses it. Moved back by 3, the shot ends
    // at y = 0 and is at y = 0.15 when it reaches the near face at x = 19, well inside the box.
    zyn::WeaponShotParams request = AimedAt({20, 3, 5, 0});  // where the deer is now: past its box
    if (c.locked) request.lockedTarget = deer.handle;
    zyn::ShotHit hit;
    EXPECT_EQ(gun.TraceShot(request, {0, 3, 5, 0}, {20, 3, 5, 0}, 1.0f, &hit) == &deer, c.struck) << c.name;
  }
  // The object data is a local, so the hero's pointer to it is cleared before it goes out of
  // scope.
  hero->objectData = nullptr;
}

// An interval of 0 or 1 plays the effect at each hit. With 3, two of six shots play it. The last
// row aims at y = 9, past the target, and shows that a miss plays nothing even when each hit
// would.
TEST_F(WeaponFire, TheAmmunitionsImpactEffectPlaysAtEveryHitOrEveryNthShot) {
  Target(72, {20, 0, 5, 0}, {1, 1, 1, 0});
  struct Case {
    int32_t every;
    Vector3 aim;
    size_t impacts;  // over six shots
  };
  uint32_t id = 60;
  for (const Case& c : {Case{0, {20, 0, 5, 0}, 6}, Case{1, {20, 0, 5, 0}, 6}, Case{3, {20, 0, 5, 0}, 2},
                        Case{0, {20, 9, 5, 0}, 0}}) {
    zyn::AmmunitionData ammo = Ammo(zyn::kShotHitscan);
    ammo.impactKind = 2;
    ammo.impactEffect = 9;
    ammo.impactEvery = c.every;
    LoadAmmo(ammo);
    WeaponComponent& gun = Armed(Bow(), 50, id++);
    // The interval is measured with the weapon's own shot counter, so the counter starts from a
    // known value in each row.
    gun.shotCounter = 0;
    fire.log.clear();
    for (int shot = 0; shot < 6; ++shot) {
      zyn::WeaponShotParams request = AimedAt(c.aim);
      zyn::ShotHit hit;
      // The trace is called directly and not through Fire, so this test covers the effect without
      // the ammunition use and event side of a shot.
      gun.TraceHitscan(request, {0, 0, 5, 0}, c.aim, 1.0f, &hit);
    }
    EXPECT_EQ(std::count(fire.log.begin(), fire.log.end(), "impact 2/9"), static_cast<std::ptrdiff_t>(c.impacts))
        << "every " << c.every << (c.aim.y != 0.0f ? ", missing" : "");
  }
}

/// Burn messages the targets took, besides their damage.
uint32_t& BurnsTaken() {
  // The message handler is a plain function pointer and cannot capture, so its counter is kept in
  // a function-local static. It survives from test to test and has to be set to 0 before use.
  static uint32_t burns = 0;
  return burns;
}
void RecordBurnAndDamage(Instance* instance, uint32_t messageId, const void* data) {
  if (messageId == zyn::kObjectBurnMessage) ++BurnsTaken();
  // The message is passed on as well, so this handler can replace RecordDamage on a target without
  // losing the damage log.
  RecordDamage(instance, messageId, data);
}

// The push happens on host and client alike, while the burn message is sent by the host alone.
// Both rows therefore expect the same velocity but different burn counts.
TEST_F(WeaponFire, AHitPushesTheStruckBodyAlongTheShotAndABurningTargetIsToldToBurnOnTheHost) {
  zyn::AmmunitionData ammo = Ammo(zyn::kShotHitscan);
  ammo.impulse = 3.0f;
  LoadAmmo(ammo);
  WeaponComponent& rifle = Armed(Bow(), 5);
  Instance& crate = Target(70, {20, 0, 5, 0}, {1, 1, 1, 0});
  // The handler is replaced on this one target, so burn messages to other instances are not
  // counted.
  zyn::GetObjectComponent(&crate)->handlers.message = &RecordBurnAndDamage;
  zyn::ConstructRigidbodyComponentArray();
  zyn::PhysicsBody body{};
  body.position = crate.position;
  // The orientation is the identity rotation, so the push along the shot is not mixed with a turn
  // of the body.
  body.orientation = {0, 0, 0, 1};
  body.inverseMass = 0.5f;
  zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
  zyn::ConstructFlammableComponentArray();
  zyn::FlammableComponent* flammable = zyn::CreateFlammableComponent(crate, nullptr);
  ASSERT_NE(flammable, nullptr);
  flammable->fireState = std::make_unique<::test::FakeFlammableState>(3);  // burning
  BurnsTaken() = 0;
  struct Case {
    const char* name;
    bool host;
    uint32_t burns;
  };
  for (const Case& c : {Case{"host", true, 1}, Case{"client", false, 0}}) {
    session.host = c.host;
    BurnsTaken() = 0;
    // The velocity is cleared for each row. Otherwise the second push would add to the first and
    // give 3.0 in place of 1.5.
    body.linearVelocity = {};
    zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
    // The previous row's shot emptied the weapon, so one shot is loaded again.
    rifle.loadedShots = 1;
    rifle.Fire({0, 0, 5, 0}, 1, request, nullptr);
    EXPECT_EQ(BurnsTaken(), c.burns) << c.name;
    EXPECT_NEAR(body.linearVelocity.x, 1.5f, 1e-5f) << c.name << ": impulse 3 along +x, inverse mass 0.5";
    EXPECT_NEAR(body.linearVelocity.y, 0.0f, 1e-5f) << c.name;
  }
  flammable->fireState = std::make_unique<::test::FakeFlammableState>(0);  // not burning
  BurnsTaken() = 0;
  // The station is made host again, so the missing burn message can be put down to the fire state
  // and not to the client's role.
  session.host = true;
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  rifle.Fire({0, 0, 5, 0}, 1, request, nullptr);
  EXPECT_EQ(BurnsTaken(), 0u);
  // The component is removed before its array is torn down. The rigid body array is constructed
  // again after that, which drops its pointer to the local body.
  zyn::RemoveFlammableComponent(crate);
  zyn::TearDownFlammableComponentArray();
  zyn::ConstructRigidbodyComponentArray();
}

// Without a projectile there is no later landing to make the noise, so the shot itself reports it,
// at the aim point x = 20 and not at the muzzle. The source is the hero who holds the weapon, not
// the weapon.
TEST_F(WeaponFire, AShotWithoutAProjectileMakesTheWeaponsLandingNoiseAtTheAim) {
  HeardStimuli conductor;
  zyn::ScopedService<zyn::BattleStimulusSink> use(zyn::BattleStimulusSinkSlot(), conductor);
  LoadAmmo(Ammo(zyn::kShotHitscan));
  packer::WeaponDataContents loud = Bow();
  loud.fields.noiseRadius = 25.0f;
  loud.fields.noiseFlag = 1;
  loud.fields.noiseValue = 3.0f;
  WeaponComponent& rifle = Armed(loud, 5);
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  rifle.Fire({0, 0, 5, 0}, 1, request, nullptr);
  ASSERT_EQ(conductor.heard.size(), 1u);
  const zyn::BattleStimulus& noise = conductor.heard[0];
  EXPECT_EQ(noise.kind, 10);
  EXPECT_EQ(noise.radius, 25.0f);
  EXPECT_EQ(noise.value, 3.0f);
  EXPECT_EQ(noise.source, hero);
  EXPECT_EQ(noise.position.x, 20.0f);
  EXPECT_EQ(noise.flags, 0x3);  // position set, noise flag

  // A quiet weapon (no radius, no flag) makes none; nor does a shot that struck an NPC.
  Armed(Bow(), 5, 51).Fire({0, 0, 5, 0}, 1, request, nullptr);
  Instance& guard = world.Add(90);
  guard.flags |= Instance::kNpcFlag;
  // The loud rifle is used here on purpose: its radius and flag would make a noise, so the struck
  // NPC is what silences it. The count of 1 below covers this call and the quiet weapon's shot
  // together.
  rifle.EmitProjectileNoise({1, 2, 3, 0}, &guard, nullptr, false);
  EXPECT_EQ(conductor.heard.size(), 1u);
}

TEST_F(WeaponFire, TheEffectHooksSeeTheShootersWeaponAndAStrikeMovesItsMarker) {
  packer::WeaponDataContents shotgun = Bow();
  packer::ShotPatternContents pattern;
  // The range record is filled from the weapon's shot pattern. Its upper damage value of 2.0 and
  // its two curve points are read back further down.
  pattern.fields.damageLow = 0.5f;
  pattern.fields.damageHigh = 2.0f;
  pattern.damageCurve = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  shotgun.shotPattern = pattern;
  WeaponComponent& gun = Armed(shotgun, 5);
  gun.shotCounter = 4;
  // Each guard installs the service that is already there. Its purpose is the end of the test,
  // when the slot gets that service back after InstallWeaponEffectParts has replaced it.
  zyn::ScopedService<zyn::EffectGameParts> keep(zyn::EffectGamePartsSlot(), zyn::EffectGamePartsSlot().Get());
  zyn::ScopedService<zyn::BulletStrikeParts> keepStrikes(zyn::BulletStrikePartsSlot(), zyn::BulletStrikePartsSlot().Get());
  zyn::InstallWeaponEffectParts();
  // The reference is taken after the install, since before it the slot still held the fixture's
  // service.
  zyn::EffectGameParts& effects = zyn::EffectGamePartsSlot().Get();
  zyn::ShotWeapon shot;
  ASSERT_TRUE(effects.FindWeapon(*gun.instance, &shot));
  EXPECT_EQ(shot.owner, hero);
  EXPECT_EQ(shot.shotCounter, 4);
  EXPECT_EQ(shot.multiplier, 1.0f);
  const zyn::WeaponRangeRecord* range = effects.RangeRecord(*gun.instance);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->high, 2.0f);
  EXPECT_EQ(range->pointCount, 2);
  // An instance without a weapon component is answered with false, both here and when moving the
  // marker, so callers may ask about any instance.
  EXPECT_FALSE(effects.FindWeapon(*hero, &shot)) << "the hero has no weapon component";
  EXPECT_TRUE(zyn::BulletStrikePartsSlot().Get().MoveWeaponMarker(*gun.instance, {4, 5, 6, 0}));
  EXPECT_EQ(gun.markerPoint.y, 5.0f);
  EXPECT_FALSE(zyn::BulletStrikePartsSlot().Get().MoveWeaponMarker(*hero, {4, 5, 6, 0}));
}

TEST_F(WeaponFire, ShotsHeatTheWeaponUntilAnOverheatedOneRefusesTheUseRequest) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  packer::WeaponDataContents hot = Bow();
  hot.fields.heatEnabled = 1;
  // Two shots are enough to overheat: the first brings 60, the second would bring 120 and is held
  // at 100, which sets the mark.
  hot.fields.heatPerShot = 60.0f;
  hot.fields.heatClear = 20.0f;
  WeaponComponent& gun = Armed(hot, 9);
  // With unlimited ammunition the third request cannot fail for want of rounds, so the refusal
  // comes from the heat.
  gun.carryFlags |= zyn::kCarryInfiniteAmmo;
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  gun.UseRequest(request);
  EXPECT_EQ(gun.heat, 60.0f);
  EXPECT_FALSE(gun.IsOverheatBlocking());
  gun.UseRequest(request);
  EXPECT_EQ(gun.heat, 100.0f);
  EXPECT_TRUE(gun.IsOverheatBlocking());
  // The number of shot times serves as the sign of a shot: it stays the same for a refused request
  // and grows by one for an accepted one.
  const uint32_t shots = gun.shotTimeCount;
  gun.UseRequest(request);
  EXPECT_EQ(gun.shotTimeCount, shots) << "refused while overheated";
  gun.heatLock = true;  // the no-heat byte: neither heats nor is refused
  gun.UseRequest(request);
  EXPECT_EQ(gun.shotTimeCount, shots + 1);
  EXPECT_EQ(gun.heat, 100.0f);
}

// Append must guard both ends of the range, since the count is used as the index for the next hit
// and may have come from the network.
TEST(NetFireRecord, TracedHitsAreAppendedOnlyWhileFewerThanThreeAreRecorded) {
  zyn::NetFireRecord record;
  for (uint32_t i = 0; i < 5; ++i) record.Append({i + 1, i + 1}, 0, 0, {}, 1);
  EXPECT_EQ(record.hitCount, zyn::kNetFireHits);
  // The third entry holds slot 3, from i = 2. The first three hits are kept and the later two are
  // dropped, not written over earlier ones.
  EXPECT_EQ(record.hits[2].slotIndex, 3u);
  zyn::NetFireRecord broken;
  broken.hitCount = -2;  // from the network
  // A count of -2 would write in front of the arrays, so Append refuses it. RecordedHits reads the
  // same count as 0, which makes a loop over the hits do nothing.
  EXPECT_FALSE(broken.Append({1, 1}, 0, 0, {}, 1));
  EXPECT_EQ(broken.RecordedHits(), 0);
}

}  // namespace fire_test
}  // namespace weapon_test
