/*
 * Checks cloth components through whole frames, from creation and configuration switches to
 * distance budgets, forced steps, removal and burning. A typical test creates one component, calls
 * Frame with a view distance and reads particles, flags, schedule entries or what the fake parts
 * caught. Sheet particles count row by row, three to a row, so 7 is the middle of the bottom row
 * and hangs from 4, which hangs from 1. Tests that need a job in flight call the update steps
 * themselves, since Frame returns with its jobs finished.
 */
#include "game/physics/cloth/ClothComponent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/physics/cloth/ClothSummary.h"
#include "engine/instance/components/FlammableHost.h"
#include "tests/game/physics/cloth/ClothComponentFixture.h"

namespace {

using clothtest::ClothComponentTest;
using clothtest::kOrigin;
using clothtest::kSkeletonBones;
using clothtest::kSpacing;
using clothtest::TwoConfigurations;

TEST(ClothComponentFlagTest, SetFlagSetsAndClearsBitsModulo32) {
  zyn::ClothComponent cloth;
  struct Step {
    bool on;
    uint32_t bit;
    int32_t want;
  };
  // Each step builds on the value left by the one before. Bit 33 wraps to 1, so 1 becomes 3;
  // clearing bit 0 leaves 2; bit 31 is the sign bit, and 63 wraps to 31 and clears it again.
  const Step steps[] = {{true, 0, 1}, {true, 33, 3}, {false, 0, 2}, {true, 31, INT32_MIN | 2}, {false, 63, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(cloth.SetFlag(s.on, s.bit), &cloth);
    EXPECT_EQ(cloth.control, s.want) << s.on << " " << s.bit;
  }
}

TEST_F(ClothComponentTest, InitSetsLevelsParentsAndNeighboursAndPosesTheDefault) {
  zyn::ClothComponent& cloth = Create();
  ASSERT_EQ(cloth.PieceCount(), 2u);
  const zyn::ClothPieceState& sheet = cloth.Piece(0);
  EXPECT_EQ(cloth.configuration, 0);
  EXPECT_TRUE(sheet.piece.flags & zyn::kClothPieceActive);
  EXPECT_FALSE(cloth.Piece(1).piece.flags & zyn::kClothPieceActive);
  // The top row has no parent. Each lower particle hangs from the one three before it, straight
  // above, so the order by level equals the order by index.
  const int16_t parents[9] = {-1, -1, -1, 0, 1, 2, 3, 4, 5};
  const uint16_t order[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(sheet.piece.parents[i], parents[i]) << i;
    EXPECT_EQ(sheet.piece.levelOrder[i], order[i]) << i;
  }
  // Mass falls by a sixth with each level: level 1 keeps 5/6 and gets inverse mass 1.2, level 2
  // keeps 4/6 and gets 1.5.
  EXPECT_FLOAT_EQ(sheet.piece.particles[4].inverseMass, 1.0f / (1.0f - 1.0f / 6.0f));
  EXPECT_FLOAT_EQ(sheet.piece.particles[7].inverseMass, 1.0f / (1.0f - 2.0f / 6.0f));
  // Slot 0 names the parent above and slot 1 a particle in the same row; a pinned top particle has
  // -1 in slot 0.
  EXPECT_EQ(sheet.neighbours[4][0], 1);
  EXPECT_EQ(sheet.neighbours[4][1], 5) << "the last edge within its level";
  EXPECT_EQ(sheet.neighbours[0][0], -1);
  // Posed from the skin: free particles at their bind positions through the root bone.
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 7).position.x, kOrigin.x + kSpacing);
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 7).position.z, -2.0f * kSpacing);
  EXPECT_EQ(zyn::ClothSchedule().size(), 1u);
  EXPECT_EQ(zyn::ClothSchedule()[0].budget, 1.0f);
}

