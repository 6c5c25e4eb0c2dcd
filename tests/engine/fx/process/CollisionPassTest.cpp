/*
 * Runs CollideParticles on emitters whose particles step through a flat ground at z = 0, and
 * checks the number of hits it returns, where the particles end up, and which effects, sounds and
 * hook calls a hit sets off. The fixture fills in a shared definition record with a world and a
 * view that make hits possible. Each test picks a response with Type, changes the flags it is
 * about, makes particles with Falling and runs the pass. Since the tests write into the shared
 * record, several put fields back at the end.
 */
#include "engine/fx/process/CollisionPass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/fx/FXView.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/HitEffects.h"
#include "engine/fx/process/ImpactSounds.h"
#include "engine/fx/process/ParticleCollision.h"
#include "tests/engine/fx/process/EmitterFixture.h"
#include "tests/engine/fx/process/RecordingHitEffects.h"
#include "tests/engine/fx/process/RecordingHitHook.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::test {
namespace {

// The bit in flagsF that lets rays meet static geometry. Tests that add other flagsF bits have to
// keep it, or their particles would fall through the ground without a hit.
constexpr uint8_t kStaticRays = 1u << 3;

/// Ground at z = 0 under an emitter 500 along the camera's line; its particles step from
/// z = 10 to z = -10 through it.
class CollisionPassTest : public EmitterFixture {
 protected:
  CollisionPassTest() : world_({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
    ground_ = std::make_unique<::test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    // The pass is not handed a world; it looks in the one registered here, which is why tests can
    // take the ground away by registering null.
    UseGameCollisionWorld(&world_);
    // The pass does no work without a view, as the test that calls ClearEffectsViews shows.
    LookDownY(1);
    definition->options[emitter::kOptionCollisions] = 1;
    EmitterDataRecord& r = *definition->record;
    r.flagsF = kStaticRays;
    r.flagsG = 0x3;  // the rays ignore nothing
    // The element is (252 - 60) / 4 = 48, and the one below is (116 - 60) / 4 = 14. The emitter
    // sits 500 from the camera, so 2000 keeps it in range; a later test lowers this element to 100
    // to put it out of range.
    r.floats[(252 - 60) / 4] = 2000.0f;  // collision distance
    // A bounce turns the speed around and keeps half of it, so a fall at -20 comes back as +10.
    r.floats[(116 - 60) / 4] = 0.5f;     // restitution
    r.mostResponses = 8;
  }
  // The destructor body runs before the members are destroyed, so the global world pointer is
  // cleared while world_ still exists.
  ~CollisionPassTest() override { UseGameCollisionWorld(nullptr); }

  /// An emitter with `count` particles stepping through the ground, newest first.
  EmitterInstance& Falling(int count) {
    // The owner is left unset. Tests that need hit effects assign one afterwards, because an
    // ownerless emitter starts none.
    EmitterInstance& e = Emitter();
    e.position = {0.0f, 500.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
      Particle* p = e.particles.Take();
      // The particle index is used as x, so the paths are side by side and do not coincide. The
      // last one taken is the newest: with a count of 4, Newest() is at x = 3.
      p->previousPosition = {static_cast<float>(i), 500.0f, 10.0f, 0.0f};
      p->position = {static_cast<float>(i), 500.0f, -10.0f, 0.0f};
      // Matches the move from z = 10 to z = -10 over a step of 1.
      p->velocity = {0.0f, 0.0f, -20.0f, 0.0f};
    }
    return e;
  }
  void Type(uint8_t type) { definition->record->collisionBits = type; }
  static std::vector<bool> Died(const EmitterInstance& e) {
    std::vector<bool> died;
    // Walks from the newest particle towards the older ones, so element 0 of the result belongs to
    // the newest.
    for (const Particle* p = e.particles.Newest(); p != nullptr; p = e.particles.Linked(*p, false))
      died.push_back((p->flags & Particle::kFlagDied) != 0);
    return died;
  }

  CollisionWorld world_;
  std::unique_ptr<::test::StaticItemFixture> ground_;
};

TEST_F(CollisionPassTest, ParticlesBounceOffTheGroundAtTheRestitution) {
  Type(kResponseBounce);
  EmitterInstance& e = Falling(2);
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 2);
  const Particle* p = e.particles.Newest();
  // The particle was at z = -10 when the pass began; a hit moves it back to the point where its
  // path met the ground.
  EXPECT_NEAR(p->position.z, 0.0f, 1e-3f);
  EXPECT_NEAR(p->velocity.z, 10.0f, 1e-3f);
  // A hit also leaves the height of the plane in the emitter, which plane mode relies on later.
  EXPECT_NE(e.stateFlags & EmitterInstance::kStatePlaneKnown, 0u);
}

TEST_F(CollisionPassTest, EmitterSpaceParticlesCollideInTheWorldAndComeBackIntoTheirSpace) {
  Type(kResponseBounce);
  definition->options[emitter::kOptionLocalFrame] = 1;
  EmitterInstance& e = Emitter();
  // Upside down and raised: emitter-space z grows downwards from z = 100.
  e.transform.SetRows({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f},
                      {0.0f, 1000.0f, 100.0f, 1.0f});
  Particle* p = e.particles.Take();
  // World z is 100 minus emitter z, and world y is 1000 minus emitter y. So 90 and 110 become
  // world 10 and -10 at y = 500. The velocity of 20 is -20 in the world, bounces to 10 and is
  // turned back to -10.
  p->previousPosition = {0.0f, 500.0f, 90.0f, 0.0f};
  p->position = {0.0f, 500.0f, 110.0f, 0.0f};
  p->velocity = {0.0f, 0.0f, 20.0f, 0.0f};
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 1) << "world z 10 to -10 crosses the ground";
  EXPECT_NEAR(p->position.z, 100.0f, 1e-3f) << "the ground, in emitter space";
  EXPECT_NEAR(p->position.y, 500.0f, 1e-3f);
  EXPECT_NEAR(p->velocity.z, -10.0f, 1e-3f) << "bounced up in the world, down in emitter space";
  EXPECT_NEAR(e.planeHeight, 0.0f, 1e-3f) << "the plane is remembered in the world";
}

