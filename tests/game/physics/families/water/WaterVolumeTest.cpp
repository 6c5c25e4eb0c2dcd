// Water volumes: the placement's water data and saved state, the set-up at birth, changing
// the level in its four modes, the family's messages and queries, the currents that push
// swimmers, the wave sampler and the swimmer's swim value.
#include <gtest/gtest.h>

#include "game/physics/ObjectFamilyBaseQuery.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/FamilyState.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeFamily.h"
#include "game/physics/families/water/WaterVolumeParts.h"
#include "game/physics/families/water/WaveSet.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::Vector3;
using zyn::WaterVolume;
using zyn::WaterVolumeData;
using zyn::WaterVolumeSave;

// Several expectations below hold values worked out from this height as plain numbers: the 150 in
// the level table is kBase + 50, and query 243 answers 103 after a move up by 3. A change here has
// to be carried into them.
constexpr float kBase = 100.0f;

// Stands in for the volume's outside services. A test fills the fields first, then calls the water
// code, and reads the counters to see how often each hook ran. The spans handed out view these
// members directly, so they go stale once a vector is reassigned or resized.
class FakeWaterParts final : public zyn::WaterVolumeParts {
 public:
  // dataBytes cuts the view short to imitate a truncated placement. It must not exceed
  // sizeof(WaterVolumeData), since span::first requires a count within the span.
  std::span<const std::byte> WaterData(zyn::Instance&) override { return std::as_bytes(std::span(&data, 1)).first(dataBytes); }
  std::span<const zyn::UnitMarkerPoint> UnitMarkers(zyn::Instance&) override { return markers; }
  void ApplyModelFragment(zyn::Instance&) override { ++fragments; }
  void CreateSurface(WaterVolume& volume) override {
    ++surfaces;
    // The counter's address is only a convenient non-null pointer to mark the surface as present.
    // The tests never read through it.
    volume.surfaceBody = &surfaces;
  }
  void SecondSetup(WaterVolume&) override { ++secondSetups; }
  std::span<const std::byte> SwimmerObjectData(zyn::Instance&) override { return {swimmer.data(), swimmer.size()}; }

  WaterVolumeData data{};
  size_t dataBytes = zyn::kWaterVolumeDataBytes;
  std::vector<zyn::UnitMarkerPoint> markers;
  int fragments = 0;
  int surfaces = 0;
  int secondSetups = 0;
  std::vector<std::byte> swimmer;
};

// Gives each test one volume at kBase, owned by `pool`, in a freshly initialised volume array. The
// record is added directly and not through the family's Init, so the placement data has not been
// applied yet: a test that needs it calls SetUpWaterVolume itself after filling `parts`.
struct WaterVolumeTest : ::testing::Test {
  WaterVolumeTest() {
    zyn::InitWaterVolumeArray();
    pool = &world.Add(600, &zyn::WaterVolumeMessage, &zyn::WaterVolumeQuery);
    pool->placementNumber = 12;
    auto* state = new zyn::FamilyState();
    // The message and save tests compare against this start value: disabling adds bit 0x2000 and
    // gives 0x3001, enabling returns it to 0x1001.
    state->stateFlags = 0x1001;
    zyn::GetOrCreateUserDataComponent(*pool).Push(state);
    volume = zyn::AddWaterVolume(*pool, kBase);
  }
  // The body runs before the members are destroyed, so `pool` still exists when its record is
  // removed. The array outlives the fixture, and initialising it again keeps records from reaching
  // the next test.
  ~WaterVolumeTest() override {
    zyn::RemoveWaterVolume(*pool);
    zyn::InitWaterVolumeArray();
  }

  /// A volume whose current runs between markers 1 and 2 (positions given).
  void Current(int16_t from, int16_t to, float strength, float radius, const Vector3& a, const Vector3& b) {
    // Only ids 1 and 2 exist here, so passing 0 for an end leaves it without a marker. Resolving
    // comes last because it needs both the marker list and the ids to produce the two points;
    // changing either later has no effect on the points until they are resolved again.
    parts.markers = {{1, a}, {2, b}};
    volume->currentFrom = from;
    volume->currentTo = to;
    volume->currentStrength = strength;
    volume->currentRadius = radius;
    zyn::ResolveCurrentPoints(*volume);
  }

  // Declaration order matters: `scoped` is built from `parts`, so `parts` must come first. Members
  // are destroyed in reverse, which also keeps the service installed while `world` is torn down.
  FakeWaterParts parts;
  zyn::ScopedService<zyn::WaterVolumeParts> scoped{zyn::WaterVolumePartsSlot(), parts};
  ::test::InstanceWorld world;
  zyn::Instance* pool = nullptr;
  WaterVolume* volume = nullptr;
};

