// The campsite data node against a registry of two camps (a base camp and a Drelm) and a
// profile of the test's own: the states it reads and raises, the first discoveries it
// counts, the HUD texts it sends and the base camps it names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/map/BaseCampRegistryImpl.h"
#include "game/ui/map/CampRecord.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace campsite_data_node {

using zyn::AGValue;

constexpr int16_t kType = 504;
constexpr uint32_t kPlayerId = 300;
// 71 and 72 are put in the registry by the fixture; 99 never is.
constexpr uint32_t kCampId = 71, kDrelmId = 72, kUnknownId = 99;
enum Input : uint32_t { kQueryCharted = 0, kAdvance = 1, kGetState = 2, kMakeCurrent = 3, kMakeForward = 4 };
enum Output : uint32_t { kCharted = 0, kState = 1, kAlreadyThere = 2 };

class CountingProfile final : public zyn::PlayerProfileStatistics {
 public:
  // Every instance has a profile, so a statistic missing from the log was not left out for want of
  // one.
  bool HasProfile(zyn::Instance&) override { return true; }
  void AddSinglePlayerStatistic(zyn::Instance&, const char* key, int32_t amount) override {
    // One call becomes one entry, for example "i32_SpCollCamps 1", so both the key and the amount
    // are checked.
    counted.push_back(std::string(key) + " " + std::to_string(amount));
  }
  std::vector<std::string> counted;
};

/// The events without instance, as "event text".
class HudTexts final : public zyn::EventListener {
 public:
  // The log is held by reference and must outlive the listener; the event's name is copied.
  HudTexts(const char* event, std::vector<std::string>& log)
      : EventListener(event, static_cast<const zyn::Instance*>(nullptr), nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate),
        event_(event),
        log_(log) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const auto* value = static_cast<const AGValue*>(msg != nullptr ? msg->GetPayload() : nullptr);
    // A missing message, payload or string is logged as "-", while an empty string leaves just the
    // event and a trailing space. The tests rely on this to tell an empty text from none at all.
    log_.push_back(event_ + " " + (value != nullptr && value->string != nullptr ? value->string->Text() : "-"));
  }

 private:
  std::string event_;
  std::vector<std::string>& log_;
};

class CampsiteDataNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  CampsiteDataNodeTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    zyn::Player* player = zyn::GetPlayerList().CreatePlayer(hero);
    zyn::PlayerInfo* info = nullptr;
    EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
    // EXPECT_EQ does not end the constructor when the acquire fails, so the null check is needed
    // before the info is used.
    if (info != nullptr) info->SetPlayer(player);
    camps_[0].campId = kCampId;
    // The two flags set the camps apart: 71 is announced through the campsite events, while 72,
    // marked as a crypt, uses the drelm events and has its own statistic.
    camps_[0].fastTravelCamp = 1;
    camps_[1].campId = kDrelmId;
    camps_[1].crypt = 1;
    registry.Build({camps_, 2});
    // The four listeners write to one log, so the order between events can be checked as well as
    // their texts.
    for (const char* event : {"uiplus_campsite_state_change_name", "uiplus_campsite_state_change_desc",
                              "uiplus_drelm_state_change_name", "uiplus_drelm_state_change_desc"})
      listeners_.push_back(std::make_unique<HudTexts>(event, hud));
  }
  ~CampsiteDataNodeTest() override {
    listeners_.clear();
    registry.Clear();
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
  }

  // The camp is at 4, the target state at 8 and the quiet flag at 12. Quiet holds back the HUD
  // texts but not the change of state.
  void BuildNode(uint32_t camp, int32_t target, uint8_t quiet = 0) {
    Rebuild(kType, Record().U32(4, camp).I32(8, target).U8(12, quiet).Size(16), 6, 3);
  }
  void Press(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // The entry is dereferenced directly, so the camp must be one the registry holds: 71 or 72, not
  // 99.
  int32_t State(uint32_t camp) { return registry.FindEntry(camp)->state; }
  // The expected text comes from the same localization the game uses, so the tests do not depend
  // on its wording.
  static std::string Charted(const char* key) { return zyn::GetMenuManagerImpl().LocalizeString(key); }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::CampRecord camps_[2] = {};
  zyn::BaseCampRegistryImpl registry;
  // Declared after the registry it points to, so it is destroyed before it. The profile and its
  // service below keep the same order.
  zyn::ScopedService<zyn::BaseCampRegistry> useRegistry_{zyn::BaseCampRegistrySlot(), registry};
  CountingProfile profile;
  zyn::ScopedService<zyn::PlayerProfileStatistics> useProfile_{zyn::PlayerProfileStatisticsSlot(), profile};
  std::vector<std::string> hud;
  std::vector<std::unique_ptr<HudTexts>> listeners_;
};