/// Effect 9001 for a hit on any material; in static data, so its address fits a data word.
const ParticleSurfaceEntry kAnyHitEffect[] = {{0, 9001}};

TEST_F(CollisionPassTest, ACountedHitStartsItsSurfaceEntrysEffectOnTheOwnerAsTheFlagsAsk) {
  ::test::InstanceWorld instances;
  Instance& owner = instances.Add(41);
  definition->record->surfaces = kAnyHitEffect;
  definition->record->surfaceCount = 1;
  RecordingHitEffects effects;
  ScopedService<HitEffects> use(HitEffectsSlot(), effects);
  Type(kResponseBounce);
  // The particles are on their first response, so 0x2 and 0x4 both start one effect for each of
  // the two hits. With neither bit the hits are still counted, but nothing starts.
  const struct {
    uint8_t flags;
    int expected;
  } cases[] = {{0x0, 0}, {0x2, 2}, {0x4, 2}};
  for (const auto& c : cases) {
    effects.ids.clear();
    definition->record->flagsF = static_cast<uint8_t>(kStaticRays | c.flags);
    EmitterInstance& e = Falling(2);
    // Without a live owner the effects would not start and the cases would all record nothing.
    e.owner = owner.handle;
    EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 2);
    EXPECT_EQ(static_cast<int>(effects.ids.size()), c.expected) << "flags " << int{c.flags};
    for (int32_t id : effects.ids) EXPECT_EQ(id, 9001);
    ReleaseAllEmitters();
  }
  EXPECT_TRUE(effects.orientedAll);
  // Only ids is cleared between the cases, so front() is the height of the first effect started in
  // the whole loop.
  EXPECT_NEAR(effects.heights.front(), 0.0f, 1e-3f) << "at the hit";
  // A second bounce of the same particles is no first response: only "every hit" starts it.
  definition->record->flagsF = static_cast<uint8_t>(kStaticRays | 0x2);
  effects.ids.clear();
  EmitterInstance& e = Falling(1);
  e.owner = owner.handle;
  // A nonzero modeWord makes this a later response. Flag 0x2 asks for the first one, so the hit
  // starts no effect.
  e.particles.Newest()->modeWord = 1;  // answered once already
  CollideParticles(e, *definition, 1.0f);
  EXPECT_TRUE(effects.ids.empty());
  definition->record->surfaces = nullptr;
  definition->record->surfaceCount = 0;
}

