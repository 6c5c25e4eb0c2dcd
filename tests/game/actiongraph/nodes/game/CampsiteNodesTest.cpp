// The campsite node against a HUD that gives one player a campsite record and logs what it
// is asked: the slots filled from the live instances in the node's order, and the HUD's
// answers and requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/ui/map/HudCampsite.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace campsite_nodes {

using zyn::AGValue;

constexpr uint32_t kPlayer = 500, kStranger = 520, kCampFire = 530;

class FakeHud final : public zyn::HudCampsite {
 public:
  zyn::HudCampsiteSlots* FindSlots(uint32_t player) override { return player == kPlayer ? &slots : nullptr; }
  void RefreshPreview(uint32_t player) override { calls.push_back("refresh " + std::to_string(player)); }
  uint32_t PrepareCampsiteInstance(uint32_t player) override {
    calls.push_back("prepare " + std::to_string(player));
    return kCampFire;
  }
  void ResetScreen(uint32_t player) override { calls.push_back("reset " + std::to_string(player)); }
  zyn::HudCampsiteSlots slots;
  std::vector<std::string> calls;
};

class CampsiteNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  CampsiteNodeTest() {
    for (uint32_t id = kPlayer; id <= kPlayer + 8; ++id) world.Add(id);
    world.Add(kStranger);
  }
  /// The player and the eight slot instances 501..508 in input order.
  static Record Instances(uint32_t player = kPlayer) {
    Record record;
    record.U32(0, player);
    for (uint32_t i = 1; i < 9; ++i) record.U32(4 * i, kPlayer + i);
    return record;
  }

  ::test::InstanceWorld world;
  FakeHud hud;
  zyn::ScopedService<zyn::HudCampsite> useHud_{zyn::HudCampsiteSlot(), hud};
};

TEST_F(CampsiteNodeTest, RegisteringFillsTheSlotsFromTheLiveInstances) {
  Build(503, Instances(), 14, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ((std::vector<uint32_t>(hud.slots.campsite, hud.slots.campsite + 4)),
            (std::vector<uint32_t>{501, 504, 502, 503}));
  EXPECT_EQ(hud.slots.travel, 505u);
  EXPECT_EQ(hud.slots.travelBlocked, 1) << "a travel instance without \"travelEnabled\" blocks travel";
  EXPECT_EQ((std::vector<uint32_t>(hud.slots.preview, hud.slots.preview + 3)), (std::vector<uint32_t>{506, 507, 508}));
  EXPECT_EQ(hud.slots.atCampsite, 1);
  EXPECT_EQ(hud.calls, std::vector<std::string>{"refresh 500"});
  EXPECT_TRUE(sent.empty());
}

TEST_F(CampsiteNodeTest, APreviewThatIsGoneLeavesEveryPreviewAsItWas) {
  Build(503, Instances(), 14, 2);
  Write(8, AGValue::Unsigned(999));  // the second preview is gone
  Write(3, AGValue::Unsigned(kStranger));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(hud.slots.campsite[2], kStranger) << "input 3 fills the third slot";
  EXPECT_EQ((std::vector<uint32_t>(hud.slots.preview, hud.slots.preview + 3)), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(CampsiteNodeTest, TheHudAnswersAndRequestsGoToThePlayersRecord) {
  hud.slots.atCampsite = 1;
  Build(503, Instances(), 14, 2);
  for (uint32_t input : {10, 11, 12, 13}) Write(input, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(0)[0].words[0], 1u);
  EXPECT_EQ(On(1)[0].words[0], kCampFire);
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"prepare 500", "refresh 500", "reset 500"}));
  // A player without a HUD record: nothing is asked or filled.
  Clear();
  hud.calls.clear();
  Write(1, AGValue::Unsigned(kStranger));
  Write(0, AGValue::Signal());
  Write(11, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(hud.calls.empty());
}

}  // namespace campsite_nodes
}  // namespace nodetest
