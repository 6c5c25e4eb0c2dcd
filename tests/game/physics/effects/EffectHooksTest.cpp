// The game's effect hooks: the hook slots, spawned particles (water disturbance, strike
// objects), beams stopped by obstacles, the damage-direction indicators, particle hits (damage,
// ragdoll pushes, strikes, the shooter's effect) and the friendly-character ray filter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/effects/EffectHookTable.h"
#include "game/physics/effects/EffectHooks.h"
#include "game/physics/effects/EffectRecords.h"
#include "game/physics/PhysicsCallbacks.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/projectiles/ProjectileDamageRecord.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace {

// What RecordStrike keeps of a call. The first instance and the second vector are dropped, since
// no test looks at them.
struct Strike {
  uint16_t id;
  zyn::Vector3 at;
  float offset;
  zyn::Instance* parent;
};
// The strike hook and the message handler are plain function pointers with no place for a context,
// so they reach the running scene through these globals. EffectScene points them at its own
// vectors and sets them back to null, which means two scenes must not be alive at once.
std::vector<Strike>* g_strikes = nullptr;
std::vector<uint32_t>* g_victimMessages = nullptr;

// Returns null, as no strike object is really made. Without a scene the call is ignored.
zyn::Instance* RecordStrike(zyn::Instance*, uint16_t id, const zyn::Vector3& at, const zyn::Vector3&, float offset,
                            zyn::Instance* parent) {
  if (g_strikes != nullptr) g_strikes->push_back({id, at, offset, parent});
  return nullptr;
}

// The victim's message handler. It stores ids alone, so tests can check which messages arrived and
// in what order, but not what they carried.
void RecordVictimMessage(zyn::Instance*, uint32_t id, const void*) {
  if (g_victimMessages != nullptr) g_victimMessages->push_back(id);
}

// Stands in for the game side of the hooks. Answers come from public members that a test sets
// beforehand, and calls that act on the game are counted or listed. The defaults describe an
// offline game without a weapon, where the shooter may hit any primitive.
class FakeEffectParts final : public zyn::EffectGameParts {
 public:
  bool FindWeapon(zyn::Instance&, zyn::ShotWeapon* out) override {
    *out = weapon;
    return hasWeapon;
  }
  std::span<const std::byte> DamageRecord(zyn::Instance&, int32_t id) override {
    // One id has a record; any other gets an empty span, which is how a test takes the damage
    // record away. The span is cut to the stored size, since the struct in memory may be larger,
    // and it points into this object, so edits to `record` show at the next call.
    if (id != projectile) return {};
    return std::as_bytes(std::span(&record, 1)).first(zyn::ProjectileDamageRecord::kStoredSize);
  }
  // A disabled range is reported as no record at all.
  const zyn::WeaponRangeRecord* RangeRecord(zyn::Instance&) override { return range.enabled ? &range : nullptr; }
  bool IsOnline() override { return online; }
  int32_t Difficulty() override { return difficulty; }
  void StopEffect(zyn::Instance&, int32_t effect) override { stopped.push_back(effect); }
  void TellWeaponOfHit(zyn::Instance&, const zyn::Vector3&, zyn::Instance*) override { ++told; }
  bool MayHitPrimitive(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*) override { return mayHit; }
  zyn::HitZone EvaluateHitZone(zyn::HealthComponent&, const zyn::DamageInfo& damage) override {
    // Group 5 is the head: zone 2, the best priority.
    return damage.partIndices[0] == 5 ? zyn::HitZone{2, 1} : zyn::HitZone{1, 10};
  }
  zyn::PrimitiveGroups GroupsOf(const zyn::CollisionPrimRef*) override { return {3, 4, 0}; }
  size_t RayPrimitives(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::CollisionPrimRef*,
                       std::span<zyn::PrimitiveRayHit> out) override {
    // Ignores the ray and hands out the listed primitives, stopping at the room the caller gave.
    // The count returned is what was written, not what was listed.
    size_t n = 0;
    for (const zyn::PrimitiveRayHit& h : primitives) {
      if (n < out.size()) out[n++] = h;
    }
    return n;
  }
  bool IsFriendlyTeam(zyn::Instance&, zyn::Instance&) override { return friendly; }
  zyn::Instance* LocalPlayer() override { return player; }