/// Keeps the impact sounds asked for.
class RecordingImpactSounds final : public ImpactSounds {
 public:
  // The three lists grow together, so the same index in each describes one call.
  void Play(uint32_t sound, const Vector3& position, int32_t, uint32_t ownerObject) override {
    sounds.push_back(sound);
    heights.push_back(position.z);
    owners.push_back(ownerObject);
  }
  std::vector<uint32_t> sounds;
  std::vector<float> heights;
  std::vector<uint32_t> owners;
};

TEST_F(CollisionPassTest, AHitThatStartsItsEffectAlsoPlaysTheRecordsImpactSound) {
  RecordingImpactSounds sounds;
  ScopedService<ImpactSounds> use(ImpactSoundsSlot(), sounds);
  Type(kResponseBounce);
  definition->record->flagsF = static_cast<uint8_t>(kStaticRays | 0x4);
  definition->record->surfaces = kAnyHitEffect;
  definition->record->surfaceCount = 1;
  // The flag and the surface table would start an effect here, so the missing sound id alone
  // accounts for the silence.
  CollideParticles(Falling(1), *definition, 1.0f);
  EXPECT_TRUE(sounds.sounds.empty()) << "the record names no sound";
  definition->record->impactSound = 5150;
  CollideParticles(Falling(1), *definition, 1.0f);
  ASSERT_EQ(sounds.sounds.size(), 1u);
  EXPECT_EQ(sounds.sounds[0], 5150u);
  EXPECT_NEAR(sounds.heights[0], 0.0f, 1e-3f) << "at the hit";
  // An owner is needed for the effect but not for the sound, which is played with an owner object
  // of 0.
  EXPECT_EQ(sounds.owners[0], 0u) << "an ownerless emitter";
  // Dropping 0x4 leaves a hit that asks for no effect. The sound depends on that request, so the
  // total stays at 1 although the record still names a sound.
  definition->record->flagsF = kStaticRays;
  CollideParticles(Falling(1), *definition, 1.0f);
  EXPECT_EQ(sounds.sounds.size(), 1u) << "a hit that starts no effect plays no sound";
  definition->record->impactSound = 0;
  definition->record->surfaces = nullptr;
  definition->record->surfaceCount = 0;
}

TEST_F(CollisionPassTest, AHitWithoutAnOwnerOrWithoutAnEffectInItsEntryStartsNothing) {
  RecordingHitEffects effects;
  ScopedService<HitEffects> use(HitEffectsSlot(), effects);
  Type(kResponseBounce);
  definition->record->flagsF = static_cast<uint8_t>(kStaticRays | 0x4);
  EmitterInstance& e = Falling(1);
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 1) << "no table: the hit counts, with no effect named";
  EXPECT_TRUE(effects.ids.empty());
  definition->record->surfaces = kAnyHitEffect;
  definition->record->surfaceCount = 1;
  // The table now names an effect and the flag asks for it, which leaves the missing owner as the
  // reason that nothing starts.
  EmitterInstance& ownerless = Falling(1);
  CollideParticles(ownerless, *definition, 1.0f);
  EXPECT_TRUE(effects.ids.empty()) << "the owner is gone";
  definition->record->surfaces = nullptr;
  definition->record->surfaceCount = 0;
}