TEST_F(ClothComponentTest, CreationIsRefusedWithoutAModelOrWithBadDataOrAFullArray) {
  parts.model = nullptr;
  placedData = std::make_unique<test::LowPlacedLayout>(packer::WriteClothData(TwoConfigurations()));
  EXPECT_EQ(zyn::CreateClothComponent(owner, placedData->As<zyn::ClothData>(0)), nullptr);
  EXPECT_EQ(zyn::ClothComponentArray().Count(), 0u);
  parts.model = &model.Model();
  packer::ClothDataSource bad = TwoConfigurations();
  // The model has pieces 0 and 1, so 2 is the first index outside it. It sits in the set of
  // configuration 1, not of the default one: the data is refused as a whole, and neither an array
  // slot nor a schedule entry is left behind.
  bad.paramSets[1].pieces = {2};
  placedData = std::make_unique<test::LowPlacedLayout>(packer::WriteClothData(bad));
  EXPECT_EQ(zyn::CreateClothComponent(owner, placedData->As<zyn::ClothData>(0)), nullptr);
  EXPECT_EQ(zyn::ClothComponentArray().Count(), 0u);
  EXPECT_TRUE(zyn::ClothSchedule().empty());
}

TEST_F(ClothComponentTest, DataWithoutAConfigurationIsNeverSimulatedOrWrittenBack) {
  packer::ClothDataSource none = TwoConfigurations();
  none.defaultConfiguration = -1;
  zyn::ClothComponent& cloth = Create(none);
  const zyn::Matrix before = parts.current[23];
  // At distance 0 the cloth counts as near, so it is the missing configuration, not the distance,
  // that keeps it still.
  for (int i = 0; i < 3; ++i) Frame(0.0f);
  EXPECT_EQ(cloth.configuration, -1);
  EXPECT_EQ(parts.dirty, 0u);
  EXPECT_FALSE(parts.current[23].Differs(before));
}

TEST_F(ClothComponentTest, TheFirstUpdatePosesAndStepsAndLaterFramesFallUnderGravity) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  EXPECT_TRUE(cloth.flags & zyn::kClothPosed);
  EXPECT_GT(parts.dirty, 0u);
  const float afterPose = Particle(cloth, 0, 7).position.z;
  EXPECT_LT(afterPose, -2.0f * kSpacing) << "the forced step of 15 substeps let it sag";
  // Written back into the particle's bone (bone 16 + 7).
  EXPECT_FLOAT_EQ(parts.current[23].m[3][2], afterPose);
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 0).position.x, kOrigin.x) << "pinned on the skin";
  for (int i = 0; i < 5; ++i) Frame(0.0f);
  // Half a unit of slack lets the sheet spring back a little between frames.
  EXPECT_LE(Particle(cloth, 0, 7).position.z, afterPose + 0.5f);
  EXPECT_EQ(parts.soundWind, 0.0f) << "the wind's speed goes to the sounds";
}

TEST_F(ClothComponentTest, ASwitchFadesTheOldPiecesAndStartsTheNewOnesFromThePose) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  // Frame has already waited for its jobs, so the switch takes hold at once instead of being put
  // off to the next update.
  cloth.SetConfiguration(1);
  EXPECT_EQ(cloth.configuration, 1);
  EXPECT_EQ(cloth.Piece(0).piece.blend, 1);
  EXPECT_EQ(cloth.Piece(0).piece.blendWeight, 1.0f);
  EXPECT_TRUE(cloth.Piece(1).piece.flags & zyn::kClothPieceActive);
  EXPECT_EQ(cloth.Piece(1).piece.blend, 0);
  EXPECT_FLOAT_EQ(cloth.Piece(1).piece.posePull, 0.05f);
  // The fade lasts 30 frame units and each frame here has dt 1, so 29 frames leave a remainder,
  // and the two after them take it past the end.
  for (int i = 0; i < 29; ++i) Frame(0.0f);
  EXPECT_TRUE(cloth.Piece(0).piece.flags & zyn::kClothPieceActive) << "still fading after 29 frame units";
  Frame(0.0f);
  Frame(0.0f);
  EXPECT_FALSE(cloth.Piece(0).piece.flags & zyn::kClothPieceActive) << "gone after 30";
  cloth.SetConfiguration(zyn::kClothDefaultConfiguration);
  EXPECT_EQ(cloth.configuration, 0);
  cloth.SetConfiguration(5);
  EXPECT_EQ(cloth.configuration, 0) << "not a configuration of this cloth";
}

