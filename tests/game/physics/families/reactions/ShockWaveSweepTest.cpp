// The travelling shock wave: which instances its front passes, once each, and where they are
// pushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/reactions/ShockWaveSweep.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"

namespace {

using zyn::Vector3;

// A straight wave 20 wide in four slices, 10 thick, moving 10 along -y this frame from a start
// at y = 20: it passes the box x in (-10, 10), y in (-10, 0), |z| < 5.
struct WaveScene : test::ThrownScene {
  WaveScene() {
    wave = &AddOther(1);
    sweep.frontPoints = nullptr;
    sweep.sliceEnables = enables;
    sweep.sliceCount = 4;
    sweep.hitList = hitList;
    sweep.hitListSize = 4;
    sweep.wave = wave;
    sweep.damage = 30.0f;
    sweep.start = {0, 20, 0, 0};
    sweep.previousFront = {0, 0, 0, 0};
    sweep.front = {0, -10, 0, 0};
    sweep.initialWidth = 20.0f;
    sweep.width = 20.0f;
    sweep.curvature = 0.0f;
    sweep.halfThickness = 5.0f;
    sweep.heightOffset = 0.0f;
    sweep.alwaysHit = nullptr;
    sweep.verticalFront = false;
    sweep.passOn = {{3, 4}, {5, 6, 7}, {8, 9, 10}};
    wave->objectData = &aimed;
  }
  // An instance whose reference point is its position (flag 0x10 without an aim point).
  zyn::Instance& Standing(uint32_t id, const Vector3& at) {
    zyn::Instance& instance = AddOther(id);
    instance.objectData = &aimed;
    instance.position = at;
    return instance;
  }
  // The instances hit, in slot order (the walk's order is the instance array's).
  std::vector<zyn::Instance*> HitTargets() const {
    std::vector<zyn::Instance*> out;
    for (const zyn::ShockWaveHit& hit : parts.hits) out.push_back(hit.target);
    std::sort(out.begin(), out.end(), [](const zyn::Instance* a, const zyn::Instance* b) {
      return a->handle.slotIndex < b->handle.slotIndex;
    });
    return out;
  }
  const zyn::ShockWaveHit* HitOn(const zyn::Instance& target) const {
    for (const zyn::ShockWaveHit& hit : parts.hits) {
      if (hit.target == &target) return &hit;
    }
    return nullptr;
  }

  zyn::ObjectData aimed = {.flagWord = zyn::kWaveAimPoint};
  zyn::ObjectData boned = {.flagWord = zyn::kWaveBonePoint};
  zyn::ObjectData bodied = {.flagWord = zyn::kWaveAimOrBody};
  uint8_t enables[4] = {1, 1, 1, 1};
  uint32_t hitList[4] = {};
  zyn::ShockWaveSweep sweep = {};
  zyn::Instance* wave = nullptr;
};

TEST(SweepShockWave, HitsWhatTheFrontPassedOnEnabledSlices) {
  WaveScene scene;
  zyn::Instance& passed = scene.Standing(10, {0, -5, 3, 0});
  scene.Standing(11, {0, -15, 0, 0});    // ahead of the front
  scene.Standing(12, {0, 5, 0, 0});      // behind where the front was
  scene.Standing(13, {12, -5, 0, 0});    // beside the front
  scene.Standing(14, {0, -5, 6, 0});     // above it
  zyn::Instance& edge = scene.Standing(15, {-7, -5, 0, 0});  // slice 0
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.HitTargets(), (std::vector<zyn::Instance*>{&passed, &edge}));
  const zyn::ShockWaveHit& hit = *scene.HitOn(passed);
  EXPECT_EQ(hit.wave, scene.wave);
  EXPECT_EQ(hit.damage, 30.0f);
  EXPECT_EQ(hit.passOn.words[2], 10u);
  EXPECT_EQ(hit.point.z, 3.0f);
  // The push lies flat, along the way back to where the wave started.
  EXPECT_NEAR(hit.push.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.push.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.push.z, 0.0f);
  EXPECT_NEAR(scene.HitOn(edge)->push.x, 7.0f / std::sqrt(7.0f * 7.0f + 25.0f * 25.0f), 1e-3f);

  scene.parts.hits.clear();
  scene.enables[0] = 0;  // a harmless slice
  scene.hitList[0] = scene.hitList[1] = 0;
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.HitTargets(), std::vector<zyn::Instance*>{&passed});
}

TEST(SweepShockWave, ABlastThatRemovesWhatItHitsLeavesTheWalkWhole) {
  WaveScene scene;
  scene.Standing(10, {-5, -5, 0, 0});
  scene.Standing(11, {0, -5, 0, 0});
  scene.Standing(12, {5, -5, 0, 0});
  scene.parts.removeHit = true;
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.parts.hits.size(), 3u);
}