TEST(WaterVolumeRecords, ReadersRefuseShortAndBrokenData) {
  WaterVolumeData data{};
  data.currentStrength = 3.0f;
  data.hasCurrents = 1;
  WaterVolumeData out{};
  const char* why = nullptr;
  // 329 bytes is the shortest water data accepted here, and 328 is refused. The has-currents byte
  // must already lie within those 329 bytes, as it is read back below.
  ASSERT_TRUE(zyn::ReadWaterVolumeData(std::as_bytes(std::span(&data, 1)).first(329), &out, &why));
  EXPECT_EQ(out.currentStrength, 3.0f);
  EXPECT_EQ(out.hasCurrents, 1);
  // A value different from the source's 3 shows that a refused read leaves the output alone.
  out.currentStrength = 7.0f;
  EXPECT_FALSE(zyn::ReadWaterVolumeData(std::as_bytes(std::span(&data, 1)).first(328), &out, &why));
  EXPECT_EQ(out.currentStrength, 7.0f);
  data.currentRadius = NAN;
  EXPECT_FALSE(zyn::ReadWaterVolumeData(std::as_bytes(std::span(&data, 1)), &out, &why));

  const WaterVolumeSave save{0x1001, 5.0f, 6.0f, -2.0f, 3, 4, 8.0f, 9.0f};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&save);
  // Builds a record of 29 bytes, one more than the save holds. Unlike a minimum length, the save's
  // size must match exactly: 27 and 29 bytes are both refused.
  std::vector<std::byte> longer(reinterpret_cast<const std::byte*>(bytes), reinterpret_cast<const std::byte*>(bytes) + 28);
  longer.push_back(std::byte{0});
  WaterVolumeSave read{};
  EXPECT_TRUE(zyn::ReadWaterVolumeSave(std::as_bytes(std::span(&save, 1)), &read, &why));
  EXPECT_EQ(read.currentTo, 4);
  EXPECT_FALSE(zyn::ReadWaterVolumeSave(std::as_bytes(std::span(&save, 1)).first(27), &read, &why));
  EXPECT_FALSE(zyn::ReadWaterVolumeSave(longer, &read, &why));
  WaterVolumeSave broken = save;
  broken.levelRate = INFINITY;
  EXPECT_FALSE(zyn::ReadWaterVolumeSave(std::as_bytes(std::span(&broken, 1)), &read, &why));
}

TEST_F(WaterVolumeTest, SetUpTakesThePlacementsData) {
  struct Case {
    float offset;
    uint8_t noLevel;
    float level;
  };
  // A negative offset marks the volume as having no level and leaves the height at the base, so -5
  // gives 100 and not 95. Zero or more is added to the base: 50 gives 150. Level and flag are put
  // back before each pass so that one case cannot colour the next.
  for (const Case c : {Case{-5.0f, 1, kBase}, Case{0.0f, 0, kBase}, Case{50.0f, 0, kBase + 50.0f}}) {
    volume->level = kBase;
    volume->noLevel = 0;
    parts.data.initialLevel = c.offset;
    ASSERT_TRUE(zyn::SetUpWaterVolume(*pool));
    EXPECT_EQ(volume->noLevel, c.noLevel) << c.offset;
    EXPECT_EQ(volume->level, c.level) << c.offset;
    EXPECT_EQ(volume->targetLevel, c.level) << c.offset;
    EXPECT_EQ(volume->topLevel, c.level) << "the range's top is the placed level";
  }
  EXPECT_EQ(parts.surfaces, 1) << "the surface is made once";

  // The period keeps its sign, so -30 gives a negative frequency of about -6.28. A period of 0,
  // tried at the end of this test, gives frequency 0 instead of a division by zero.
  parts.data.wavePeriod = -30;
  // All bits set tells the signedness apart: the scale must come out as 65535, not -1.
  parts.data.waveScale = 0xFFFF;
  parts.data.flags66 = WaterVolumeData::kWaveFlag | WaterVolumeData::kCounted;
  parts.data.flags96 = WaterVolumeData::kSecondSetup;
  parts.data.currentFrom = 1;
  parts.data.currentTo = 2;
  parts.data.surfaceValue = 77;
  parts.markers = {{1, {1, 0, 0, 0}}, {2, {2, 0, 0, 0}}, {1, {3, 0, 0, 0}}};
  // Running the set-up twice separates what repeats from what does not: the second set-up hook
  // runs on both calls, while the volume enters the flagged count just once.
  ASSERT_TRUE(zyn::SetUpWaterVolume(*pool));
  ASSERT_TRUE(zyn::SetUpWaterVolume(*pool));
  EXPECT_FLOAT_EQ(volume->waveFrequency, 188.4955644607544f / -30.0f);
  EXPECT_EQ(volume->waveScale, 65535.0f);
  EXPECT_EQ(volume->waveFlag, 1);
  EXPECT_EQ(volume->currentPointA.x, 3.0f) << "the last match wins";
  EXPECT_EQ(volume->currentPointB.x, 2.0f);
  EXPECT_EQ(volume->surfaceValue, 77);
  EXPECT_EQ(volume->dirty, -1);
  EXPECT_EQ(parts.secondSetups, 2);
  EXPECT_EQ(zyn::FlaggedWaterVolumeCount(), 1u) << "counted once";
  zyn::RemoveWaterVolume(*pool);
  EXPECT_EQ(zyn::FlaggedWaterVolumeCount(), 0u);
  // Removal released the record `volume` pointed at, so the pointer has to be taken anew before
  // the next checks.
  volume = zyn::AddWaterVolume(*pool, kBase);

  parts.data.wavePeriod = 0;
  ASSERT_TRUE(zyn::SetUpWaterVolume(*pool));
  EXPECT_EQ(volume->waveFrequency, 0.0f);
  parts.dataBytes = 100;
  EXPECT_FALSE(zyn::SetUpWaterVolume(*pool)) << "short water data is refused";
}