TEST_F(ClothComponentTest, ASwitchWhileAJobRunsTakesEffectAtTheNextUpdate) {
  zyn::ClothComponent& cloth = Create();
  zyn::UpdateClothDistances(kOrigin);
  zyn::UpdateAllCloth(1.0f);
  ASSERT_EQ(cloth.jobInFlight, 1);
  // The job may still be working on the pieces, so the request is only remembered; the update
  // inside the next Frame applies it.
  cloth.SetConfiguration(1);
  EXPECT_EQ(cloth.configuration, 0);
  zyn::WaitForClothJobs();
  zyn::WriteBackAllCloth();
  Frame(0.0f);
  EXPECT_EQ(cloth.configuration, 1);
}

TEST_F(ClothComponentTest, NearClothStepsEveryFrameAndFarClothOnlyFollowsItsInstance) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  Frame(50.0f);
  // 50 lies inside the near distance of 100, so the entry gets the urgent budget and pays 1 for
  // being scheduled.
  EXPECT_FLOAT_EQ(zyn::ClothSchedule()[0].budget, zyn::kClothUrgentBudget - 1.0f);
  // Far: budget 0, never scheduled; the free particles move rigidly with the instance.
  const zyn::Vector3 before = Particle(cloth, 0, 7).position;
  // The instance moves 20 along y within this frame, and the free particles take over the
  // difference between its two positions.
  owner.previousPosition = owner.position;
  owner.position = zyn::Vector3{kOrigin.x, 20.0f, 0.0f, 1.0f};
  Frame(5000.0f);
  EXPECT_EQ(zyn::ClothSchedule()[0].budget, 0.0f);
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 7).position.y, before.y + 20.0f);
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 7).position.z, before.z) << "no simulation";
  parts.visible = false;  // not drawn: as far as can be
  Frame(0.0f);
  EXPECT_EQ(zyn::ClothSchedule()[0].budget, 0.0f);
}

TEST_F(ClothComponentTest, TheFramePassTakesTheNearestViewAndCountsWhatTheScheduleMade) {
  Create();
  const zyn::Vector3 views[] = {{kOrigin.x + 5000.0f, 0, 0, 1}, {kOrigin.x + 10.0f, 0, 0, 1}};
  zyn::RunClothFramePass(views, 2, 1.0f);  // the nearer view makes it near
  zyn::RunClothLatePass();
  EXPECT_FLOAT_EQ(zyn::ClothSchedule()[0].budget, zyn::kClothUrgentBudget - 1.0f);
  zyn::RunClothFramePass(views, 1, 1.0f);  // the far view alone
  zyn::RunClothLatePass();
  zyn::RunClothFramePass(nullptr, 0, 1.0f);  // no view: far
  zyn::RunClothLatePass();
  const zyn::Vector3 between{kOrigin.x + 550.0f, 0, 0, 1};
  zyn::RunClothFramePass(&between, 1, 1.0f);
  zyn::RunClothLatePass();
  // The four passes bring 2, 1, 0 and 1 views. The first counts as near, the second and third as
  // far, and the last, at 550, as between, with a = (1000 - 550) / 900 = 0.5. Far entries are not
  // simulated, which leaves 2 scheduled.
  const zyn::ClothScheduleTotals& totals = zyn::GetClothScheduleTotals();
  EXPECT_EQ(totals.frames, 4u);
  EXPECT_EQ(totals.views, 4u);
  EXPECT_EQ(totals.nearEntries, 1u);
  EXPECT_EQ(totals.farEntries, 2u);
  EXPECT_EQ(totals.betweenEntries, 1u);
  EXPECT_EQ(totals.scheduledEntries, 2u);
  EXPECT_EQ(zyn::ClothSummaryText(),
            "Cloth: 1 component(s), 4 frame(s), 4 view distance(s), 1 near, 1 between, 2 far, 2 simulated");
}

TEST_F(ClothComponentTest, BudgetsBetweenNearAndFarAccumulateAndTheSortIsStable) {
  Create();
  other.handle = {8, 99};
  other.position = other.previousPosition = kOrigin;
  // Both components are made from the same placed data, so their near and far distances agree and
  // their budgets grow alike.
  ASSERT_NE(zyn::CreateClothComponent(other, placedData->As<zyn::ClothData>(0)), nullptr);
  auto& schedule = zyn::ClothSchedule();
  zyn::ClothComponent* first = schedule[0].component;
  // Both at 775 (a = 0.25): equal budgets keep their order; the frame's share of 0.5 rounds up
  // to one of the two waiting entries.
  zyn::UpdateClothDistances(zyn::Vector3{kOrigin.x + 775.0f, 0, 0, 1});
  zyn::UpdateAllCloth(1.0f);
  zyn::WaitForClothJobs();
  EXPECT_EQ(schedule[0].component, first);
  // Each entry starts at 1 and gains 0.25, which makes 1.25 twice. The first is scheduled and pays
  // 1, leaving 0.25; the second waits and keeps its 1.25.
  EXPECT_FLOAT_EQ(schedule[0].budget, 0.25f);
  EXPECT_FLOAT_EQ(schedule[1].budget, 1.25f);
  EXPECT_EQ(schedule[0].nearest, FLT_MAX) << "distances restart each frame";
}

