// The wall-crawl measures: the surface test (too flat a surface, one her motion approaches
// too obliquely, her facing within and past its limit, a still body taking her forward
// direction), the height above ground, and the attach sweep with its samples, its reach, its
// either-pair rule, its choice between alternatives and its grace after a success; and the
// bone position predicted ahead of her flight.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/WallCrawlProbes.h"
#include "tests/game/player/handlers/FakeFallWorld.h"

namespace wall_crawl_measures_test {

using namespace test_wall_crawl;
using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;
namespace WallCrawl = zyn::WallCrawl;

TEST(WallCrawlMeasures, CanAttachToSurface) {
  // Approach 60 degrees (the top byte of the word at 2496), steepness 30 and facing 45 (the
  // first two bytes at 2500).
  const uint32_t approach = 60u << 24, rest = 30u | (45u << 8);
  float a, b;
  std::memcpy(&a, &approach, sizeof a);
  std::memcpy(&b, &rest, sizeof b);
  ActivityRig rig({{2496, a}, {2500, b}});
  // She faces (0, -1, 0); a wall ahead of her has the normal (0, 1, 0).
  struct Case {
    zyn::Vector3 normal;
    zyn::Vector3 velocity;
    bool attach;
  };
  const Case cases[] = {
      {{0, 1, 0, 0}, {0, 0, 0, 0}, true},              // still: her forward meets it square
      {{0, 0.8f, 0.6f, 0}, {0, 0, 0, 0}, false},        // |z| 0.6 reaches sin 30
      {{0, 1, 0.4f, 0}, {0, 0, 0, 0}, true},            // steep enough
      {{1, 0, 0, 0}, {0, 0, 0, 0}, false},              // beside her: the approach fails
      {{-1, 0, 0, 0}, {5, 0, 0, 0}, false},             // moving into it, but facing past 45
      {{-0.5f, 0.866f, 0, 0}, {3, -5.2f, 0, 0}, true},  // 30 degrees off her facing
      {{0, 1, 0, 0}, {0, 5, 0, 0}, false},              // moving away from it
  };
  for (const Case& c : cases) {
    rig.SetBodyVelocity(c.velocity);
    EXPECT_EQ(zyn::WallCrawl::CanAttachToSurface(*rig.player, c.normal), c.attach) << c.normal.x << " " << c.normal.y;
  }
}

TEST(WallCrawlMeasures, IsHighAboveGround) {
  struct Case {
    bool element;
    bool hit;
    float groundZ;
    bool high;
  };
  const Case cases[] = {
      {false, false, 0.0f, true},   // no ground probe: the minimum + 100
      {true, false, 0.0f, true},    // it finds no ground
      {true, true, -30.0f, false},  // 30 above, the minimum 50
      {true, true, -50.0f, false},  // exactly the minimum is not above it
      {true, true, -80.0f, true},
  };
  for (const Case& c : cases) {
    CrawlProbes probes;
    CrawlTuning tuning;
    tuning.Float(2504, 50.0f);
    ActivityRig rig(tuning.Floats());
    rig.hero->position = {};
    if (c.element) {
      zyn::PlayerProbeResult ground;
      ground.hit = c.hit ? 1 : 0;
      ground.point = {0.0f, 0.0f, c.groundZ, 0.0f};
      probes.elements[kGround] = ground;
    }
    EXPECT_EQ(WallCrawl::IsHighAboveGround(*rig.player), c.high) << c.element << c.hit << c.groundZ;
  }
}

// The sweep's rig: samples and span as given, her reach the default 50.
struct SweepRig {
  explicit SweepRig(int16_t samples = 1, float span = 0.0f) : rig(Tuning(samples, span).Floats()) {
    rig.hero->position = {};
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
    rig.SetBodyVelocity({});
  }
  static CrawlTuning Tuning(int16_t samples, float span) {
    CrawlTuning t;
    t.Word16(3112, static_cast<uint16_t>(samples));
    t.Float(3108, span);
    return t;
  }
  /// A surface probe on the wall ahead at a distance.
  void On(int32_t element, const Vector3& point, float distance = 20.0f, const Vector3& normal = {0, 1, 0, 0}) {
    zyn::PlayerProbeResult r = Surface(point, normal);
    r.distance = distance;
    probes.elements[element] = r;
  }
  void FourOn() {
    On(kSweepA, {10, -20, 60, 0});
    On(kSweepB, {-10, -20, 60, 0});
    On(kSweepC, {10, -20, 40, 0});
    On(kSweepD, {-10, -20, 40, 0});
  }
  CrawlProbes probes;
  ActivityRig rig;
};

TEST(WallCrawlMeasures, SweepAttachNeedsEveryProbeOnTheWallWithinReach) {
  {
    SweepRig s;
    s.FourOn();
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachPossible);
    const zyn::WallCrawlRecord& crawl = s.rig.player->wallCrawl;
    EXPECT_TRUE(Near(crawl.surfacePoint, {0, -20, 50, 0}));
    EXPECT_TRUE(Near(crawl.surfaceNormal, {0, 1, 0, 0}));
    EXPECT_EQ(crawl.attachTime, s.rig.clock.playMs);
    EXPECT_EQ(s.probes.origins.size(), 1u) << "one sample at her position without the sweep";
  }
  {
    // One probe beyond the reach: no attach, unless the reach is raised.
    SweepRig s;
    s.FourOn();
    s.On(kSweepB, {-10, -60, 60, 0}, 60.0f);
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachNone);
    s.rig.SetFloat(623, 70.0f);
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachPossible);
  }
  {
    // A surface that cannot be crawled does not count.
    SweepRig s;
    s.FourOn();
    s.probes.elements[kSweepD].flags = 0;
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachNone);
    // Either pair: the first pair (3070, 3072) is enough... and so is one alternative alone.
    s.probes.elements[kSweepD].flags = zyn::PlayerProbeResult::kCrawlable;
    s.probes.elements.erase(kSweepA);
    s.probes.elements.erase(kSweepB);
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachNone);
    EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, true), WallCrawl::kAttachPossible);
  }
}