// Mode 1 takes the value as the height, 2 adds it to the base, 3 looks up a marker's z by id, and
// 4 changes the height by the value. The rate takes its sign from the direction of travel. Speed 0
// means a hundred times the distance per second: 300 to 500 gives 200 * 100 = 20000, and 300 to
// 250 gives -5000. A volume already falling takes the new target but keeps its old rate.
TEST_F(WaterVolumeTest, ChangingTheLevelInEachModeSetsTargetAndRate) {
  struct Case {
    const char* what;
    float level, target, rate;
    int32_t mode, value, speed;
    float wantTarget, wantRate;
  };
  parts.markers = {{7, {0, 0, 150, 0}}, {7, {0, 0, 160, 0}}};
  const Case cases[] = {
      {"absolute at speed 0", 300, 300, 0, 1, 500, 0, 500, 20000},
      {"above the base", 300, 300, 0, 2, 50, 10, 150, -10},
      {"by a marker (the last of its id)", 100, 100, 0, 3, 7, 5, 160, 5},
      {"a missing marker keeps the target", 100, 120, 0, 3, 9, 5, 120, 5},
      {"lowered by 100", 300, 300, 0, 4, -100, 20, 200, -20},
      {"falling already keeps its rate", 300, 300, -5, 4, -100, 20, 200, -5},
      {"another mode keeps the target", 300, 250, 0, 7, 999, 0, 250, -5000},
  };
  for (const Case& c : cases) {
    volume->level = c.level;
    volume->targetLevel = c.target;
    volume->levelRate = c.rate;
    // Preset to a value other than 0, so the check below proves the call itself wrote it, even
    // where the target stays put.
    volume->dirty = -1;
    zyn::ChangeWaterLevel(*volume, c.mode, c.value, c.speed);
    EXPECT_EQ(volume->targetLevel, c.wantTarget) << c.what;
    EXPECT_EQ(volume->levelRate, c.wantRate) << c.what;
    EXPECT_EQ(volume->dirty, 0) << c.what;
  }
}