TEST_F(ClothComponentTest, NearAndFarAtOneDistanceGiveTheWholeShareThere) {
  packer::ClothDataSource source = TwoConfigurations();
  // The range between near and far has width 0, so plain interpolation across it would divide by
  // zero. The distance itself has to count with a = 1.
  source.nearDistance = source.farDistance = 100.0f;
  zyn::ClothComponent& cloth = Create(source);
  Frame(100.0f);
  EXPECT_FLOAT_EQ(zyn::ClothSchedule()[0].budget, 1.0f) << "1 + a of 1, less the 1 of being scheduled";
  EXPECT_TRUE(cloth.flags & zyn::kClothPosed);
}

TEST_F(ClothComponentTest, AHitchDoublesTheSubstepsUntilNinetyQuietFrameUnits) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  // A frame of 1.5 units counts as a hitch and raises the substeps from 1 to 2.
  Frame(0.0f, 1.5f);
  EXPECT_TRUE(cloth.flags & zyn::kClothSettling);
  EXPECT_EQ(cloth.Piece(0).piece.substepCount, 2u);
  // Each quiet frame adds one unit, so 89 are one short and the next frame ends the settling.
  for (int i = 0; i < 89; ++i) Frame(0.0f);
  EXPECT_TRUE(cloth.flags & zyn::kClothSettling);
  Frame(0.0f);
  EXPECT_FALSE(cloth.flags & zyn::kClothSettling);
  EXPECT_EQ(cloth.Piece(0).piece.substepCount, 1u);
}

TEST_F(ClothComponentTest, AForcedStepRunsFifteenSubstepsAndWritesBack) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  const float before = Particle(cloth, 0, 7).position.z;
  // Read after the first frame, so swaps made there do not count. The differences below run on
  // from here: each StepImmediately call adds 2, whether its argument is true or false.
  const uint32_t swaps = parts.swaps;
  cloth.StepImmediately(true);
  EXPECT_EQ(cloth.Piece(0).piece.substepCount, zyn::kClothForcedSubsteps);
  EXPECT_NE(Particle(cloth, 0, 7).position.z, before);
  EXPECT_EQ(parts.swaps - swaps, 2u) << "refresh: swapped before and after";
  EXPECT_FALSE(cloth.flags & zyn::kClothForcedStep);
  cloth.StepImmediately(false);
  EXPECT_EQ(parts.swaps - swaps, 4u);
}

TEST_F(ClothComponentTest, TeleportMovesAndStopsAndFindNearestParticlePicksTheFirstOfEquals) {
  zyn::ClothComponent& cloth = Create();
  Frame(0.0f);
  // A copy, because Particle returns a reference to the live state that Teleport changes.
  const zyn::Vector3 before = Particle(cloth, 0, 4).position;
  // The vector is an offset, not a target position: particle 4 ends 50 above where it was.
  cloth.Teleport(zyn::Vector3{0, 0, 50, 0});
  EXPECT_FLOAT_EQ(Particle(cloth, 0, 4).position.z, before.z + 50.0f);
  EXPECT_EQ(Particle(cloth, 0, 4).velocity.z, 0.0f);
  EXPECT_TRUE(cloth.flags & zyn::kClothTeleported);
  EXPECT_EQ(cloth.FindNearestParticle(0, Particle(cloth, 0, 5).position), 5);
  // The top row moved to z 50 as well, with particle 0 at x 100 and particle 1 at x 110, so a
  // point at x 105 is 5 from both.
  EXPECT_EQ(cloth.FindNearestParticle(0, zyn::Vector3{kOrigin.x + 5.0f, 0, 50, 1}), 0) << "0 and 1 tie: the first";
  EXPECT_EQ(cloth.FindNearestParticle(9, kOrigin), -1);
}