TEST_F(CollisionPassTest, TheGamesHitHookDecidesWhetherAHitCountsWhenTheDataAsksForIt) {
  ScopedHitHook hook(&HookProbe::Answer);
  Type(kResponseBounce);
  definition->record->hookValue = 612;
  EmitterInstance& unasked = Falling(1);
  // The answer 0 would reject the hit, so a count of 1 can come about only if the hook was not
  // asked.
  HookProbe::answer = 0;
  EXPECT_EQ(CollideParticles(unasked, *definition, 1.0f), 1) << "without the data flag the hook is not asked";
  EXPECT_EQ(HookProbe::calls, 0);
  ReleaseAllEmitters();

  // This bit makes the pass ask the hook. From here the answer decides: 0 lets the particle fly on
  // to z = -10 uncounted, 1 lets the bounce happen.
  definition->record->flagsI |= 0x1;
  EmitterInstance& passes = Falling(1);
  EXPECT_EQ(CollideParticles(passes, *definition, 1.0f), 0) << "the hook lets it pass";
  EXPECT_NEAR(passes.particles.Newest()->position.z, -10.0f, 1e-3f) << "not answered";
  EXPECT_EQ(HookProbe::calls, 1);
  EXPECT_EQ(HookProbe::projectile, 612) << "the record's event hook value";
  EXPECT_NEAR(HookProbe::height, 0.0f, 1e-3f);
  EXPECT_TRUE(HookProbe::gameEmitter);
  EXPECT_TRUE(HookProbe::withParticle);
  ReleaseAllEmitters();

  HookProbe::answer = 1;
  EmitterInstance& counts = Falling(1);
  EXPECT_EQ(CollideParticles(counts, *definition, 1.0f), 1);
  EXPECT_NEAR(counts.particles.Newest()->position.z, 0.0f, 1e-3f) << "bounced at the hit";
  definition->record->flagsI &= static_cast<uint8_t>(~0x1);
  definition->record->hookValue = 0;
}

TEST_F(CollisionPassTest, AStopInAPathEmitterKillsTheOlderTrailInThePass) {
  Type(kResponseStop);
  definition->options[2] = 1;  // a path emitter
  EmitterInstance& e = Falling(4);
  // Only the newest crosses the ground; the older ones stay above it.
  int n = 0;
  // The newest keeps its path through the ground. The other three now go from z = 10 to z = 5 and
  // cannot reach it, so their deaths must come from the newest one's stop.
  for (Particle* p = e.particles.Newest(); p != nullptr; p = e.particles.Linked(*p, false), ++n)
    if (n > 0) p->position.z = 5.0f;
  // The result counts hits and not deaths: one particle hit the ground, yet all four are marked as
  // died.
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 1);
  EXPECT_EQ(Died(e), (std::vector<bool>{true, true, true, true}));
  definition->options[2] = 0;
}

TEST_F(CollisionPassTest, NoWorkFarFromTheCameraOrWithoutASecondPassView) {
  Type(kResponseStop);
  definition->record->floats[(252 - 60) / 4] = 100.0f;  // the emitter is 500 away
  EmitterInstance& e = Falling(2);
  // The counter keeps a running total, so it is compared with its earlier value and not with 0.
  const uint64_t testsBefore = GetCollisionPassCounters().tests;
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 0);
  // Back in range, so the second 0 is due to the missing view alone.
  definition->record->floats[(252 - 60) / 4] = 2000.0f;
  ClearEffectsViews();
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 0);
  // An unchanged total shows that both calls returned before testing anything, which a hit count
  // of 0 would not prove by itself.
  EXPECT_EQ(GetCollisionPassCounters().tests, testsBefore);
}

TEST_F(CollisionPassTest, PlaneModeUsesTheLastHitsHeightWithoutARay) {
  Type(kResponseStop);
  definition->record->flagsD |= 0x1;
  EmitterInstance& e = Falling(1);
  // The first pass still needs the ground: it finds the hit by a ray and leaves the height 0 in
  // the emitter for the next one.
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 1);
  EXPECT_NEAR(e.planeHeight, 0.0f, 1e-3f);
  UseGameCollisionWorld(nullptr);  // no ground any more: only the plane
  Particle* p = e.particles.Newest();
  // The stop marked the particle as died, so it is revived before it is sent across the remembered
  // plane again, from z = 3 to z = -3.
  p->flags &= ~Particle::kFlagDied;
  p->previousPosition = {0.0f, 500.0f, 3.0f, 0.0f};
  p->position = {0.0f, 500.0f, -3.0f, 0.0f};
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 1);
  EXPECT_NEAR(p->position.z, 0.0f, 1e-3f);
  p->position = {0.0f, 500.0f, 1.0f, 0.0f};
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 0) << "above the plane";
}

TEST_F(CollisionPassTest, RaysWithoutStaticOrDynamicGeometryMeetNothing) {
  Type(kResponseStop);
  // Removes the static ray bit. The same fall through the same ground, which counts as a hit in
  // the other tests, now gives 0.
  definition->record->flagsF = 0;
  EmitterInstance& e = Falling(1);
  EXPECT_EQ(CollideParticles(e, *definition, 1.0f), 0);
}

}  // namespace
}  // namespace zyn::test
