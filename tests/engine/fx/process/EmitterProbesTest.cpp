/*
 * Checks the rays that an owned emitter casts from its owner to find surfaces, and what a hit sets
 * off: a particle, an effect, a call to the game's hook or the end of the emitter. The fixture
 * lays a flat ground in a collision world, installs that world for the game and hands a shared
 * probe array to the definition's record. Tests change single probes, move the owner and probe
 * again. The ray counter separates a probe that did not cast from one that cast and found nothing,
 * and recording services catch the effects and hook calls.
 */
#include "engine/fx/process/EmitterProbes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/HitEffects.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/world/emitters/SurfaceHit.h"
#include "tests/engine/fx/process/EmitterFixture.h"
#include "tests/engine/fx/process/RecordingHitEffects.h"
#include "tests/engine/fx/process/RecordingHitHook.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace zyn::test {
namespace {

/// Effect 9001 for any material, with a particle asked for (value B); a loose entry for
/// material 77 first. In static data, so their addresses fit a data word.
const SurfaceEntry kEntries[] = {{77, 1, {}, 0, 5}, {0, 2, {}, 1, 9001}};
/// The emitter's probes, shaped by each test.
ProbeDescriptor g_probes[EmitterDataRecord::kMostProbes + 4] = {};

/// Ground at z = 0; the owner stands 50 above it and its probes reach 100 down.
class EmitterProbesTest : public EmitterFixture {
 protected:
  EmitterProbesTest() : world_({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
    ground_ = std::make_unique<::test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    UseGameCollisionWorld(&world_);
    // The array outlives each test and tests alter its entries, so every probe is reset to the
    // plain 100-unit one.
    for (ProbeDescriptor& p : g_probes) p = Probe(100.0f);
    definition->record->probes = g_probes;
    owner_ = &instances_.Add(41);
    owner_->position = {0.0f, 500.0f, 50.0f, 0.0f};
  }
  ~EmitterProbesTest() override {
    definition->record->probes = nullptr;
    // The installed world is a member of this fixture, so the game must let go of it before it is
    // destroyed.
    UseGameCollisionWorld(nullptr);
  }
  static ProbeDescriptor Probe(float length) {
    ProbeDescriptor p;
    p.length = length;
    // Enabling alone is not enough: a probe with no ray option has no geometry to test and finds
    // nothing.
    p.flagsA = ProbeDescriptor::kEnabled | ProbeDescriptor::kRayOptionA;
    p.surfaces = kEntries;
    p.surfaceCount = 2;
    return p;
  }
  EmitterInstance& Owned() {
    EmitterInstance& e = Emitter();
    // Probes start from the owner, so moving the owner moves the rays, while the emitter's own
    // fixed position stays at z 0.
    e.owner = owner_->handle;
    return e;
  }
  int32_t ProbeOnce(EmitterInstance& e, SurfaceHit& hit, int row = 0) {
    return ProbeSurface(e, row, g_probes[row], hit, {});
  }

  CollisionWorld world_;
  std::unique_ptr<::test::StaticItemFixture> ground_;
  ::test::InstanceWorld instances_;
  Instance* owner_ = nullptr;
};

TEST_F(EmitterProbesTest, AProbeHitsTheGroundUnderItsBoneAndTakesTheSurfaceEntryForAnyMaterial) {
  EmitterInstance& e = Owned();
  SurfaceHit hit;
  g_probes[2].flagsA |= ProbeDescriptor::kCopiedFlag;
  // The ray runs from z 50 down to -50 and meets the ground at 0, so the measured offset is 0 - 50
  // = -50. The caller's 3 is added to the position afterwards. The first surface entry wants
  // material 77 and is passed over; the second, with material 0, matches and gives 9001 and 1.
  ASSERT_EQ(ProbeSurface(e, 2, g_probes[2], hit, {0.0f, 0.0f, 3.0f, 0.0f}), 1);
  EXPECT_NEAR(hit.position.z, 3.0f, 1e-3f) << "the caller's offset lands on the hit";
  EXPECT_NEAR(hit.offset.z, -50.0f, 1e-3f) << "the offset is measured before it";
  EXPECT_EQ(hit.found, 1);
  EXPECT_EQ(hit.valueA, 9001);
  EXPECT_EQ(hit.valueB, 1);
  EXPECT_EQ(hit.effectIndex, 2);
  EXPECT_EQ(hit.probeIndex, 2);
  EXPECT_EQ(hit.probeFlag, 1);
  EXPECT_EQ(hit.emitter, &e);
}

TEST_F(EmitterProbesTest, AProbeCastsAgainOnlyOnceItsBoneMovedMoreThanTwoUnits) {
  EmitterInstance& e = Owned();
  SurfaceHit hit;
  ASSERT_EQ(ProbeOnce(e, hit), 1) << "a fresh probe casts";
  const uint64_t rays = GetEmitterProbeCounters().rays;
  // Distance counts from the last cast, not from the previous step. From x 0, 1.5 and 2.0 are not
  // more than 2 away, but 2.5 is and becomes the new base. Then 3.0 is 0.5 away and 5.0 is 2.5
  // away, which makes two rays in all.
  const struct {
    float x;
    int32_t expected;
  } steps[] = {{0.0f, 0}, {1.5f, 0}, {2.0f, 0}, {2.5f, 1}, {3.0f, 0}, {5.0f, 1}};
  for (const auto& s : steps) {
    owner_->position.x = s.x;
    EXPECT_EQ(ProbeOnce(e, hit), s.expected) << "at x " << s.x;
  }
  EXPECT_EQ(GetEmitterProbeCounters().rays - rays, 2u) << "a resting probe casts no ray";
}

TEST_F(EmitterProbesTest, ADisabledProbeOrAnOwnerlessEmitterFindsNothing) {
  SurfaceHit hit;
  // Preset so that the later check can tell a hit that was cleared from one that was never
  // touched.
  hit.found = 1;
  EmitterInstance& ownerless = Emitter();
  EXPECT_EQ(ProbeOnce(ownerless, hit), 0);
  EmitterInstance& e = Owned();
  g_probes[0].flagsA = 0;
  EXPECT_EQ(ProbeOnce(e, hit), 0);
  EXPECT_EQ(hit.found, 0) << "zeroed";
  g_probes[1].flagsA = ProbeDescriptor::kEnabled;  // no geometry chosen
  EXPECT_EQ(ProbeOnce(e, hit, 1), 0);
}

TEST_F(EmitterProbesTest, TheSecondPassFindsTheGroundABoneJumpedThrough) {
  // Short probes: above the ground they reach nothing; below it the first pass neither.
  for (int twoPasses = 0; twoPasses < 2; ++twoPasses) {
    EmitterInstance& e = Owned();
    ProbeDescriptor& p = g_probes[0];
    p = Probe(10.0f);
    if (twoPasses != 0) p.flagsB |= ProbeDescriptor::kTwoPasses;
    owner_->position.z = 50.0f;
    SurfaceHit hit;
    EXPECT_EQ(ProbeOnce(e, hit), 0);
    // From z 50 the 10-unit ray ends at 40, and from -5 it ends at -15, so neither meets the
    // ground at 0. The second pass runs from the old end at 40 back to the bone at -5 and crosses
    // it. The expected result is therefore the loop variable itself, 0 or 1.
    owner_->position.z = -5.0f;
    EXPECT_EQ(ProbeOnce(e, hit), twoPasses) << "back from the last end (z 40) to the bone";
    if (twoPasses != 0) {
      EXPECT_NEAR(hit.position.z, 0.0f, 1e-3f);
    }
    // The next round needs an emitter that remembers no earlier ray end.
    ReleaseAllEmitters();
  }
}

TEST_F(EmitterProbesTest, RunProbesRunsAtMostEightMakesParticlesStartsEffectsAndEndsTheEmitterAsAsked) {
  RecordingHitEffects effects;
  ScopedService<HitEffects> use(HitEffectsSlot(), effects);
  // Twelve probes are asked for, so the count of eight below comes from the limit and not from the
  // option.
  definition->options[emitter::kOptionProbes] = 12;
  EmitterInstance& e = Owned();
  const uint64_t rays = GetEmitterProbeCounters().rays;
  RunProbes(e, *definition);
  EXPECT_EQ(GetEmitterProbeCounters().rays - rays, 8u);
  EXPECT_EQ(effects.ids.size(), 8u);
  // No emitter update runs in this test, so all live particles come from the hits and none from
  // the emission rate.
  EXPECT_EQ(e.particles.LiveCount(), 8) << "value B asks for a particle at each hit";
  EXPECT_NEAR(e.particles.Newest()->position.z, 0.0f, 1e-3f);
  EXPECT_EQ(e.flags & EmitterInstance::kFlagLifeEnded, 0u);

  // Moved on, one probe that ends the emitter: it lingers with its particles.
  g_probes[5].flagsA |= ProbeDescriptor::kEndsEmitter;
  // Ten units is well past the two-unit threshold, so the probes cast again and the one that ends
  // the emitter gets its hit.
  owner_->position.x = 10.0f;
  RunProbes(e, *definition);
  EXPECT_NE(e.flags & EmitterInstance::kFlagLifeEnded, 0u);
  const uint64_t after = GetEmitterProbeCounters().rays;
  // The owner moves once more, so the unchanged ray count is due to the ending emitter and not to
  // resting probes.
  owner_->position.x = 20.0f;
  RunProbes(e, *definition);
  EXPECT_EQ(GetEmitterProbeCounters().rays, after) << "an ending emitter probes no more";
}

TEST_F(EmitterProbesTest, AHitThatHasNotMovedItsReprobeDistanceStartsNothing) {
  RecordingHitEffects effects;
  ScopedService<HitEffects> use(HitEffectsSlot(), effects);
  definition->options[emitter::kOptionProbes] = 1;
  // The hit at x 0 starts an effect, the one at x 5 is only 5 from it and starts none, and the one
  // at x 15 is 15 from it and starts the second. Three casts thus give two effects.
  g_probes[0].reprobeDistance = 10.0f;
  EmitterInstance& e = Owned();
  RunProbes(e, *definition);
  owner_->position.x = 5.0f;  // the ray runs again, the hit is too near the last one
  RunProbes(e, *definition);
  owner_->position.x = 15.0f;
  RunProbes(e, *definition);
  EXPECT_EQ(effects.ids.size(), 2u);
}

TEST_F(EmitterProbesTest, AProbeHitGoesToTheGamesHookOnlyWhenTheProbeAsks) {
  ScopedHitHook hook(&HookProbe::Answer);
  definition->options[emitter::kOptionProbes] = 2;
  definition->record->hookValue = 77;
  // Two probes run and both hit, but only this one asks for the hook, so exactly one call is
  // expected. The record's hook value arrives as the projectile.
  g_probes[1].flagsA |= ProbeDescriptor::kCallsEventHook;
  EmitterInstance& e = Owned();
  RunProbes(e, *definition);
  EXPECT_EQ(HookProbe::calls, 1);
  EXPECT_EQ(HookProbe::projectile, 77);
  EXPECT_FALSE(HookProbe::withParticle) << "a probe hit has no particle";
  // The fixture's destructor takes the probes off the record but leaves this value, so the test
  // resets it.
  definition->record->hookValue = 0;
}

}  // namespace
}  // namespace zyn::test