// Her contact conditions (entries 204, 205 and 207) ask the status reads for her contact class:
// the attach sweep, swept along her motion for 205, either surface pair sufficing for 207.
TEST(WallCrawlMeasures, TheStatusReadsClassifyHerContactByTheAttachSweep) {
  zyn::LeastPlayerStatusReads reads;
  {
    SweepRig s(3, 10.0f);
    EXPECT_EQ(reads.ClassifyContact(*s.rig.hero, false, false), WallCrawl::kAttachNone) << "no wall ahead";
    EXPECT_EQ(s.probes.origins.size(), 1u) << "unswept: one sample at her position";
    s.probes.origins.clear();
    EXPECT_EQ(reads.ClassifyContact(*s.rig.hero, true, false), WallCrawl::kAttachNone);
    EXPECT_EQ(s.probes.origins.size(), 3u) << "swept: every sample of her flight";
  }
  {
    SweepRig s;
    s.On(kSweepC, {10, -20, 40, 0});
    s.On(kSweepD, {-10, -20, 40, 0});
    EXPECT_EQ(reads.ClassifyContact(*s.rig.hero, false, false), WallCrawl::kAttachNone) << "one pair of four";
    EXPECT_EQ(reads.ClassifyContact(*s.rig.hero, false, true), WallCrawl::kAttachPossible) << "either pair";
  }
  {
    SweepRig s;
    s.FourOn();
    EXPECT_EQ(reads.ClassifyContact(*s.rig.hero, false, false), WallCrawl::kAttachPossible);
  }
}

TEST(WallCrawlMeasures, SweepAttachKeepsTheAlternativeThatFacesHerForwardMore) {
  SweepRig s;
  // She faces (0, -1, 0): the dot of (0.6, -0.8) is 0.8, of (0, 1) -1.
  s.On(kSweepAltA, {0, -20, 50, 0}, 20.0f, {0, 1, 0, 0});
  s.On(kSweepAltB, {5, -20, 50, 0}, 20.0f, {0.6f, -0.8f, 0, 0});
  EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, true), WallCrawl::kAttachPossible);
  EXPECT_TRUE(Near(s.rig.player->wallCrawl.surfaceNormal, {0.6f, -0.8f, 0, 0}));
  EXPECT_TRUE(Near(s.rig.player->wallCrawl.surfacePoint, {5, -20, 50, 0}));
}

TEST(WallCrawlMeasures, SweepAttachSamplesHerFlight) {
  SweepRig s(3, 10.0f);
  s.rig.SetBodyVelocity({1.0f, 0.0f, 0.0f, 0.0f});
  static_cast<zyn::BallisticComponent*>(s.rig.hero->ballistic)->acceleration = {0.0f, 0.0f, -2.0f, 0.0f};
  // Only the last sample, 10 frames on, reaches the wall.
  s.FourOn();
  s.probes.atOrigin = [](int32_t, const Vector3& origin, zyn::PlayerProbeResult* r) {
    if (origin.x < 9.0f) r->hit = 0;
  };
  EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, true, false), WallCrawl::kAttachPossible);
  ASSERT_EQ(s.probes.origins.size(), 3u);
  EXPECT_TRUE(Near(s.probes.origins[0], {0, 0, 0, 0}));
  EXPECT_TRUE(Near(s.probes.origins[1], {5, 0, -25, 0}));
  EXPECT_TRUE(Near(s.probes.origins[2], {10, 0, -100, 0}));
  EXPECT_EQ(s.probes.forced, 18u) << "every sample forces its six probes";

  // No samples: no attach, nothing probed.
  SweepRig none(0, 10.0f);
  none.FourOn();
  EXPECT_EQ(WallCrawl::SweepAttach(*none.rig.player, true, false), WallCrawl::kAttachNone);
  EXPECT_TRUE(none.probes.reads.empty());
}

