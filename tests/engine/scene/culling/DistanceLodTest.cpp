/*
 * Checks the function that decides whether an entity is drawn at its distance and which
 * level-of-detail distance is stored for it. The entity's mask is tested first; then the distance
 * to the focus point or bounds is scaled by the process factor and view scale and offset by a
 * bias. Entities with a visibility record have that value scaled and offset again and compared
 * with a range. Hand-worked cases cover each step, and a double-precision reference is then
 * compared with the function on random entities. The factor is a global, so each test sets it
 * through a scoped object.
 */
#include "engine/scene/culling/DistanceLodTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/render/models/LodFactor.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Capsule;
using culling_test::Sphere;
using culling_test::V;
using zyn::BasicCullingVolume;
using zyn::CullingContext;
using zyn::EntityCullData;
using zyn::Vector4;

// A rejected entity must leave the output alone. Stored distances are clamped at zero, so a
// negative marker cannot be mistaken for a result.
constexpr float kUntouched = -123.0f;
constexpr uint32_t kModeNeverUp = 1u << EntityCullData::kLodModeShift;
constexpr uint32_t kModeNeverDown = 2u << EntityCullData::kLodModeShift;

// Restores the global factor when the scope ends, even when an assertion returns early, so one
// test's factor cannot leak into the next.
class ScopedLodFactor {
 public:
  explicit ScopedLodFactor(float factor) : saved_(zyn::LodFactor) { zyn::LodFactor = factor; }
  ~ScopedLodFactor() { zyn::LodFactor = saved_; }

 private:
  float saved_;
};

// The axes are half axes: their directions turn the box and their lengths are its half extents.
BasicCullingVolume Box(const Vector4& centre, const Vector4& a0, const Vector4& a1, const Vector4& a2) {
  BasicCullingVolume v{};
  v.box = {{a0, a1, a2}, centre};
  v.kind = zyn::kVolumeOrientedBox;
  return v;
}

// By default the entity passes: its mask matches the filter that Eye sets, no flag bits are on,
// and the range of 0 to 1e9 with a scale of 1 lets ordinary distances through. Each test changes
// just the fields it is about.
EntityCullData Entity(const Vector4& focus) {
  EntityCullData entity{};
  entity.worldBounds = Sphere(focus, 1.0f);
  entity.focusPoint = focus;
  entity.entityMask = 0x5;
  entity.fadeMaximum = 1.0e9f;
  entity.fadeScale = 1.0f;
  return entity;
}

CullingContext Eye(const Vector4& eye) {
  CullingContext context;
  context.eyePoint = eye;
  context.drawFilterMask = 0x1;
  context.drawFilterValue = 0x1;
  return context;
}

// The filter written from its definition in double precision, the box distance measured in
// the box's own frame.
double ReferenceTransform(double x, double scale, uint32_t mode) {
  // One mode bit caps the process factor at 1 and the other raises it to at least 1; with both set
  // it is exactly 1. The view scale is multiplied in afterwards and is not held by the mode.
  double k = zyn::LodFactor;
  if ((mode & 1u) != 0) k = std::min(k, 1.0);
  if ((mode & 2u) != 0) k = std::max(k, 1.0);
  const double f = k * scale;
  // A combined factor up to 1 shrinks the whole distance. A larger one stretches just the part
  // beyond 2000: with a factor of 4, 3000 becomes 2000 + 4 * 1000 = 6000, while 1500 stays 1500.
  if (f <= 1.0) return f * x;
  const double c = std::min(x, 2000.0);
  return c + f * (x - c);
}

double ReferenceDistance(const EntityCullData& e, const Vector4& eye) {
  const double px = eye.x, py = eye.y, pz = eye.z;
  if ((e.bits & EntityCullData::kDistanceToBounds) == 0) {
    return std::sqrt((e.focusPoint.x - px) * (e.focusPoint.x - px) + (e.focusPoint.y - py) * (e.focusPoint.y - py) +
                     (e.focusPoint.z - pz) * (e.focusPoint.z - pz));
  }
  const BasicCullingVolume& b = e.worldBounds;
  if (b.kind == zyn::kVolumeSphere) {
    const double d = std::sqrt((b.sphere.x - px) * (b.sphere.x - px) + (b.sphere.y - py) * (b.sphere.y - py) +
                               (b.sphere.z - pz) * (b.sphere.z - pz));
    return std::max(d - b.sphere.w, 0.0);
  }
  // Kinds other than spheres and boxes have no distance here and count as touching the eye.
  if (b.kind != zyn::kVolumeOrientedBox) return 0.0;
  const double d[3] = {px - b.box.centre.x, py - b.box.centre.y, pz - b.box.centre.z};
  double outside = 0.0;
  for (const Vector4& axis : b.box.axes) {
    // The axis's length serves twice: it normalises the projection and is also the half extent to
    // subtract. For a box centred 10 away with a half extent of 2, the eye lies 8 beyond the face;
    // an eye within all three extents gives 0.
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    const double along = (d[0] * axis.x + d[1] * axis.y + d[2] * axis.z) / length;
    const double beyond = std::max(std::fabs(along) - length, 0.0);
    outside += beyond * beyond;
  }
  return std::sqrt(outside);
}