TEST_F(ClothComponentTest, RemovingAComponentWaitsForItsJobs) {
  zyn::ClothComponent& cloth = Create();
  zyn::UpdateClothDistances(kOrigin);
  zyn::UpdateAllCloth(1.0f);
  ASSERT_EQ(cloth.jobInFlight, 1);
  // No wait comes first, so the removal itself has to see the job finished before the component
  // goes. The fixture's destructor later removes the same owner again, which must do no harm.
  zyn::RemoveClothComponent(owner);
  EXPECT_EQ(zyn::ClothComponentArray().Count(), 0u);
  EXPECT_TRUE(zyn::ClothSchedule().empty());
}

// Puts the shared generator back to its default state before each test, so random lives and first
// particles repeat from run to run, and again afterwards, so draws made here do not carry over
// into other tests.
struct ClothBurnTest : ClothComponentTest {
  ClothBurnTest() { zyn::GlobalRandom() = zyn::Random{}; }
  ~ClothBurnTest() override { zyn::GlobalRandom() = zyn::Random{}; }
};

TEST_F(ClothBurnTest, WithoutSpreadingEveryParticleBurnsToDoneAndThePieceStops) {
  packer::ClothDataSource source = TwoConfigurations();
  source.burnSettings[0].shortestLife = 0.5f;
  // Lives run from 0.5 to 1.5, so the 60 frames below, at 30 to the second, outlast even the
  // slowest particle.
  source.burnSettings[0].longestLife = 1.5f;
  source.burnSettings[0].rowPieces = {0, 1};  // every piece, so the cloth stops
  zyn::ClothComponent& cloth = Create(source);
  Frame(0.0f);
  cloth.StartBurning(nullptr);
  const zyn::ClothBurnRecord* row = cloth.BurnRow(0);
  ASSERT_NE(row, nullptr);
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(row[i].state, zyn::kBurnBurning) << i;
    EXPECT_GE(row[i].life, 0.5f);
    EXPECT_LE(row[i].life, 1.5f);
  }
  EXPECT_NE(row[0].life, row[1].life) << "each at its own rate";
  // Nine particles on each of two pieces start one effect each, though only piece 0 belongs to the
  // running configuration. Entry 4 is effect 5 on bone 16 + 4 = 20.
  EXPECT_EQ(parts.started.size(), 18u);
  EXPECT_EQ(parts.started[4], (std::pair<int32_t, uint32_t>{5, 20}));
  cloth.StartBurning(nullptr);
  EXPECT_EQ(parts.started.size(), 18u) << "a second ignition does nothing";
  for (int frame = 0; frame < 60; ++frame) Frame(0.0f);  // two seconds
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(row[i].state, zyn::kBurnDone) << i;
  EXPECT_TRUE(cloth.Piece(0).piece.flags & zyn::kClothPieceBurnt);
  EXPECT_TRUE(cloth.Piece(1).piece.flags & zyn::kClothPieceBurnt);
  EXPECT_FALSE(cloth.flags & zyn::kClothNeedsSimulation);
  EXPECT_EQ(parts.burnFirst, 16u);
  // The values cover bones 16 to 47, 32 in all, so index 4 below is bone 20.
  ASSERT_EQ(parts.burnValues.size(), kSkeletonBones - 16u);
  EXPECT_EQ(parts.burnValues[4].w, 1.0f) << "bone 20's burn value";
  EXPECT_EQ(parts.stopped.size() >= 9u, true);
  const uint32_t dirty = parts.dirty;
  Frame(0.0f);
  EXPECT_GT(parts.dirty, dirty) << "still written back";
}