TEST_F(WaterVolumeTest, MessagesChangeTheVolumeAndUnknownOnesPassOn) {
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evObjectDisable"), nullptr);
  EXPECT_EQ(zyn::FindFamilyState(pool)->stateFlags, 0x3001u);
  EXPECT_NE(zyn::GetObjectComponent(pool)->stateFlags & 0x80u, 0u);
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evObjectEnable"), nullptr);
  EXPECT_EQ(zyn::FindFamilyState(pool)->stateFlags, 0x1001u);
  EXPECT_EQ(zyn::GetObjectComponent(pool)->stateFlags & 0x80u, 0u);

  Current(1, 2, 5.0f, 0.0f, {0, 0, 0, 0}, {10, 0, 0, 0});
  // The move is a delta and not a position: it is added to both current points and to every stored
  // height, so the level keeps its distance from the base.
  const Vector3 move{1.0f, 2.0f, 3.0f, 0.0f};
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evControlRelocateLocal"), &move);
  EXPECT_EQ(volume->currentPointB.x, 11.0f);
  EXPECT_EQ(volume->currentPointA.z, 3.0f);
  EXPECT_EQ(volume->baseHeight, kBase + 3.0f);
  EXPECT_EQ(volume->level2, kBase + 3.0f);
  EXPECT_EQ(volume->targetLevel, kBase + 3.0f);
  EXPECT_EQ(volume->topLevel, kBase + 3.0f) << "the range's top moves with the volume";

  // The payload is two 16-bit integers, state then value. The value is stored as a float, while
  // the state can be read back through query 246.
  const int16_t electrify[2] = {2, 40};
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evObjectElectrify"), electrify);
  EXPECT_EQ(volume->electrifyState, 2);
  EXPECT_EQ(volume->electrifyValue, 40.0f);
  EXPECT_EQ(zyn::Instance::Query(pool, 246), 2u);

  // The layout is the message's payload: two 16-bit marker ids followed by a 32-bit strength, with
  // no padding between them. The earlier move shifted the volume's points but not the marker list,
  // so resolving id 1 again puts point B at the marker's own x of 0, no longer at 11.
  struct {
    int16_t from, to;
    int32_t strength;
  } current{-1, 1, 9};
  volume->dirty = -1;
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evObjectWaterChangeCurrent"), &current);
  EXPECT_EQ(volume->currentFrom, 1) << "a negative id keeps the marker";
  EXPECT_EQ(volume->currentTo, 1);
  EXPECT_EQ(volume->currentStrength, 9.0f);
  EXPECT_EQ(volume->currentPointB.x, 0.0f) << "the points are resolved again";
  EXPECT_EQ(volume->dirty, 0);

  // Mode, value, speed, in that order. The target becomes 103 + 20 = 123 while query 243 still
  // answers 103, since a message only sets the course. Speed 0 over a distance of 20 gives the
  // rate of 2000 that query 245 returns.
  const int32_t change[3] = {2, 20, 0};
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evObjectWaterChangeLevel"), change);
  EXPECT_EQ(volume->targetLevel, volume->baseHeight + 20.0f);
  EXPECT_EQ(zyn::Instance::Query(pool, 243), 103u);
  EXPECT_EQ(zyn::Instance::Query(pool, 244), 0u);
  EXPECT_EQ(zyn::Instance::Query(pool, 245), 2000u);
  EXPECT_EQ(zyn::Instance::Query(pool, 1), 128u);
  EXPECT_EQ(zyn::Instance::Query(pool, 98), 0u);
}

TEST_F(WaterVolumeTest, TheSavedStateGoesRoundAndAWrongSizeChangesNothing) {
  Current(1, 2, 5.0f, 30.0f, {0, 0, 0, 0}, {10, 0, 0, 0});
  volume->level = kBase + 12.0f;
  volume->targetLevel = kBase + 40.0f;
  volume->levelRate = 3.5f;
  // The query's integer answer is the address of a blob. Its content is copied into `saved` before
  // the volume is changed, so later steps do not depend on how long the blob stays valid.
  const auto* blob = reinterpret_cast<const zyn::StateBlob*>(zyn::Instance::Query(pool, 23));
  ASSERT_EQ(blob->byteCount, sizeof(WaterVolumeSave));
  const WaterVolumeSave saved = *static_cast<const WaterVolumeSave*>(blob->bytes);
  // Heights are saved relative to the base: 112 is stored as 12 and 140 as 40. That is why
  // restoring onto a base of 500 below gives 512 and 540, while the rate, which is no height,
  // returns unchanged.
  EXPECT_EQ(saved.stateFlags, 0x1001u);
  EXPECT_EQ(saved.level, 12.0f);
  EXPECT_EQ(saved.targetLevel, 40.0f);
  EXPECT_EQ(saved.currentRadius, 30.0f);

  volume->baseHeight = 500.0f;
  volume->currentFrom = volume->currentTo = 0;
  EXPECT_FALSE(zyn::RestoreWaterVolume(*volume, &saved, 27));
  EXPECT_FALSE(zyn::RestoreWaterVolume(*volume, nullptr, 28));
  EXPECT_EQ(volume->currentFrom, 0) << "nothing changed";
  volume->dirty = -1;
  ASSERT_TRUE(zyn::RestoreWaterVolume(*volume, &saved, sizeof(saved)));
  EXPECT_EQ(volume->level, 512.0f);
  EXPECT_EQ(volume->targetLevel, 540.0f);
  EXPECT_EQ(volume->levelRate, 3.5f);
  EXPECT_EQ(volume->currentTo, 2);
  EXPECT_EQ(volume->currentPointB.x, 10.0f);
  EXPECT_EQ(volume->dirty, 0);
}

