// Sense definitions as the player reads them from her record: refused blocks, the one-time
// normalisation into her own copy, and the record's offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/player/records/PlayerRecord.h"
#include "game/player/senses/SenseDefinition.h"
#include "tests/game/player/senses/SenseFixtures.h"

namespace test {
namespace sense_definition_test {

using test_senses::Angle;
using test_senses::Condition;
using test_senses::DefinitionBuilder;

TEST(SenseDefinitionTest, BrokenBlocksAreRefusedAndLeaveNoBands) {
  const std::vector<uint8_t> good = DefinitionBuilder().Band({Condition(1, 1, 100.0f)}).Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t size;  // the bytes the section holds
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than its head", good, 12});
  std::vector<uint8_t> longer = good;
  longer[12] = static_cast<uint8_t>(good.size() + 4);  // its size passes the section
  cases.push_back({"size past the section", longer, good.size()});
  std::vector<uint8_t> bands = good;
  bands[8] = zyn::kMaxSenseBands + 1;
  cases.push_back({"too many bands", bands, good.size()});
  std::vector<uint8_t> twoBands = good;
  twoBands[8] = 2;  // the second band lies past the block
  cases.push_back({"a band past the block", twoBands, good.size()});
  std::vector<uint8_t> conditions = good;
  conditions[16] = 2;  // two conditions, one stored
  cases.push_back({"conditions past the block", conditions, good.size()});
  std::vector<uint8_t> many = good;
  many[16] = zyn::kMaxSenseConditions + 1;
  cases.push_back({"too many conditions", many, good.size()});
  for (const Case& c : cases) {
    zyn::SenseDefinition out;
    out.bandCount = 5;
    EXPECT_NE(zyn::ParseSenseDefinition(c.bytes.data(), c.size, &out), nullptr) << c.what;
    EXPECT_EQ(out.bandCount, 0u) << c.what;
  }
  zyn::SenseDefinition out;
  EXPECT_EQ(zyn::ParseSenseDefinition(good.data(), good.size(), &out), nullptr);
  EXPECT_EQ(out.bandCount, 1u);
  EXPECT_EQ(out.bands[0].conditionCount, 1u);
}

TEST(SenseDefinitionTest, DirectionsAreNormalisedInTheCopyOnlyAndZeroStaysZero) {
  const std::vector<uint8_t> bytes =
      DefinitionBuilder().Band({Angle(4, 1, 30.0f, 3.0f, 0.0f, 4.0f), Angle(5, 1, 30.0f, 0.0f, 0.0f, 0.0f),
                                Condition(1, 1, 7.0f)})
          .Bytes();
  const std::vector<uint8_t> before = bytes;
  zyn::SenseDefinition a, b;
  ASSERT_EQ(zyn::ParseSenseDefinition(bytes.data(), bytes.size(), &a), nullptr);
  ASSERT_EQ(zyn::ParseSenseDefinition(bytes.data(), bytes.size(), &b), nullptr);
  // The shared object data is never written, so a second player reads the same values.
  EXPECT_EQ(bytes, before);
  const float* v = a.bands[0].conditions[0].values;
  EXPECT_NEAR(v[0], 0.6f, 1e-3f);
  EXPECT_NEAR(v[2], 0.8f, 1e-3f);
  EXPECT_LE(v[0] * v[0] + v[2] * v[2], 1.0f);
  EXPECT_EQ(std::memcmp(a.bands[0].conditions, b.bands[0].conditions, sizeof(zyn::SenseCondition) * 3), 0);
  const float* zero = a.bands[0].conditions[1].values;
  EXPECT_EQ(zero[0], 0.0f);
  EXPECT_EQ(zero[1], 0.0f);
  EXPECT_EQ(zero[2], 0.0f);
  // A distance condition's floats are not a direction.
  EXPECT_EQ(a.bands[0].conditions[2].limit, 7.0f);
}

TEST(SenseDefinitionTest, TheRecordNamesDefinitionsByOffsetInsideItsSection) {
  const std::vector<uint8_t> block = DefinitionBuilder(zyn::kSenseNeedsSight).Band({Condition(1, 1, 50.0f)}).Bytes();
  std::vector<uint8_t> record(zyn::kPlayerRecordSize + block.size());
  std::memcpy(record.data() + zyn::kPlayerRecordSize, block.data(), block.size());
  const uint32_t offsets[3] = {zyn::kPlayerRecordSize, 0, 16};  // sense 2 points into the fixed fields
  std::memcpy(record.data() + zyn::PlayerRecordField::kSenseDefinitions, offsets, sizeof offsets);
  zyn::SenseDefinition out[zyn::kSenseCount];
  bool present[zyn::kSenseCount];
  EXPECT_NE(zyn::ReadSenseDefinitions(record.data(), record.size(), out, present), nullptr);
  EXPECT_TRUE(present[0]);
  EXPECT_EQ(out[0].flags, zyn::kSenseNeedsSight);
  EXPECT_FALSE(present[1]);
  EXPECT_FALSE(present[2]);
  // An offset at the section's end is refused as well.
  const uint32_t past = static_cast<uint32_t>(record.size());
  std::memcpy(record.data() + zyn::PlayerRecordField::kSenseDefinitions + 8, &past, 4);
  EXPECT_NE(zyn::ReadSenseDefinitions(record.data(), record.size(), out, present), nullptr);
  EXPECT_FALSE(present[2]);
}

}  // namespace sense_definition_test
}  // namespace test
