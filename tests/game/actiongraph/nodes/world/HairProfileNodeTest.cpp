// The hair profile node on a player whose object data the packer writes from her source's
// hair lines: a profile set at once takes the record and the templates its flags pick without
// changing the current profile or reporting; a blend moves every field in proportion, takes
// the profile as current past a quarter, the switch byte and template flag past half, and
// reports once at its end; a missing player or a profile past her table changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/hair/HairSettings.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"

namespace nodetest {
namespace hair_profile_node {

using zyn::AGValue;
using zyn::GetHairSettings;
using zyn::HairProfileRecord;

constexpr int16_t kHairNode = 485;
constexpr uint32_t kHerId = 910;
// Templates of ones and of threes; profile 0 picks the first for every section, profile 1 the
// second.
constexpr const char* kHerSource = R"(id 13
record player
hair-template 0 1 1 1 1 1 1 1 1
hair-template 1 3 3 3 3 3 3 3 3
hair-section 0 10 0 1 100 200 0 0 0 0 0 0
hair-section 0 10 0 1 100 200 0 0 0 0 0 0
hair-section 0 10 0 1 100 200 0 0 0 0 0 0
hair-section 0 10 0 1 100 200 0 0 0 0 0 0
hair-section 8 20 1 2 300 600 4 4 4 4 4 4
hair-section 8 20 1 2 300 600 4 4 4 4 4 4
hair-section 8 20 1 2 300 600 4 4 4 4 4 4
hair-section 8 20 1 2 300 600 4 4 4 4 4 8
)";

std::unique_ptr<test::PlacedLayout> PackedRecord(const std::string& source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "her", &object, &error)) << error;
  packer::ByteLayout layout;
  layout.bytes = object.record;
  layout.pointers = object.recordPointers;
  return std::make_unique<test::PlacedLayout>(layout);
}

class HairProfileNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  HairProfileNodeTest() {
    zyn::GetPlayerList().Clear();
    zyn::ResetHairSettings();
    facts_.familyRecord = record_->data();
    facts_.familyRecordSize = static_cast<uint32_t>(record_->size());
    zyn::Instance& her = world.Add(kHerId);
    her.flags |= zyn::Instance::kPlayerFlag;
    her.objectData = &facts_;
    zyn::GetPlayerList().CreatePlayer(her);
  }
  ~HairProfileNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetPlayerList().Clear();
    zyn::ResetHairSettings();
  }
  // The node with its profile index and blend time, set off.
  void Set(uint32_t profile, float seconds) {
    Rebuild(kHairNode, Record().U32(0, profile).F32(4, seconds), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
  }
  static const HairProfileRecord& Section(uint32_t s) { return GetHairSettings().current.sections[s]; }

  std::unique_ptr<test::PlacedLayout> record_ = PackedRecord(kHerSource);
  zyn::ObjectData facts_;
  test::InstanceWorld world;
};

TEST_F(HairProfileNodeTest, AProfileSetAtOnceTakesItsRecordAndTemplatesButNotTheCurrentIndex) {
  Set(1, 0.0f);
  EXPECT_FLOAT_EQ(Section(0).shadingA, 8.0f);
  EXPECT_EQ(Section(3).localIterations, 600);
  EXPECT_FLOAT_EQ(Section(3).constants[4], 8.0f) << "section 3's own last float";
  EXPECT_EQ(Section(2).templateFlag, 1);
  for (uint32_t s = 0; s < zyn::kHairProfileCount; ++s)
    EXPECT_FLOAT_EQ(GetHairSettings().sectionTemplates[s].values[7], 3.0f) << "the second template, section " << s;
  EXPECT_EQ(GetHairSettings().profileIndex, zyn::kNoHairProfile);
  Frames(3);
  EXPECT_TRUE(Outputs().empty()) << "no blend, no report";
}

TEST_F(HairProfileNodeTest, ABlendOfTwoSecondsSwitchesTheProfileAfterHalfASecondAndReportsAtItsEnd) {
  Set(0, 0.0f);
  Set(1, 2.0f);
  EXPECT_FLOAT_EQ(Section(0).shadingA, 0.0f) << "the blend starts at the next frame";
  Frames(14);
  EXPECT_EQ(GetHairSettings().profileIndex, zyn::kNoHairProfile) << "a quarter not yet passed";
  Frames(3);  // 17 of 60 frames
  EXPECT_EQ(GetHairSettings().profileIndex, 1);
  EXPECT_EQ(Section(1).collision, 1) << "the start's until half way";
  Frames(12);  // 29 of 60: each field in proportion, just short of half way
  constexpr float w = 29.0f / 60.0f;
  EXPECT_NEAR(Section(0).shadingA, 8.0f * w, 1e-3f);
  EXPECT_NEAR(Section(0).shadingB, 10.0f + 10.0f * w, 1e-3f);
  EXPECT_NEAR(static_cast<float>(Section(0).simulationIterations), 100.0f + 200.0f * w, 1.0f);
  EXPECT_NEAR(Section(3).constants[4], 8.0f * w, 1e-3f);
  EXPECT_NEAR(GetHairSettings().sectionTemplates[2].values[0], 1.0f + 2.0f * w, 1e-3f) << "between the two templates";
  EXPECT_EQ(Section(1).collision, 1);
  EXPECT_EQ(Section(1).templateFlag, 0);
  Frames(3);  // 32 of 60
  EXPECT_EQ(Section(1).collision, 2) << "the target's past half way";
  EXPECT_EQ(Section(1).templateFlag, 1);
  EXPECT_TRUE(Outputs().empty());
  Frames(27);  // 59 of 60
  EXPECT_TRUE(Outputs().empty());
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "once, after two seconds";
  EXPECT_FLOAT_EQ(Section(0).shadingA, 8.0f);
  EXPECT_EQ(Section(3).localIterations, 600);
  EXPECT_FLOAT_EQ(GetHairSettings().sectionTemplates[0].values[3], 3.0f);
  Frames(3);
  EXPECT_EQ(Outputs().size(), 1u);
}

TEST_F(HairProfileNodeTest, WithoutHerOrHerProfileNothingChanges) {
  struct Case {
    const char* why;
    uint32_t profile;
    bool withPlayer;
  };
  const Case cases[] = {{"a profile past her table", 2, true}, {"no player", 1, false}};
  for (const Case& c : cases) {
    if (!c.withPlayer) zyn::GetPlayerList().Clear();
    for (float seconds : {0.0f, 1.0f}) {
      Set(c.profile, seconds);
      Frames(40);
      EXPECT_FLOAT_EQ(Section(0).shadingA, 0.0f) << c.why;
      EXPECT_EQ(GetHairSettings().profileIndex, zyn::kNoHairProfile) << c.why;
      EXPECT_TRUE(Outputs().empty()) << c.why;
    }
  }
}

}  // namespace hair_profile_node
}  // namespace nodetest