TEST_F(WaterVolumeTest, CurrentsPullTowardsPushAwayAndRunAlongTheirMarkers) {
  // A surface this high puts the points at z 500 far under water, where the vertical part of a
  // force is kept.
  volume->level = 1000.0f;
  // Only the to-marker: a pull towards it, falling off with the square beyond the radius.
  Current(0, 2, 8.0f, 10.0f, {}, {0, 0, 500, 0});
  Vector3 out = volume->ComputeForce({20, 0, 500, 0}, {});
  // The distance is 20 with a radius of 10, so the strength is 8 * (10 / 20)^2 = 2, pointing back
  // along x to the marker.
  EXPECT_FLOAT_EQ(out.x, -2.0f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);
  out = volume->ComputeForce({5, 0, 500, 0}, {});
  EXPECT_FLOAT_EQ(out.x, -8.0f) << "full strength within the radius";
  out = volume->ComputeForce({0, 0, 500, 0}, {});
  EXPECT_TRUE(out.IsZero()) << "on the marker the current has no direction";

  // Only the from-marker: a push away; a swimmer 10 below the surface is pushed flat.
  Current(1, 0, 4.0f, 0.0f, {0, 0, 980, 0}, {});
  out = volume->ComputeForce({3, 4, 990, 0}, {});
  // The offset from the marker is (3, 4, 10). Near the surface z is dropped before normalising, so
  // the length is 5 and the direction (0.6, 0.8), which keeps the full strength of 4 in the
  // horizontal plane.
  EXPECT_FLOAT_EQ(out.x, 4.0f * 0.6f);
  EXPECT_FLOAT_EQ(out.y, 4.0f * 0.8f);
  EXPECT_EQ(out.z, 0.0f);
  out = volume->ComputeForce({0, 0, 800, 0}, {});
  EXPECT_FLOAT_EQ(out.z, -4.0f) << "deep down it pushes down too";
  volume->data.flags66 = WaterVolumeData::kHorizontalCurrent;
  EXPECT_EQ(volume->ComputeForce({0, 0, 800, 0}, {}).z, 0.0f) << "a horizontal current never does";
  // Cleared again so the two-marker cases below run without the horizontal limit.
  volume->data.flags66 = 0;

  // Both: along the axis near it, falling off beside it.
  Current(1, 2, 6.0f, 0.0f, {0, 0, 0, 0}, {100, 0, 0, 0});
  out = volume->ComputeForce({50, 30, 0, 0}, {});
  EXPECT_FLOAT_EQ(out.x, 6.0f) << "no radius: full strength everywhere";
  Current(1, 2, 6.0f, 10.0f, {0, 0, 0, 0}, {100, 0, 0, 0});
  out = volume->ComputeForce({50, 5, 0, 0}, {});
  EXPECT_FLOAT_EQ(out.x, 6.0f) << "within the radius";
  out = volume->ComputeForce({50, 20, 0, 0}, {});
  // s = 6 (10/20)^2 = 1.5; F from h = (50, 20) at t1 = 0.5, I from r = (50, -20) at t2 = 0.5.
  const float inv = 1.0f / std::sqrt(50.0f * 50.0f + 20.0f * 20.0f);
  // Each marker contributes half of s, 0.75. The two y parts, +20 and -20, cancel, and the two
  // equal x parts add up, hence the factor 2: about 1.39.
  EXPECT_NEAR(out.x, 0.75f * 50.0f * inv * 2.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.0f, 1e-5f);

  // Coincident points push nothing; the flow of the volume's current curve stays. The curve
  // runs straight up through the origin with speed 1 and a width of 100.
  volume->data.hasCurrents = 1;
  zyn::WaterCurrentSet& set = volume->currents;
  set.nodes = {{{0, 0, -100, 0}, {0, 0, 1, 0}, 1.0f, 100.0f}, {{0, 0, 100, 0}, {0, 0, 1, 0}, 1.0f, 100.0f}};
  zyn::WaterCurrent up;
  up.nodeCount = 2;
  up.nodes = set.nodes.data();
  up.matrix.SetIdentity();
  up.active = 1;
  // With a factor of 1 the distance from the curve does not slow the flow, so the samples in reach
  // average to exactly 1 and the check can use plain equality.
  up.edgeSpeedFactor = 1.0f;
  up.samplesPerSegment = 5;
  set.currents = {up};
  set.indices = {0};
  Current(1, 2, 6.0f, 0.0f, {5, 5, 5, 0}, {5, 5, 5, 0});
  out = volume->ComputeForce({0, 0, 0, 0}, {});
  EXPECT_EQ(out.z, 1.0f);
  EXPECT_EQ(out.x, 0.0f);
  // A computed force is written over the flow.
  Current(1, 2, 6.0f, 0.0f, {0, 0, 0, 0}, {100, 0, 0, 0});
  out = volume->ComputeForce({50, 0, 0, 0}, {});
  EXPECT_EQ(out.z, 0.0f);
  EXPECT_FLOAT_EQ(out.x, 6.0f);
  // No strength, or one marker on both ends: only the flow.
  volume->currentStrength = 0.0f;
  EXPECT_EQ(volume->ComputeForce({50, 0, 0, 0}, {}).z, 1.0f);
}