TEST(DistanceLodTest, TheEntityMaskIsTestedBeforeAnyDistance) {
  const ScopedLodFactor factor(1.0f);
  // A distance that would be NaN and a range that would reject: the filter answers first.
  EntityCullData entity = Entity(V(std::numeric_limits<float>::quiet_NaN(), 0, 0));
  entity.bits = EntityCullData::kUsesVisibilityRecord;
  entity.fadeMinimum = 1.0e9f;
  const struct {
    uint32_t mask;
    uint32_t filterMask;
    uint32_t filterValue;
  } cases[] = {{0x4, 0x1, 0x1}, {0x5, 0x5, 0x1}, {0x0, 0x0, 0x1}, {0xFFFFFFFF, 0x0F, 0x0E}};
  for (const auto& c : cases) {
    // In each case the masked entity bits differ from the wanted value: 0x4 & 0x1 is 0, 0x5 & 0x5
    // is 5, 0 & 0 is 0 against 1, and the last gives 0x0F against 0x0E.
    entity.entityMask = c.mask;
    CullingContext context = Eye(V(0, 0, 0));
    context.drawFilterMask = c.filterMask;
    context.drawFilterValue = c.filterValue;
    float lod = kUntouched;
    EXPECT_FALSE(zyn::DistanceLodTest(entity, context, lod)) << c.mask;
    EXPECT_EQ(lod, kUntouched) << c.mask;
  }
  // A passing mask with an empty filter: every entity is drawn.
  entity = Entity(V(3, 4, 0));
  CullingContext open = Eye(V(0, 0, 0));
  // With both words zero the comparison is 0 == 0 whatever the entity's mask holds. The stored 5
  // is the plain 3-4-5 distance.
  open.drawFilterMask = open.drawFilterValue = 0;
  float lod = kUntouched;
  EXPECT_TRUE(zyn::DistanceLodTest(entity, open, lod));
  EXPECT_FLOAT_EQ(lod, 5.0f);
}

TEST(DistanceLodTest, NegativeTransformedDistancesAreClampedToZero) {
  const ScopedLodFactor factor(1.0f);
  const CullingContext context = Eye(V(0, 0, 0));
  EntityCullData entity = Entity(V(30, 40, 0));  // distance 50
  // The bias is added before the fade scale and fade bias, and the clamp comes before the range
  // test. The last row gives (50 + 10) * 2 + 5 = 125; the one before it gives (50 - 80) * -1 = 30,
  // which a clamp made too early would have turned into 0.
  const struct {
    uint8_t bits;
    float lodBias;
    float fadeScale;
    float fadeBias;
    float fadeMinimum;
    bool passes;
    float stored;
  } cases[] = {
      {0, -80.0f, 1.0f, 0.0f, 0.0f, true, 0.0f},                                         // bias below the distance
      {EntityCullData::kUsesVisibilityRecord, 0.0f, 1.0f, -60.0f, 0.0f, true, 0.0f},     // clamped, then in range
      {EntityCullData::kUsesVisibilityRecord, 0.0f, 1.0f, -60.0f, 0.5f, false, 0.0f},    // clamped below the minimum
      {EntityCullData::kUsesVisibilityRecord, 0.0f, -1.0f, 0.0f, 0.0f, true, 0.0f},      // a negative scale
      {EntityCullData::kUsesVisibilityRecord, -80.0f, -1.0f, 0.0f, 0.0f, true, 30.0f},   // two negatives
      {EntityCullData::kUsesVisibilityRecord, 10.0f, 2.0f, 5.0f, 125.0f, true, 125.0f},  // on the minimum
  };
  for (const auto& c : cases) {
    entity.bits = c.bits;
    entity.fadeScale = c.fadeScale;
    entity.fadeBias = c.fadeBias;
    entity.fadeMinimum = c.fadeMinimum;
    CullingContext biased = context;
    biased.lodBias = c.lodBias;
    float lod = kUntouched;
    EXPECT_EQ(zyn::DistanceLodTest(entity, biased, lod), c.passes) << c.lodBias << " " << c.fadeBias;
    EXPECT_EQ(lod, c.passes ? c.stored : kUntouched) << c.lodBias << " " << c.fadeBias;
  }
}