  bool hasWeapon = false;
  zyn::ShotWeapon weapon;
  int32_t projectile = 70;
  zyn::ProjectileDamageRecord record{};
  zyn::WeaponRangeRecord range;
  bool online = false;
  int32_t difficulty = 1;
  std::vector<int32_t> stopped;
  int told = 0;
  bool mayHit = true;
  std::vector<zyn::PrimitiveRayHit> primitives;
  bool friendly = false;
  zyn::Instance* player = nullptr;
};

/// Puts the hook slots back as they were.
struct SavedHooks {
  // Reads the slots on construction, so a test must declare this before it changes any of them.
  SavedHooks() {
    for (int i = 0; i < zyn::kEffectHookCount; ++i) hooks[i] = zyn::GetEffectHook(i);
  }
  ~SavedHooks() {
    for (int i = 0; i < zyn::kEffectHookCount; ++i) zyn::SetEffectHook(i, hooks[i]);
    // The ray filter is cleared, not restored: its earlier value is not saved.
    zyn::SetParticleRayFilter(nullptr);
  }
  zyn::EffectHook hooks[zyn::kEffectHookCount];
};

// One emitter with eight particles, a shooter and a victim, wired so that a hit works without
// further setup. The constructor body runs after the members exist, so it can take their
// addresses. The strike hook, the disturbance spheres and the two globals are shared state, which
// the destructor resets for the next test.
struct EffectScene {
  EffectScene() {
    g_strikes = &strikes;
    g_victimMessages = &victimMessages;
    zyn::SetBulletStrikeHook(&RecordStrike);
    zyn::ClearDisturbanceSpheres();
    // Without this flag the hooks leave the emitter alone, as the end of the spawn test shows.
    emitter.flags = zyn::EffectEmitter::kGameProcessing;
    emitter.instance = zyn::HandleOf(&shooter);
    emitter.definition = &definition;
    emitter.particles = particles;
    emitter.particleCount = 8;
    emitter.matrix.SetIdentity();
    definition.responses = responses;
    // Ids run from 0 to 7 in array order. The rule for leaving a strike at every nth particle goes
    // by this id.
    for (int i = 0; i < 8; ++i) particles[i].idWord = static_cast<uint32_t>(i);
    // The same number as the fake's `projectile`, so the damage record is found. Changing either
    // one alone makes the hit run without a record.
    hit.projectileObjectId = 70;
    hit.position = {30.0f, 40.0f, 0.0f, 0.0f};
    // Length 2 on purpose: code that forgets to normalise the direction doubles its push.
    hit.direction = {2.0f, 0.0f, 0.0f, 0.0f};
    hit.victim = &victim;
  }
  ~EffectScene() {
    zyn::SetBulletStrikeHook(nullptr);
    zyn::ClearDisturbanceSpheres();
    g_strikes = nullptr;
    g_victimMessages = nullptr;
  }
  int32_t Hit(int particle = 0) { return zyn::OnParticleHit(&emitter, &particles[particle], nullptr, &hit); }

  ::test::InstanceWorld world;
  FakeEffectParts parts;
  zyn::ScopedService<zyn::EffectGameParts> useParts{zyn::EffectGamePartsSlot(), parts};
  zyn::Instance& shooter = world.Add(20);
  zyn::Instance& victim = world.Add(21, &RecordVictimMessage);
  zyn::EffectResponse responses[3] = {};
  zyn::EffectDefinition definition;
  zyn::EffectParticle particles[8];
  zyn::EffectEmitter emitter;
  zyn::ParticleHit hit;
  std::vector<Strike> strikes;
  std::vector<uint32_t> victimMessages;
};