TEST(WallCrawlMeasures, SweepAttachOutlastsFlickeringProbesFor66Ms) {
  SweepRig s;
  s.FourOn();
  ASSERT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachPossible);
  const uint32_t success = s.rig.clock.playMs;
  s.probes.elements[kSweepA].hit = 0;  // three of four: the probes disagree
  s.rig.clock.playMs = success + 66;
  EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachPossible);
  s.rig.clock.playMs = success + 67;
  EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachNone);
  // With nothing found at all there is no grace.
  s.probes.elements.clear();
  s.rig.clock.playMs = success + 10;
  EXPECT_EQ(WallCrawl::SweepAttach(*s.rig.player, false, false), WallCrawl::kAttachNone);
  EXPECT_EQ(s.rig.player->wallCrawl.attachTime, success) << "a miss keeps the last success";
}

// Her crawl reference bone (node 1) at (10, 20, 130) with its backward row as given; her own
// heading 0 faces (0, -1, 0). Her launch is (0, -3, 4) in her frame: speed 5.
struct PredictRig {
  explicit PredictRig(const Vector3& boneBackward) : rig(Tuning().Floats()) {
    rig.hero->position = {};
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
    transform = zyn::TransformComponent::Of(rig.hero);
    if (transform == nullptr) transform = zyn::TransformComponent::Create(*rig.hero);
    bones[1].m[1][0] = boneBackward.x;
    bones[1].m[1][1] = boneBackward.y;
    bones[1].m[1][2] = boneBackward.z;
    bones[1].m[3][0] = 10.0f;
    bones[1].m[3][1] = 20.0f;
    bones[1].m[3][2] = 130.0f;
    transform->SetMatrices(bones, 2);
    rig.player->candidateTarget.candidateVelocity = {0.0f, -3.0f, 4.0f, 0.0f};
  }
  ~PredictRig() {
    transform->current = nullptr;
    transform->matrixCount = 0;
  }
  static CrawlTuning Tuning() {
    CrawlTuning t;
    t.Int(944, 1);
    return t;
  }
  /// The end `frames` ahead.
  Vector3 End(float frames) {
    Vector3 start, end;
    WallCrawl::PredictBonePosition(*rig.player, frames, &start, &end);
    EXPECT_TRUE(Near(start, {10, 20, 130, 0}, kPredictTolerance)) << "the start is the bone";
    return end;
  }
  /// Directions are normalised by the fast estimate.
  static constexpr float kPredictTolerance = 0.02f;
  ActivityRig rig;
  zyn::TransformComponent* transform = nullptr;
  zyn::Matrix bones[2] = {};
  test_flight::FakeFallWorld world;
  zyn::MarkupKindTuning record{};
};

TEST(WallCrawlMeasures, PredictBonePositionAlongTheBoneOrHerHeading) {
  const float fall = 0.5f * zyn::kDefaultGravity * 16.0f;  // four frames of gravity
  struct Case {
    bool hasRecord;
    float recordSpeed;
    Vector3 end;
  };
  // The bone's backward row (-0.6, 0, 0.8) leans back and up: its level forward is +x.
  const Case cases[] = {
      {false, 0.0f, {30, 20, 130 + fall, 0}},   // no jump record: along the bone
      {true, 4.95f, {30, 20, 130 + fall, 0}},   // her launch outruns the record by only 0.05
      {true, 4.8f, {10, 0, 130 + fall, 0}},     // by 0.2: her heading, (0, -1, 0)
      {true, 0.0f, {10, 0, 130 + fall, 0}},     // a record without a speed of its own
  };
  for (const Case& c : cases) {
    PredictRig p({-0.6f, 0.0f, 0.8f, 0.0f});
    p.world.trackingLimit = c.recordSpeed;
    if (c.hasRecord) p.rig.player->candidateTarget.jumpRecord = &p.record;
    EXPECT_TRUE(Near(p.End(4.0f), c.end, PredictRig::kPredictTolerance)) << c.hasRecord << " " << c.recordSpeed;
  }
}

TEST(WallCrawlMeasures, PredictBonePositionEdges) {
  const float fall = 0.5f * zyn::kDefaultGravity * 9.0f;
  {
    // A bone pointing straight up has no level forward: only gravity carries the point.
    PredictRig p({0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(p.End(3.0f), {10, 20, 130 + fall, 0}, PredictRig::kPredictTolerance));
  }
  {
    // Without a launch she only falls, whatever the direction.
    PredictRig p({-0.6f, 0.0f, 0.8f, 0.0f});
    p.rig.player->candidateTarget.candidateVelocity = {};
    EXPECT_TRUE(Near(p.End(3.0f), {10, 20, 130 + fall, 0}, PredictRig::kPredictTolerance));
    EXPECT_TRUE(Near(p.End(0.0f), {10, 20, 130, 0}, PredictRig::kPredictTolerance)) << "no frames ahead: the bone itself";
  }
  {
    // Heading pi/2 faces (1, 0, 0); the speed is the launch's length, not its level part.
    PredictRig p({0.0f, 1.0f, 0.0f, 0.0f});
    p.rig.hero->rotation.z = zyn::kPi * 0.5f;
    p.rig.player->candidateTarget.jumpRecord = &p.record;
    p.world.trackingLimit = 1.0f;
    EXPECT_TRUE(Near(p.End(3.0f), {25, 20, 130 + fall, 0}, PredictRig::kPredictTolerance));
  }
}

}  // namespace wall_crawl_measures_test