TEST_F(ClothBurnTest, StatesFollowTheCurveAndALifeRunningOutEndsAtDone) {
  packer::ClothDataSource source = TwoConfigurations();
  // Life is 1 here, so the time passed equals the share consumed. The value is 0 up to 0.5 and
  // then climbs to 0.9 at 1.0: a share of 0.8 gives 0.9 * 0.3 / 0.5 = 0.54, and 0.95 gives 0.9 *
  // 0.45 / 0.5 = 0.81.
  source.burnSettings[0].curve = {{0.5f, 0.0f}, {1.0f, 0.9f}};  // nothing until half the life
  zyn::ClothComponent& cloth = Create(source);
  Frame(0.0f);
  cloth.StartBurning(nullptr);
  const zyn::ClothBurnRecord* row = cloth.BurnRow(0);
  cloth.UpdateBurn(0.4f);
  EXPECT_EQ(row[0].state, zyn::kBurnBurning);
  EXPECT_EQ(parts.burnValues[0].w, 0.0f) << "left of the first point";
  cloth.UpdateBurn(0.4f);  // consumed 0.8: value 0.54
  EXPECT_EQ(row[0].state, zyn::kBurnPastFirst);
  EXPECT_EQ(parts.started.back().first, 6);
  EXPECT_NEAR(parts.burnValues[0].w, 0.54f, 1e-5f);
  cloth.UpdateBurn(0.15f);  // 0.95: value 0.81
  EXPECT_EQ(row[0].state, zyn::kBurnPastSecond);
  EXPECT_EQ(parts.started.back().first, 7);
  // The total of 1.05 lies past the last curve point, where the value is held at 0.9 instead of
  // climbing on to 0.99.
  cloth.UpdateBurn(0.1f);  // life out, value still 0.9
  EXPECT_EQ(row[0].state, zyn::kBurnDone);
  EXPECT_NEAR(parts.burnValues[0].w, 0.9f, 1e-5f);
}

TEST_F(ClothBurnTest, SpreadingIgnitesOneParticleAndCarriesAlongTheEdges) {
  packer::ClothDataSource source = TwoConfigurations();
  source.burnSettings[0].spreads = true;
  // Equal bounds fix the spread time at 0.1, so the single update of 0.2 below is enough to reach
  // the neighbours.
  source.burnSettings[0].smallestSpread = 0.1f;
  source.burnSettings[0].largestSpread = 0.1f;
  zyn::ClothComponent& cloth = Create(source);
  Frame(0.0f);
  const zyn::Vector3 near8 = Particle(cloth, 0, 8).position;
  cloth.StartBurning(&near8);
  const zyn::ClothBurnRecord* row = cloth.BurnRow(0);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(row[i].state, i == 8 ? zyn::kBurnBurning : zyn::kBurnUnburnt) << i;
  cloth.UpdateBurn(0.2f);
  // Particle 8 is a bottom corner with edges only to 5 above it and 7 beside it. Particle 4 is two
  // edges away and stays unburnt although 0.2 is twice the spread time: particles lit in this
  // update do not spread within it.
  EXPECT_EQ(row[8].spreadDone, 1);
  EXPECT_EQ(row[5].state, zyn::kBurnBurning);
  EXPECT_EQ(row[7].state, zyn::kBurnBurning);
  EXPECT_EQ(row[4].state, zyn::kBurnUnburnt);
}

TEST_F(ClothBurnTest, WithoutAPointTheFirstParticleIsDrawnFromTheSeededGenerator) {
  packer::ClothDataSource source = TwoConfigurations();
  source.burnSettings[0].spreads = true;
  zyn::ClothComponent& cloth = Create(source);
  zyn::Random copy;
  // A new Random starts in the same state as the global one that the fixture has just reset. The
  // prediction holds as long as choosing the particle is the first draw, so creating the cloth
  // must not draw any numbers.
  const uint32_t expected = copy.Next() % 9;
  cloth.StartBurning(nullptr);
  const zyn::ClothBurnRecord* row = cloth.BurnRow(0);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(row[i].state, i == expected ? zyn::kBurnBurning : zyn::kBurnUnburnt);
}

TEST_F(ClothBurnTest, AFlammableProfileThatBurnsClothSetsTheOwnersClothAlightOnce) {
  packer::ClothDataSource source = TwoConfigurations();
  zyn::ClothComponent& cloth = Create(source);
  // The ignition goes through the flammable host, which has to find the cloth from its owner.
  zyn::FlammableHostSlot().Get().BurnCloth(owner, 0);
  const zyn::ClothBurnRecord* row = cloth.BurnRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0].state, zyn::kBurnBurning);
  // The second call must leave the burn records where they are, so the pointer taken after the
  // first one still matches.
  zyn::FlammableHostSlot().Get().BurnCloth(owner, 0);
  EXPECT_EQ(cloth.BurnRow(0), row) << "a cloth starts burning once";
}

}  // namespace