TEST(EffectHookTable, InstallFillsTheFourSlotsAndTheFilterAndIgnoresOtherIndices) {
  SavedHooks saved;
  // Emptied first, so that the checks after InstallEffectHooks cannot pass on hooks left from
  // elsewhere.
  for (int i = 0; i < zyn::kEffectHookCount; ++i) zyn::SetEffectHook(i, nullptr);
  // An empty slot answers 1, the same as a hook that has nothing to do.
  EXPECT_EQ(zyn::CallEffectHook(zyn::kYesHook, {}), 1);
  zyn::InstallEffectHooks();
  for (int i = 0; i < zyn::kEffectHookCount; ++i) EXPECT_NE(zyn::GetEffectHook(i), nullptr) << i;
  // Valid hooks at invalid indices: there are four slots, so 4 is the first past the end and -1
  // lies before the start. Both writes must be dropped, reading slot 4 gives null, and calling
  // index 9 answers 1 like an empty slot.
  zyn::SetEffectHook(4, zyn::GetEffectHook(0));
  zyn::SetEffectHook(-1, zyn::GetEffectHook(0));
  EXPECT_EQ(zyn::GetEffectHook(4), nullptr);
  EXPECT_EQ(zyn::CallEffectHook(9, {}), 1);
  EXPECT_EQ(zyn::CallEffectHook(zyn::kYesHook, {}), 1);
  EXPECT_EQ(zyn::CallEffectHook(zyn::kParticleSpawnedHook, {}), 1);  // no emitter: nothing, 1
}

TEST(EffectHookTable, ParticleRayMasksFollowTheirArguments) {
  zyn::ParticleRayQuery q;
  // The base mask is present even when the query asks for nothing. Each option adds bits to it:
  // statics brings 0x2, hence 0x10003.
  EXPECT_EQ(zyn::ParticleRayMask(q), 0x10001u);
  q.statics = true;
  EXPECT_EQ(zyn::ParticleRayMask(q), 0x10003u);
  // Statics is still set from the step before, so the expected mask starts from 0x10003. The other
  // three options are checked together and must add exactly the three listed groups of bits.
  q.dynamics = q.flagC = q.characters = true;
  EXPECT_EQ(zyn::ParticleRayMask(q), 0x10003u | 0x82241980u | 0x200u | 0x4000000u);
}