TEST(DistanceLodTest, TheVisibilityRangeIsInclusiveAndANaNPasses) {
  const ScopedLodFactor factor(1.0f);
  EntityCullData entity = Entity(V(0, 0, 100));
  entity.bits = EntityCullData::kUsesVisibilityRecord;
  entity.fadeMinimum = 50.0f;
  entity.fadeMaximum = 100.0f;
  float lod = kUntouched;
  EXPECT_TRUE(zyn::DistanceLodTest(entity, Eye(V(0, 0, 0)), lod));
  EXPECT_EQ(lod, 100.0f);
  lod = kUntouched;
  // One unit further back makes the distance 101, just past the inclusive maximum of 100.
  EXPECT_FALSE(zyn::DistanceLodTest(entity, Eye(V(0, 0, -1)), lod));
  EXPECT_EQ(lod, kUntouched);

  // From this eye the entity was rejected a moment ago. A NaN compares false with both ends of the
  // range, so neither end rejects it and the NaN itself is stored.
  entity.fadeScale = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(zyn::DistanceLodTest(entity, Eye(V(0, 0, -1)), lod));
  EXPECT_TRUE(std::isnan(lod));
}

TEST(DistanceLodTest, DistancesToTheBoundsByKind) {
  const ScopedLodFactor factor(1.0f);
  // If the focus point were used by mistake, the stored value would be 100, which no case expects.
  EntityCullData entity = Entity(V(100, 0, 0));  // the focus point stays far away
  entity.bits = EntityCullData::kDistanceToBounds;
  const CullingContext context = Eye(V(0, 0, 0));
  const struct {
    BasicCullingVolume bounds;
    float expected;
  } cases[] = {
      {Sphere(V(0, 10, 0), 4.0f), 6.0f},
      {Sphere(V(1, 1, 0), 4.0f), 0.0f},  // the eye inside
      {Box(V(0, 0, 10), V(2, 0, 0), V(0, 2, 0), V(0, 0, 2)), 8.0f},
      {Box(V(0, 0, 0), V(2, 2, 0), V(-1, 1, 0), V(0, 0, 1)), 0.0f},  // the eye inside a turned box
      {Capsule(V(0, 50, 0), V(1, 0, 0), 1.0f, 2.0f), 0.0f},           // kinds without a distance
  };
  for (const auto& c : cases) {
    entity.worldBounds = c.bounds;
    float lod = kUntouched;
    EXPECT_TRUE(zyn::DistanceLodTest(entity, context, lod));
    EXPECT_NEAR(lod, c.expected, 1e-4f) << c.bounds.kind;
  }
}

TEST(DistanceLodTest, TheLodModeHoldsTheProcessFactorToOne) {
  const CullingContext context = Eye(V(0, 0, 0));
  // At distance 3000 the never-up mode turns a factor of 4 into 1 and leaves 0.25 alone, and the
  // never-down mode does the reverse. Where the factor becomes 1, the distance comes back
  // unchanged.
  const struct {
    float factor;
    uint32_t mode;
    float expected;  // at distance 3000
  } cases[] = {
      {4.0f, 0, 2000.0f + 4.0f * 1000.0f}, {4.0f, kModeNeverUp, 3000.0f}, {4.0f, kModeNeverDown, 6000.0f},
      {0.25f, 0, 750.0f},                  {0.25f, kModeNeverUp, 750.0f}, {0.25f, kModeNeverDown, 3000.0f},
  };
  for (const auto& c : cases) {
    const ScopedLodFactor factor(c.factor);
    EntityCullData entity = Entity(V(0, 3000, 0));
    entity.packedWord = c.mode | 0x0F;  // the other bits of the word do not matter
    float lod = kUntouched;
    EXPECT_TRUE(zyn::DistanceLodTest(entity, context, lod));
    EXPECT_FLOAT_EQ(lod, c.expected) << c.factor << " " << c.mode;
  }
}