TEST(WaveSetSample, NoActiveWaveIsFlatAndOneWaveFollowsItsFormula) {
  zyn::WaveSet set{};
  set.displacementScale = 2.0f;
  set.directionX[0] = 1.0f;
  // Wave 0 has a direction and a height but stays inactive, so it must add nothing to the sampled
  // height or the displacement.
  set.height[0] = 5.0f;
  EXPECT_EQ(zyn::WaveSet::SampleHeight(set, {3, 4, 0, 0}, 1.0f), 0.0f);
  EXPECT_TRUE(set.displacement.IsZero());

  set.active[1] = 1.0f;
  set.directionY[1] = 2.0f;  // normalised to (0, 1)
  set.k[1] = 0.5f;
  set.w[1] = 0.25f;
  set.height[1] = 3.0f;
  set.crestUp[1] = 50.0f;
  set.crestDown[1] = 10.0f;
  set.crestOffset[1] = 200.0f;
  set.modulationDepth[1] = 0.5f;
  set.modulationW[1] = 0.1f;
  const float t = 2.0f;
  const float x = 3.0f, y = 4.0f;
  // The factor on x is zero, so the modulation depends on time alone: sin(0.2) is about 0.199.
  // Half of the 0.5 depth then gives a scale of 1 - 1.199 * 0.25, about 0.700. Over a whole cycle
  // the scale moves between 0.5 and 1.
  const float modulation = std::sin(0.1f * t + 0.0f * (-1.0f * x));
  const float scale = 1.0f - (modulation + 1.0f) * 0.25f;
  // The angle is 0.5 + 2 = 2.5 and its sine about 0.598. Being positive, it selects the upward
  // crest value of 50. The sampled height comes out near -5.05, and because 1 is subtracted before
  // scaling by 3, the wave never rises above 0.
  const float angle = 0.25f * t + 0.5f * y;
  const float s = std::sin(angle);
  const float crest = s > 0.0f ? 50.0f : 10.0f;
  const float c2 = std::cos(crest / 100.0f * std::fabs(s) + angle + s * 0.2f);
  EXPECT_NEAR(zyn::WaveSet::SampleHeight(set, {x, y, 0, 0}, t), (c2 * scale - 1.0f) * 3.0f, 1e-3f);
  // Sampling also writes the sideways displacement into the set, so this check must follow the
  // call above. It runs along the normalised direction: 0.598 * 0.700 * 2, about 0.84.
  EXPECT_NEAR(set.displacement.y, s * scale * 2.0f, 1e-3f);
  EXPECT_NEAR(set.displacement.x, 0.0f, 1e-5f);
}

TEST_F(WaterVolumeTest, TheSwimValueComesFromTheSwimmersDataWhenItHoldsIt) {
  zyn::Instance& swimmer = world.Add(601);
  parts.swimmer.assign(752, std::byte{0});
  const int16_t first = 12, second = -7;
  std::memcpy(parts.swimmer.data() + 748, &first, 2);
  std::memcpy(parts.swimmer.data() + 750, &second, 2);
  // Two signed 16-bit values sit at bytes 748 and 750. Without the second set-up flag on the
  // volume the one at 750 is used, with it the one at 748.
  EXPECT_EQ(zyn::GetSwimParameter(swimmer, *pool), -7.0f);
  volume->data.flags96 = WaterVolumeData::kSecondSetup;
  EXPECT_EQ(zyn::GetSwimParameter(swimmer, *pool), 12.0f);
  // 751 bytes still hold the whole value at 748 but only half of the one at 750, so the flag
  // decides whether a value or 0 comes back.
  parts.swimmer.resize(751);
  EXPECT_EQ(zyn::GetSwimParameter(swimmer, *pool), 12.0f);
  volume->data.flags96 = 0;
  EXPECT_EQ(zyn::GetSwimParameter(swimmer, *pool), 0.0f) << "data too short for +750";
}