TEST(OnParticleSpawned, DisturbsWaterAndLeavesTheStrikeObjectOnlyWithoutAWeapon) {
  EffectScene scene;
  // Three responses, one of which counts here: the first disturbs water with radius 12, the second
  // has radius 0 and adds no sphere, and the third belongs to the emitter update. One sphere is
  // therefore expected, centred on the emitter's spawn point.
  scene.responses[0] = {zyn::EffectResponse::kDisturbsWater, 12.0f};
  scene.responses[1] = {zyn::EffectResponse::kDisturbsWater, 0.0f};
  scene.responses[2] = {zyn::EffectResponse::kStopsAtObstacle, 30.0f};
  scene.definition.responseCount = 3;
  scene.definition.strikeObjectId = 44;
  scene.emitter.spawnPoint = {1.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_EQ(zyn::OnParticleSpawned(&scene.emitter), 1);
  ASSERT_EQ(zyn::FrameDisturbanceSpheres().size(), 1u);
  EXPECT_EQ(zyn::FrameDisturbanceSpheres()[0].radius, 12.0f);
  EXPECT_EQ(zyn::FrameDisturbanceSpheres()[0].centre.z, 3.0f);
  ASSERT_EQ(scene.strikes.size(), 1u);
  EXPECT_EQ(scene.strikes[0].id, 44);
  // There is no victim at spawn time, so the strike object gets no parent.
  EXPECT_EQ(scene.strikes[0].parent, nullptr);

  scene.parts.hasWeapon = true;
  // One sphere is already listed, so this asks for six more than fit. The surplus is dropped
  // without an error. The strike count stays at 1, because with a weapon the spawn leaves no
  // strike object.
  for (uint32_t i = 0; i < zyn::kMaxDisturbanceSpheres + 5; ++i) zyn::OnParticleSpawned(&scene.emitter);
  EXPECT_EQ(zyn::FrameDisturbanceSpheres().size(), zyn::kMaxDisturbanceSpheres);
  EXPECT_EQ(scene.strikes.size(), 1u);

  scene.emitter.flags = 0;  // not for the game
  // The list is full from the loop above and has to be emptied first, or the check could not tell
  // whether the call added anything.
  zyn::ClearDisturbanceSpheres();
  zyn::OnParticleSpawned(&scene.emitter);
  EXPECT_TRUE(zyn::FrameDisturbanceSpheres().empty());
}

/// A beam of eight particles along x, 0 to 350, and a wall in the game's collision world.
struct BeamScene : EffectScene {
  BeamScene() : walls({64, 8, 16}) {
    responses[0] = {zyn::EffectResponse::kStopsAtObstacle, 0.0f};
    definition.responseCount = 1;
    // Particle i stands at x = 50 * i. The colours start at 0.5, neither full nor gone, so both
    // raising and fading a particle can be told from leaving it alone.
    for (int i = 0; i < 8; ++i) {
      particles[i].position = {50.0f * static_cast<float>(i), 0.0f, 0.0f, 0.0f};
      particles[i].colours[0] = {0.5f, 0.5f, 0.5f, 0.5f};
      particles[i].next = i + 1 < 8 ? i + 1 : zyn::EffectParticle::kEnd;
    }
    emitter.firstParticle = 0;
    emitter.lastParticle = 7;
    // The hooks find obstacles through a global pointer. The destructor clears it before `walls`
    // is destroyed.
    zyn::UseGameCollisionWorld(&walls);
  }
  ~BeamScene() { zyn::UseGameCollisionWorld(nullptr); }
  // Meant to be called once per scene: a second call would destroy the first fixture while its
  // item is still in the collision world. The mesh source is needed just to build the fixture.
  void AddWall(float x) {
    packer::StaticMeshSource mesh;
    test::AddWallFacingMinusX(&mesh, x, 50.0f);
    wall = std::make_unique<test::StaticItemFixture>(mesh);
    EXPECT_TRUE(walls.AddStaticItem(wall->item));
  }

  zyn::CollisionWorld walls;
  std::unique_ptr<test::StaticItemFixture> wall;
};

TEST(OnEmitterUpdated, ABeamFadesOutOverAHundredUnitsPastItsObstacle) {
  BeamScene scene;
  scene.AddWall(200.0f);
  EXPECT_EQ(zyn::OnEmitterUpdated(&scene.emitter), 1);
  // cut = 200 - 100: full up to 100, half at 150, gone from 200.
  const float expected[8] = {1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 8; ++i) {
    // The fade replaces the alpha and does not scale it: particle 0 started at 0.5 and ends at 1.
    // The first colour component goes to 1 even where the particle has faded out.
    EXPECT_NEAR(scene.particles[i].colours[0].w, expected[i], 1e-5f) << i;
    EXPECT_EQ(scene.particles[i].colours[0].x, 1.0f);
  }
}

TEST(OnEmitterUpdated, ABeamThatHitsNothingKeepsItsColoursAndALoopedChainEnds) {
  BeamScene scene;
  // The last particle points back to the first, so no end mark is ever met and the walk has to
  // stop by itself. This is tried without a wall and then with one, where the fade must still
  // reach the last particle.
  scene.particles[7].next = 0;  // a chain that loops
  EXPECT_EQ(zyn::OnEmitterUpdated(&scene.emitter), 1);
  // With no obstacle the colours are not written at all; 0.5 is neither raised to full nor faded.
  for (const zyn::EffectParticle& p : scene.particles) EXPECT_EQ(p.colours[0].w, 0.5f);
  scene.AddWall(200.0f);
  EXPECT_EQ(zyn::OnEmitterUpdated(&scene.emitter), 1);
  EXPECT_EQ(scene.particles[7].colours[0].w, 0.0f);
}

TEST(OnEmitterUpdated, TheIndicatorEffectNeedsALocalPlayerAndHidesWithoutIndicators) {
  EffectScene scene;
  // Copies eight bytes, the six letters and two zeros, so the whole stored name is defined. This
  // name is what sends the emitter to the indicator code instead of the beam code.
  std::memcpy(scene.definition.name, "dmgarw\0\0", 8);
  scene.emitter.firstParticle = 0;
  scene.particles[0].next = 1;
  scene.particles[0].colours[1] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Without a local player the hook answers 0 and leaves the colours as they were.
  EXPECT_EQ(zyn::OnEmitterUpdated(&scene.emitter), 0);
  EXPECT_EQ(scene.particles[0].colours[1].w, 1.0f);
  scene.parts.player = &scene.victim;  // no health component: nothing to show
  // With a player the answer is 1, and having nothing to show means hiding: alpha goes to 0 along
  // the chain, in both colour slots.
  EXPECT_EQ(zyn::OnEmitterUpdated(&scene.emitter), 1);
  EXPECT_EQ(scene.particles[0].colours[0].w, 0.0f);
  EXPECT_EQ(scene.particles[1].colours[1].w, 0.0f);
}

TEST(ParticleHitDamage, AddsTheDifficultysBonusAndScalesByTheRangeCurve) {
  zyn::ProjectileDamageRecord rec{};
  rec.baseDamage = 10.0f;
  rec.bonusAtDifficulty0 = 2.0f;
  rec.bonusAtDifficulty2 = 5.0f;
  // The bonus depends on the difficulty: 10 + 2 at 0, nothing extra at 1 and 10 + 5 at 2. No range
  // record is given, so the distance plays no part.
  EXPECT_EQ(zyn::ParticleHitDamage(rec, 0, nullptr, 0.0f), 12.0f);
  EXPECT_EQ(zyn::ParticleHitDamage(rec, 1, nullptr, 0.0f), 10.0f);
  EXPECT_EQ(zyn::ParticleHitDamage(rec, 2, nullptr, 0.0f), 15.0f);
  static const zyn::CurvePoint kLinear[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  zyn::WeaponRangeRecord range{true, 1.0f, 0.5f, kLinear, 2, 0};
  rec.falloffRange = 100.0f;
  // Halfway along the range, 50 / 100 = 0.5, the linear curve gives 0.5, so the factor lies midway
  // between 1 and 0.5: 10 * 0.75 = 7.5.
  EXPECT_FLOAT_EQ(zyn::ParticleHitDamage(rec, 1, &range, 50.0f), 7.5f);
  // 400 / 100 = 4 is held at 1, the end of the curve, so damage never drops below the far factor:
  // 10 * 0.5 = 5.
  EXPECT_FLOAT_EQ(zyn::ParticleHitDamage(rec, 1, &range, 400.0f), 5.0f);
  rec.falloffRange = 0.0f;  // a range of 0 would divide by zero: no scaling
  EXPECT_EQ(zyn::ParticleHitDamage(rec, 1, &range, 50.0f), 10.0f);
  // A record that is present but disabled counts as none, even with a usable range.
  range.enabled = false;
  rec.falloffRange = 100.0f;
  EXPECT_EQ(zyn::ParticleHitDamage(rec, 1, &range, 50.0f), 10.0f);
}

TEST(BuildParticleDamage, SaturatesTheAmountAndFollowsTheCriticalAndMultiShotRules) {
  EffectScene scene;
  zyn::ProjectileDamageRecord rec{};
  rec.damageType = 6;
  rec.damageKind = 1;
  rec.allowsCritical = 1;
  rec.criticalOnFirstShotOnly = 1;
  zyn::ShotWeapon weapon;
  // The owner differs from the shooter, so the source check below proves that the source comes
  // from the shooter argument and not from the weapon.
  weapon.owner = &scene.victim;
  weapon.multiplier = 1.5f;
  weapon.shotCounter = 1;
  zyn::DamageInfo d = zyn::BuildParticleDamage(rec, 9.0f, weapon, nullptr, scene.emitter, scene.shooter, scene.hit);
  // 9 * 1.5 = 13.5 is cut to 13, not rounded to 14.
  EXPECT_EQ(d.amount, 13);
  EXPECT_EQ(d.damageType, 6);
  EXPECT_EQ(d.kind, 1u);
  // The record allows criticals on the first shot only, and the counter is 1, so the flag is set.
  EXPECT_EQ(d.flags & zyn::kParticleDamageCritical, zyn::kParticleDamageCritical);
  EXPECT_EQ(d.source, zyn::HandleOf(&scene.shooter));
  EXPECT_EQ(d.target, zyn::HandleOf(&scene.victim));
  weapon.shotCounter = 2;  // a repeated shot loses the allowance
  scene.definition.count = 2;  // and a multi-shot effect deals kind 3
  d = zyn::BuildParticleDamage(rec, 9.0f, weapon, nullptr, scene.emitter, scene.shooter, scene.hit);
  EXPECT_EQ(d.flags & zyn::kParticleDamageCritical, 0u);
  EXPECT_EQ(d.kind, zyn::kMultiShotDamageKind);
  // A product beyond int32 saturates instead of overflowing the conversion.
  weapon.multiplier = 1e30f;
  // 9 * 1e30 still fits a float but is far beyond int32, where a plain conversion is undefined in
  // C++. The amount is held at the largest value instead, and minus infinity gives the smallest
  // one below.
  EXPECT_EQ(zyn::BuildParticleDamage(rec, 9.0f, weapon, nullptr, scene.emitter, scene.shooter, scene.hit).amount,
            INT32_MAX);
  weapon.multiplier = -INFINITY;
  EXPECT_EQ(zyn::BuildParticleDamage(rec, 9.0f, weapon, nullptr, scene.emitter, scene.shooter, scene.hit).amount,
            INT32_MIN);
}

// With no weapon the strike's id is the projectile's own object id, 70, and the strike hangs on
// the victim. Strike id, offset and interval from the damage record are not used.
TEST(OnParticleHit, WithoutAWeaponTheProjectileLeavesItsStrikeOnTheVictim) {
  EffectScene scene;
  EXPECT_EQ(scene.Hit(), 1);
  ASSERT_EQ(scene.strikes.size(), 1u);
  EXPECT_EQ(scene.strikes[0].id, 70);
  EXPECT_EQ(scene.strikes[0].parent, &scene.victim);
  EXPECT_EQ(scene.strikes[0].offset, 0.0f);
}

TEST(OnParticleHit, EveryNthParticleLeavesAStrikeAndNoDamageStillStrikesAndStops) {
  EffectScene scene;
  scene.parts.hasWeapon = true;
  // Zero damage must not end the handling early: the strike and the stop of the shooter's effect
  // come from the same record and still happen.
  scene.parts.record.baseDamage = 0.0f;
  scene.parts.record.strikeObjectId = 91;
  scene.parts.record.strikeOffset = 2.5f;
  scene.parts.record.strikeEvery = 3;
  scene.parts.record.stopsShooterEffect = 1;
  // With an interval of 3 the ids 0, 3 and 6 leave a strike and 1, 2, 4 and 5 do not. The effect
  // is stopped at all seven hits, whether or not a strike is left.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(scene.Hit(i), 1);
  ASSERT_EQ(scene.strikes.size(), 3u);  // ids 0, 3 and 6
  EXPECT_EQ(scene.strikes[1].offset, 2.5f);
  EXPECT_EQ(scene.parts.stopped.size(), 7u);
  EXPECT_TRUE(scene.victimMessages.empty());
}

// Damage, strike and follow-up are all configured here, so their absence shows that the online
// case returns right after stopping the effect.
TEST(OnParticleHit, OnlineAStoppingRecordOnlyStopsTheShootersEffect) {
  EffectScene scene;
  scene.parts.hasWeapon = true;
  scene.parts.weapon.followUp = true;
  scene.parts.online = true;
  scene.parts.record.baseDamage = 50.0f;
  scene.parts.record.strikeObjectId = 91;
  scene.parts.record.stopsShooterEffect = 1;
  EXPECT_EQ(scene.Hit(), 1);
  EXPECT_EQ(scene.parts.stopped, std::vector<int32_t>{zyn::kShooterHitEffect});
  EXPECT_TRUE(scene.strikes.empty());
  EXPECT_EQ(scene.parts.told, 0);
}

TEST(OnParticleHit, TheImpulsePushesTheVictimAndTheFollowUpTellsTheWeapon) {
  EffectScene scene;
  scene.parts.hasWeapon = true;
  scene.parts.weapon.followUp = true;
  scene.parts.weapon.owner = &scene.shooter;
  scene.parts.record.baseDamage = 10.0f;
  scene.parts.record.impulse = 300;
  scene.victim.flags |= zyn::Instance::kInCinematic;  // takes no damage, still pushed
  EXPECT_EQ(scene.Hit(), 1);
  // The whole list is compared, so this also proves that no damage message was sent beside the
  // push.
  EXPECT_EQ(scene.victimMessages, std::vector<uint32_t>{zyn::kPhysicsPushMessage});
  EXPECT_EQ(scene.parts.told, 1);
  // The hit still names object 70, so the fake now returns an empty record. The push falls away
  // with it, while the follow-up, which depends on the weapon alone, is sent a second time.
  scene.parts.projectile = 0;  // no damage record: only the follow-up
  EXPECT_EQ(scene.Hit(), 1);
  EXPECT_EQ(scene.victimMessages.size(), 1u);
  EXPECT_EQ(scene.parts.told, 2);
}

TEST(OnParticleHit, ARagdollPartIsOnlyPushed) {
  EffectScene scene;
  scene.parts.hasWeapon = true;
  scene.parts.record.baseDamage = 10.0f;
  scene.parts.record.impulse = 4;
  // Built by hand outside any physics world. It starts asleep, so the test can see that the push
  // wakes it.
  zyn::PhysicsBody body{};
  body.Reset(nullptr);
  body.inverseMass = 0.5f;
  body.flags |= zyn::PhysicsBody::kAsleep;
  zyn::ShapeUserObject bone;
  // The third field marks the shape as a ragdoll part; the ray filter test leaves it null. The hit
  // gets here from its collision entry, whose owner is the shape, whose owner is this record,
  // which names the victim.
  zyn::ShapeUserRecord user{&scene.victim, nullptr, &bone, nullptr};
  zyn::PhysicsShape shape{};
  shape.Reset();
  shape.body = &body;
  shape.SetOwner(&user);
  zyn::CollisionGeomEntry entry{};
  entry.owner = &shape;
  scene.hit.entry = &entry;
  // The push acts at the body's own position, so it has no lever arm and is seen in the linear
  // velocity.
  scene.hit.position = body.position;
  EXPECT_EQ(scene.Hit(), 1);
  EXPECT_FALSE(body.IsAsleep());
  // Impulse 4 times inverse mass 0.5 gives 2. The hit direction has length 2, so without
  // normalising it the result would be 4.
  EXPECT_FLOAT_EQ(body.linearVelocity.x, 2.0f);
  // The body was pushed directly, so the victim gets neither a push message nor a damage message.
  EXPECT_TRUE(scene.victimMessages.empty());
}

TEST(RefineParticleHit, TakesTheBetterZoneOfAnotherPrimitiveOnTheRay) {
  EffectScene scene;
  scene.hit.rayStart = {0.0f, 0.0f, 0.0f, 0.0f};
  scene.hit.rayEnd = {0.0f, 0.0f, 10.0f, 0.0f};
  // Both primitives lie on the ray. Group 7, at distance 1, rates zone 1 with priority 10; group
  // 5, at distance 3, rates zone 2 with priority 1. The lower number wins, so the farther one must
  // be chosen.
  scene.parts.primitives = {{nullptr, {7, 0, 0}, 1.0f}, {nullptr, {5, 9, 2}, 3.0f}};
  auto* health = reinterpret_cast<zyn::HealthComponent*>(&scene);  // the fake never reads it
  // Just an address to compare: the fake ignores the primitives it is handed, so this must never
  // be dereferenced.
  const zyn::CollisionPrimRef* first = reinterpret_cast<const zyn::CollisionPrimRef*>(&scene.parts);
  zyn::DamageInfo damage;
  damage.partIndices[0] = 3;
  damage.primitive = first;
  zyn::RefineParticleHit(damage, health, first, scene.victim, scene.shooter, scene.hit);
  EXPECT_EQ(damage.primitive, first);  // the shooter may hit what it hit
  // Now the shooter may not hit the first primitive, and the others on the ray are considered. The
  // part and collision group are taken from the chosen one, and the hit point is put at its
  // distance along the ray: 3 from the start, so z = 3.
  scene.parts.mayHit = false;
  zyn::RefineParticleHit(damage, health, first, scene.victim, scene.shooter, scene.hit);
  EXPECT_EQ(damage.partIndices[0], 5);
  EXPECT_EQ(damage.collisionGroup, 9);
  EXPECT_EQ(damage.hitPosition.z, 3.0f);
  // Without a health component there is nothing to compare.
  zyn::DamageInfo plain;
  plain.partIndices[0] = 3;
  // The shooter still may not hit the primitive, so the missing health component is what leaves
  // the part at 3.
  zyn::RefineParticleHit(plain, nullptr, first, scene.victim, scene.shooter, scene.hit);
  EXPECT_EQ(plain.partIndices[0], 3);
}

// False drops the hit, so the ray goes on. That takes four conditions together: a hit of kind 2, a
// query for characters, a friendly victim and a filter that is not switched off. The test starts
// with all four and then breaks them one at a time.
TEST(FilterParticleRayHit, LetsRaysForCharactersPassFriendlyCharactersOnly) {
  EffectScene scene;
  zyn::ShapeUserRecord user{&scene.victim, nullptr, nullptr, nullptr};
  zyn::PhysicsShape shape{};
  shape.Reset();
  shape.SetOwner(&user);
  zyn::CollisionGeomEntry entry{};
  entry.owner = &shape;
  zyn::RayHit hit{};
  hit.kind = 2;
  hit.entry = &entry;
  zyn::ParticleRayQuery q;
  q.shooter = &scene.shooter;
  q.characters = true;
  scene.parts.friendly = true;
  EXPECT_FALSE(zyn::FilterParticleRayHit(q, hit));
  scene.parts.friendly = false;
  EXPECT_TRUE(zyn::FilterParticleRayHit(q, hit));
  // Friendly again, so that in the cases from here on the single changed condition alone explains
  // the answer.
  scene.parts.friendly = true;
  q.noFilter = true;
  EXPECT_TRUE(zyn::FilterParticleRayHit(q, hit));
  // The filter is back on before the kind changes, and the kind is restored before `characters` is
  // cleared, so the cases do not cover for one another.
  q.noFilter = false;
  hit.kind = 1;
  EXPECT_TRUE(zyn::FilterParticleRayHit(q, hit));
  hit.kind = 2;
  q.characters = false;
  EXPECT_TRUE(zyn::FilterParticleRayHit(q, hit));
}

}  // namespace
