/*
 * Checks an ordering of values by magnitude and the filling of an impact record. The comparison
 * depends just on its two arguments and runs from a table. The impact record persists between
 * calls, so its fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/world/surfaces/ImpactRecord.h"
#include "engine/world/MagnitudeOrder.h"

namespace zyn {
namespace {

// Magnitudes less than 3 apart count as close, and the larger tie-break then goes first. From 3 on
// the smaller magnitude wins: -10 and 2 are 10 and 2 in magnitude, 8 apart, so 2 goes first
// although its tie-break is 0 against 9.
TEST(CompareByMagnitudeTest, ToleranceDecidesBetweenTieBreakAndMagnitude) {
  struct Case {
    MagnitudeKey a;
    MagnitudeKey b;
    bool aFirst;
  };
  const Case cases[] = {
      {{1.0f, 5}, {3.9f, 2}, true},    // 2.9 apart: larger tie-break first
      {{1.0f, 2}, {3.9f, 5}, false},
      {{-1.0f, 5}, {3.9f, 2}, true},   // signs do not count
      {{1.0f, 2}, {4.0f, 5}, true},    // 3.0 apart: smaller magnitude first
      {{4.0f, 5}, {1.0f, 2}, false},
      {{-10.0f, 9}, {2.0f, 0}, false},
      {{2.0f, 3}, {2.0f, 3}, false},   // equal records: neither first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareByMagnitude(c.a, c.b), c.aFirst) << c.a.value << " " << c.b.value;
  }
}

class ImpactRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetImpactRecord(); }
  void TearDown() override { ResetImpactRecord(); }
};

// With no position passed, y = 2 is taken from the victim; the two null vectors become zero and do
// not stop the record from being valid.
TEST_F(ImpactRecordTest, MissingPositionComesFromTheInstanceAndMissingVectorsAreZero) {
  Instance victim;
  victim.position = {1.0f, 2.0f, 3.0f, 1.0f};
  const Vector3 point = {4.0f, 5.0f, 6.0f, 1.0f};
  EXPECT_FALSE(GetImpactRecord().valid);
  const ImpactRecord& record = SetImpactRecord(7, &victim, nullptr, &point, nullptr, nullptr, 40);
  EXPECT_TRUE(record.valid);
  EXPECT_EQ(record.instance, &victim);
  EXPECT_EQ(record.position.y, 2.0f);
  EXPECT_EQ(record.point.z, 6.0f);
  EXPECT_EQ(record.vectorA.x, 0.0f);
  EXPECT_EQ(record.vectorB.z, 0.0f);
  EXPECT_EQ(record.value, 40u);
  EXPECT_EQ(record.kind, 7u);
}

TEST_F(ImpactRecordTest, GivenPositionWinsAndNoInstanceMeansZero) {
  Instance victim;
  victim.position = {1.0f, 2.0f, 3.0f, 1.0f};
  const Vector3 given = {-8.0f, 0.5f, 0.0f, 1.0f};
  EXPECT_EQ(SetImpactRecord(1, &victim, &given, nullptr, nullptr, nullptr, 0).position.x, -8.0f);
  const ImpactRecord& record = SetImpactRecord(2, nullptr, nullptr, nullptr, &given, nullptr, 0);
  EXPECT_EQ(record.instance, nullptr);
  EXPECT_EQ(record.position.x, 0.0f);
  EXPECT_EQ(record.vectorA.x, -8.0f);
  EXPECT_TRUE(record.valid);
}

}  // namespace
}  // namespace zyn