// Init is the entry point for birth and for release alike. The first call makes the record and
// applies the placement (base 40 plus offset 25 gives 65), a repeated call finds the same record,
// and a call on an object flagged as being removed drops it together with its share of the flagged
// count.
TEST_F(WaterVolumeTest, TheFamilyMakesSetsUpAndReleasesTheVolumesRecord) {
  zyn::Instance& lake = world.Add(601, &zyn::WaterVolumeMessage, &zyn::WaterVolumeQuery);
  lake.position = Vector3{0.0f, 0.0f, 40.0f, 0.0f};
  parts.data.initialLevel = 25.0f;
  parts.data.flags66 = WaterVolumeData::kCounted;
  zyn::WaterVolumeFamily::Init(&lake, nullptr);
  WaterVolume* made = zyn::FindWaterVolume(&lake);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->owner, &lake);
  EXPECT_EQ(made->baseHeight, 40.0f);
  EXPECT_EQ(made->level, 65.0f) << "set up from the placement at birth";
  EXPECT_EQ(zyn::FlaggedWaterVolumeCount(), 1u);
  ASSERT_NE(zyn::FindFamilyState(&lake), nullptr);
  EXPECT_EQ(zyn::FindFamilyState(&lake)->stateFlags, zyn::WaterVolumeFamily::kInitialFlags);

  zyn::WaterVolumeFamily::Init(&lake, nullptr);
  EXPECT_EQ(zyn::FindWaterVolume(&lake), made) << "a second birth makes no second record";
  EXPECT_EQ(zyn::FlaggedWaterVolumeCount(), 1u);

  zyn::GetObjectComponent(&lake)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  zyn::WaterVolumeFamily::Init(&lake, nullptr);
  EXPECT_EQ(zyn::FindWaterVolume(&lake), nullptr);
  EXPECT_EQ(zyn::FlaggedWaterVolumeCount(), 0u);
  EXPECT_NE(zyn::FindWaterVolume(pool), nullptr) << "other volumes keep theirs";
}

TEST_F(WaterVolumeTest, EachFrameTheLevelMovesTowardsItsTargetAndStopsThere) {
  zyn::ChangeWaterLevel(*volume, 4, -100, 20);
  ASSERT_EQ(volume->levelRate, -20.0f);
  zyn::WaterVolumeFamily::Process(pool, nullptr);  // one 30 Hz frame
  EXPECT_FLOAT_EQ(volume->level, kBase - 20.0f / 30.0f);
  EXPECT_EQ(volume->levelRate, -20.0f) << "on its way, the level keeps its rate";
  // The whole way takes 100 / (20 / 30) = 150 frames. The remaining ones show that the level holds
  // once it has arrived.
  for (int i = 0; i < 200; ++i) zyn::WaterVolumeFamily::Process(pool, nullptr);
  EXPECT_EQ(volume->level, kBase - 100.0f) << "five seconds at 20 a second, then held";
  EXPECT_EQ(volume->levelRate, 0.0f) << "at its target the level's rate is reset";

  volume->level = volume->targetLevel = 300.0f;
  zyn::ChangeWaterLevel(*volume, 1, 500, 0);
  ASSERT_EQ(volume->levelRate, 20000.0f);
  // One frame at this rate would cover about 667 units, but only 200 remain, so the step is cut to
  // the distance left.
  zyn::WaterVolumeFamily::Process(pool, nullptr);
  EXPECT_EQ(volume->level, 500.0f) << "a fast rate lands on the target, never past it";

  struct Case {
    float rate;
    float expected;
  };
  // The sign of the rate must agree with the direction of the target: standing still or moving
  // away from 600 changes nothing. At 30 a second, 0.05 seconds add 1.5.
  for (const Case c : {Case{0.0f, 500.0f}, Case{-30.0f, 500.0f}, Case{30.0f, 501.5f}}) {
    volume->level = 500.0f;
    volume->targetLevel = 600.0f;
    volume->levelRate = c.rate;
    EXPECT_FALSE(zyn::MoveWaterLevel(*volume, 0.05f)) << "rate " << c.rate;
    EXPECT_FLOAT_EQ(volume->level, c.expected) << "rate " << c.rate;
  }
  // The step that lands on the target says so (the owner's script hears it), the rest do not.
  volume->level = 598.0f;
  volume->levelRate = 30.0f;
  // The step of 3 would reach 601, so it ends on 600 and reports the arrival. The next call starts
  // on the target and must not report it again.
  EXPECT_TRUE(zyn::MoveWaterLevel(*volume, 0.1f));
  EXPECT_FALSE(zyn::MoveWaterLevel(*volume, 0.1f)) << "at rest on its target";
}