TEST(DistanceLodTest, AnswersAndDistancesMatchTheReferenceOnRandomEntities) {
  // The fixed seed makes the run repeatable, so the index printed on a failure leads back to the
  // same entity.
  std::mt19937 random(170127);
  std::uniform_real_distribution<float> coordinate(-3000.0f, 3000.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> size(0.5f, 200.0f);
  const float factors[] = {0.25f, 1.0f, 2.0f, 4.0f};
  int passed = 0;
  int rejected = 0;
  for (int i = 0; i < 4000; ++i) {
    const ScopedLodFactor factor(factors[i % 4]);
    EntityCullData entity = Entity(V(coordinate(random), coordinate(random), coordinate(random)));
    entity.entityMask = random() & 0xF;
    entity.bits = static_cast<uint8_t>(random() & 0x3);
    entity.packedWord = static_cast<uint32_t>(random());
    entity.fadeScale = 0.5f + 1.5f * std::fabs(unit(random));
    entity.fadeBias = 200.0f * unit(random);
    entity.fadeMinimum = 3000.0f * std::fabs(unit(random));
    // The maximum is built on top of the minimum, so the range is never reversed.
    entity.fadeMaximum = entity.fadeMinimum + 6000.0f * std::fabs(unit(random));
    switch (random() % 3) {
      case 0:
        entity.worldBounds = Sphere(entity.focusPoint, size(random));
        break;
      case 1: {
        // A turned box: two perpendicular axes in the xy plane and z.
        const float angle = 3.0f * unit(random);
        const float a = size(random), b = size(random);
        // The two axes in the plane are perpendicular for any angle, because the products of their
        // components cancel. The reference's per-axis distance holds only for such a box.
        entity.worldBounds = Box(entity.focusPoint, V(a * std::cos(angle), a * std::sin(angle), 0),
                                 V(-b * std::sin(angle), b * std::cos(angle), 0), V(0, 0, size(random)));
        break;
      }
      default:
        entity.worldBounds = Capsule(entity.focusPoint, V(0, 0, 1), size(random), size(random));
    }
    CullingContext context = Eye(V(coordinate(random), coordinate(random), coordinate(random)));
    context.drawFilterMask = random() & 0x3;
    // A wanted bit outside the mask could never match, so the value is drawn from within the mask;
    // otherwise many more entities would fail before their distance mattered.
    context.drawFilterValue = random() & context.drawFilterMask;
    context.lodBias = 500.0f * unit(random);
    context.viewScale = 0.5f + std::fabs(unit(random));

    const bool maskPasses = (entity.entityMask & context.drawFilterMask) == context.drawFilterValue;
    // The shift binds tighter than the mask, so this takes the two mode bits of the word. The bias
    // is added after the transform and is not scaled by it.
    double v = ReferenceTransform(ReferenceDistance(entity, context.eyePoint), context.viewScale,
                                  entity.packedWord >> EntityCullData::kLodModeShift & 3u) +
               context.lodBias;
    bool expected = maskPasses;
    if ((entity.bits & EntityCullData::kUsesVisibilityRecord) != 0) {
      v = std::max(v * entity.fadeScale + entity.fadeBias, 0.0);
      // Values within rounding of a range end may go either way.
      const double tolerance = 1e-3 * std::max(1.0, std::fabs(v));
      // The reference works in doubles, so close to a range end rounding alone could change the
      // answer. Such entities are skipped and counted in neither total.
      if (std::fabs(v - entity.fadeMinimum) < tolerance || std::fabs(v - entity.fadeMaximum) < tolerance) continue;
      expected = expected && v >= entity.fadeMinimum && v <= entity.fadeMaximum;
    } else {
      v = std::max(v, 0.0);
    }
    float lod = kUntouched;
    ASSERT_EQ(zyn::DistanceLodTest(entity, context, lod), expected) << i;
    if (expected) {
      // The tolerance grows with the value, since float error does too, but never falls below
      // 0.001.
      EXPECT_NEAR(lod, v, 1e-3 * std::max(1.0, v)) << i;
      ++passed;
    } else {
      EXPECT_EQ(lod, kUntouched) << i;
      ++rejected;
    }
  }
  // Both answers were seen many times.
  EXPECT_GT(passed, 500);
  // Both totals have a floor, so the comparison cannot pass by having drawn or rejected almost
  // everything.
  EXPECT_GT(rejected, 500);
}

}  // namespace