TEST_F(CampsiteDataNodeTest, ADiscoveredTargetChartsAnUndiscoveredCampCountsItAndAnnouncesTheChartedText) {
  // The target is discovered, yet the camp ends up charted: reaching discovered from the
  // undiscovered state carries it one step further.
  BuildNode(kCampId, zyn::kCampDiscovered);
  Press(kAdvance);
  EXPECT_EQ(State(kCampId), zyn::kCampCharted);
  ASSERT_EQ(On(kState).size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(On(kState)[0].words[0]), zyn::kCampCharted);
  // A first discovery of a base camp adds to two statistics, that of a Drelm to just one.
  EXPECT_EQ(profile.counted, (std::vector<std::string>{"i32_SpCollCamps 1", "i32_SpUlCamps 1"}));
  ASSERT_EQ(hud.size(), 2u);
  EXPECT_EQ(hud[0], "uiplus_campsite_state_change_desc " + Charted("Basecamp_Charted"));
  EXPECT_EQ(hud[1], "uiplus_campsite_state_change_name ") << "a camp without a name text has an empty name";

  // Clear empties the sent outputs but not profile.counted, so the size still being 2 below shows
  // that the second press counted nothing.
  Clear();
  Press(kAdvance);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kState, kAlreadyThere})) << "the raised target is reached already";
  EXPECT_EQ(profile.counted.size(), 2u);
}

TEST_F(CampsiteDataNodeTest, ADrelmCountsAsADrelmAndAQuietNodeAnnouncesNothing) {
  BuildNode(kDrelmId, zyn::kCampCharted);
  Press(kAdvance);
  EXPECT_EQ(profile.counted, (std::vector<std::string>{"i32_SpChalDrelms 1"}));
  ASSERT_EQ(hud.size(), 2u);
  EXPECT_EQ(hud[0], "uiplus_drelm_state_change_desc " + Charted("Drelm_Charted"));

  hud.clear();
  profile.counted.clear();
  // Setting the state by hand makes this camp already discovered. The advance still raises it to
  // charted, but it is no longer a first discovery.
  registry.FindEntry(kCampId)->state = zyn::kCampDiscovered;
  BuildNode(kCampId, zyn::kCampCharted, 1);
  Press(kAdvance);
  EXPECT_EQ(State(kCampId), zyn::kCampCharted);
  EXPECT_TRUE(hud.empty());
  EXPECT_TRUE(profile.counted.empty()) << "only a first discovery is counted";
}

TEST_F(CampsiteDataNodeTest, AStateAboveChartedHasNoStateTextAndTheQueriesReadTheCamp) {
  // Target 3 is taken as it is. The four presses give charted 0, state 3, charted 0 and state 3,
  // so the charted query tests for that exact state and not for at least that state.
  BuildNode(kCampId, 3);
  Press(kQueryCharted);
  Press(kAdvance);
  Press(kQueryCharted);
  Press(kGetState);
  // Both events are still sent for a state without a text; the description is merely empty.
  ASSERT_EQ(hud.size(), 2u);
  EXPECT_EQ(hud[0], "uiplus_campsite_state_change_desc ");
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kCharted, kState, kCharted, kState}));
  EXPECT_EQ(On(kCharted)[0].words[0], 0u);
  EXPECT_EQ(On(kCharted)[1].words[0], 0u) << "state 3 is not charted";
  EXPECT_EQ(static_cast<int32_t>(On(kState)[1].words[0]), 3);
}

TEST_F(CampsiteDataNodeTest, TheNodeNamesItsCampTheCurrentAndForwardBaseCampAndAnUnknownCampDoesNothing) {
  // The Drelm's record has no fastTravelCamp set, so either role is given without that flag.
  BuildNode(kDrelmId, zyn::kCampCharted);
  Press(kMakeCurrent);
  EXPECT_EQ(registry.CurrentBaseCamp(), kDrelmId);
  Press(kMakeForward);
  EXPECT_EQ(registry.ForwardBaseCamp(), kDrelmId);

  BuildNode(kUnknownId, zyn::kCampCharted);
  // The current camp is still 72 from the node before, so the last check would show an unknown id
  // overwriting it.
  for (uint32_t input : {kQueryCharted, kAdvance, kGetState, kMakeCurrent}) Press(input);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(registry.CurrentBaseCamp(), kDrelmId);
}

}  // namespace campsite_data_node
}  // namespace nodetest