// The level stays a finite number whatever it is asked: a step only ever moves it finitely
// toward its target, and values that are not finite are refused where they come in.
TEST_F(WaterVolumeTest, TheLevelStaysFiniteForEveryInput) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    float level, target, rate, seconds;
    float expected;
  };
  // Besides plain NaN and infinity, the table holds finite or zero inputs that turn bad in the
  // arithmetic: an infinite rate times 0 seconds is NaN, and the distance from -kMax to kMax
  // overflows to infinity. In these cases the level must stay exactly where it was.
  const Case steps[] = {
      {"NaN target", 500, kNaN, 30, 0.05f, 500},
      {"NaN rate", 500, 600, kNaN, 0.05f, 500},
      {"NaN time", 500, 600, 30, kNaN, 500},
      {"infinite target", 500, kInf, 30, 0.05f, 500},
      {"infinite rate", 500, 600, kInf, 0.05f, 500},
      {"infinite rate, no time", 500, 600, kInf, 0.0f, 500},
      {"a distance too far to measure", -kMax, kMax, kMax, 1.0f, -kMax},
      {"a finite step still moves", 500, 600, 30, 0.05f, 501.5f},
  };
  for (const Case& c : steps) {
    volume->level = c.level;
    volume->targetLevel = c.target;
    volume->levelRate = c.rate;
    zyn::MoveWaterLevel(*volume, c.seconds);
    EXPECT_EQ(volume->level, c.expected) << c.what;
  }

  // Two relocations near the largest float, then a level change at speed 0 (the level and
  // its target would pass infinity, the rate would become NaN).
  volume->level = volume->targetLevel = volume->level2 = volume->baseHeight = kBase;
  volume->levelRate = 0.0f;
  // One such move fits in a float, two would reach -1.8 times the largest value and overflow. The
  // second is therefore refused as a whole and the heights keep the result of the first.
  const Vector3 far{0.0f, 0.0f, -0.9f * kMax, 0.0f};
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evControlRelocateLocal"), &far);
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evControlRelocateLocal"), &far);
  EXPECT_EQ(volume->baseHeight, kBase - 0.9f * kMax) << "the second move, past the largest float, is refused";
  // A single bad component is enough: the points must not take on the NaN, although the heights
  // would only use z.
  const Vector3 notANumber{kNaN, 0.0f, 0.0f, 0.0f};
  zyn::Instance::SendMessage(pool, zyn::MakeEventId("evControlRelocateLocal"), &notANumber);
  EXPECT_EQ(volume->currentPointA.x, 0.0f);
  // The distance to 500 is itself still finite, but speed 0 asks for a hundred times that distance
  // per second, which is not. The target then falls back to the current level with a rate of 0.
  zyn::ChangeWaterLevel(*volume, 1, 500, 0);
  EXPECT_EQ(volume->levelRate, 0.0f) << "a target too far to measure leaves the level where it is";
  EXPECT_EQ(volume->targetLevel, volume->level);
  zyn::MoveWaterLevel(*volume, 1.0f / 30.0f);
  EXPECT_TRUE(std::isfinite(volume->level));

  zyn::Instance& lake = world.Add(602, &zyn::WaterVolumeMessage, &zyn::WaterVolumeQuery);
  lake.position = Vector3{0.0f, 0.0f, kInf, 0.0f};
  zyn::WaterVolumeFamily::Init(&lake, nullptr);
  EXPECT_EQ(zyn::FindWaterVolume(&lake), nullptr) << "a volume placed where no number is gets no record";
}

TEST(WaveClockTest, ResetsToZero) {
  // WaveClock returns a reference to shared state, so the value written here would carry over into
  // later code if the reset did not clear it.
  zyn::WaveClock() = 12.5f;
  zyn::ResetWaveClock();
  EXPECT_EQ(zyn::WaveClock(), 0.0f);
}

}  // namespace