TEST(SweepShockWave, EachInstanceIsHitOnceAndAFullListDropsItsOldest) {
  WaveScene scene;
  zyn::Instance& first = scene.Standing(10, {0, -5, 0, 0});
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.parts.hits.size(), 1u);
  EXPECT_EQ(scene.hitList[0], first.birthSerial);

  const uint32_t old[4] = {901, 902, 903, 904};
  std::copy(old, old + 4, scene.hitList);
  scene.parts.hits.clear();
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.parts.hits.size(), 1u);
  EXPECT_EQ(scene.hitList[0], 902u);
  EXPECT_EQ(scene.hitList[3], first.birthSerial);
}

TEST(SweepShockWave, ReferencePointsByObjectFlags) {
  WaveScene scene;
  const auto translated = [](const Vector3& at) {
    zyn::Matrix m;
    m.BuildTranslation(at);
    return m;
  };
  const Vector3 far = {500, 500, 0, 0};
  const Vector3 inside = {0, -5, 0, 0};
  // Flag 8: matrix entry 3, and nothing when there are too few matrices.
  zyn::Instance& boned = scene.Standing(10, far);
  boned.objectData = &scene.boned;
  scene.parts.matrices[&boned] = {translated(far), translated(far), translated(far), translated(inside)};
  zyn::Instance& fewMatrices = scene.Standing(11, inside);
  fewMatrices.objectData = &scene.boned;
  scene.parts.matrices[&fewMatrices] = {translated(inside), translated(inside), translated(inside)};
  // Flag 0x10: the aim point first.
  zyn::Instance& aimed = scene.Standing(12, far);
  scene.parts.aimPoints[&aimed] = inside;
  // Bit 0x100000: the fallback (matrix entry 1 of a mesh with bones) only for blast targets.
  zyn::Instance& target = scene.Standing(13, far);
  target.objectData = &scene.bodied;
  scene.parts.blastTargets[&target] = 1;
  scene.parts.bones[&target] = 2;
  scene.parts.matrices[&target] = {translated(far), translated(inside)};
  zyn::Instance& bystander = scene.Standing(14, inside);
  bystander.objectData = &scene.bodied;
  // No flags: passed over.
  zyn::Instance& plain = scene.Standing(15, inside);
  plain.objectData = nullptr;

  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.HitTargets(), (std::vector<zyn::Instance*>{&boned, &aimed, &target}));
  EXPECT_EQ(scene.HitOn(boned)->point.y, -5.0f);
}

TEST(SweepShockWave, TheAlwaysHitInstanceIsPushedAlongTheTravel) {
  WaveScene scene;
  zyn::Instance& always = scene.Standing(10, {400, 400, 0, 0});
  scene.sweep.alwaysHit = &always;
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  ASSERT_EQ(scene.parts.hits.size(), 1u);
  EXPECT_NEAR(scene.parts.hits[0].push.y, 1.0f, 1e-3f);  // back along the travel, as the frame's depth axis
}

TEST(SweepShockWave, TheFrontCurvesBackByTheCurvature) {
  WaveScene scene;
  Vector3 points[5];
  scene.sweep.frontPoints = points;
  scene.sweep.curvature = 0.1f;
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  const float xs[5] = {-10, -5, 0, 5, 10};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(points[i].x, xs[i], 5e-3f);  // the frame's axes are fast normalisations
    EXPECT_NEAR(points[i].y, -10.0f + 0.1f * xs[i] * xs[i], 1e-2f);
  }
  // Behind the front's curve at its middle slice: hit; in front of its curve at the edge: not.
  zyn::Instance& middle = scene.Standing(10, {0, -9, 0, 0});
  scene.Standing(11, {-9, -9, 0, 0});
  scene.parts.hits.clear();
  ASSERT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_EQ(scene.HitTargets(), std::vector<zyn::Instance*>{&middle});
}

TEST(SweepShockWave, AnUnboundedWidthPlacesNothingInASlice) {
  WaveScene scene;
  scene.Standing(10, {0, -5, 0, 0});
  scene.sweep.width = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(zyn::SweepShockWave(scene.sweep));
  EXPECT_TRUE(scene.parts.hits.empty());
}

TEST(SweepShockWave, RefusesWhatHasNoFrontSlicesOrDamage) {
  struct Case {
    const char* name;
    void (*change)(zyn::ShockWaveSweep&);
  };
  const Case cases[] = {
      {"no damage", [](zyn::ShockWaveSweep& s) { s.damage = 0.0f; }},
      {"no slices", [](zyn::ShockWaveSweep& s) { s.sliceCount = 0; }},
      {"no hit list", [](zyn::ShockWaveSweep& s) { s.hitListSize = 0; }},
      {"did not move", [](zyn::ShockWaveSweep& s) { s.front = s.previousFront; }},
      {"vertical front moving straight up", [](zyn::ShockWaveSweep& s) {
         s.verticalFront = true;
         s.front = {0, 0, 10, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveScene scene;
    scene.Standing(10, {0, -5, 0, 0});
    c.change(scene.sweep);
    EXPECT_FALSE(zyn::SweepShockWave(scene.sweep));
    EXPECT_TRUE(scene.parts.hits.empty());
  }
}

}  // namespace
