// The region node against the game's region manager over two regions of the test's own data
// and a region service that counts nothing: each kind's operation and outputs, the counters,
// the secret sum asked for only by a listener, and the HUD banner of a secret found.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/regions/RegionData.h"
#include "game/player/regions/RegionManager.h"
#include "tests/game/actiongraph/GraphFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace region_manager_node {

using zyn::AGValue;

// Exercises a node whose kind number selects one operation on a region: setting or comparing its
// tier and state, counting or reading a category, or tying an instance to a region. The fixture
// loads two region records into the global region manager and puts listeners for the banner events
// on one instance. Tests build a kind, trigger it, and compare the outputs as short strings or ask
// the manager directly.
constexpr int16_t kType = 318;
constexpr uint32_t kHarbour = 0x51, kCliffs = 0x52, kListenerId = 820;
enum Input : uint32_t { kAct = 0, kRegion = 1, kInstance = 2 };

class QuietRegions final : public zyn::RegionServices {
 public:
  // The camp is left out of the count and objectives stand at zero of zero, so the numbers a test
  // sees come from the region data and the counters alone.
  CampCount CountCamp(uint32_t) override { return CampCount::kLeftOut; }
  Progress GetObjectiveProgress(uint32_t) override { return {0, 0}; }
  void RevealOnMap(uint32_t) override {}
  void CountDiscoveredRegion() override {}
  void RecheckCacheAwards() override {}
};

/// What the listener's instance hears, as "event value".
class Banner final : public zyn::EventListener {
 public:
  // Bound to one instance, so an event sent to another instance is not logged. The five listeners
  // share one log, which thus keeps the order in which the events arrive.
  Banner(const char* event, const zyn::Instance& listener, std::vector<std::string>& log)
      : EventListener(event, &listener, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        event_(event),
        log_(log) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    // A missing message or payload is logged as "-". Strings are logged as text and other kinds as
    // whole numbers.
    const auto* value = static_cast<const AGValue*>(msg != nullptr ? msg->GetPayload() : nullptr);
    std::string text = "-";
    if (value != nullptr) text = value->kind == AGValue::kString ? value->string->Text() : std::to_string(value->AsInt());
    log_.push_back(event_ + " " + text);
  }

 private:
  std::string event_;
  std::vector<std::string>& log_;
};

class RegionManagerNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  RegionManagerNodeTest() {
    zyn::InitEventSystem();
    listener_ = &world.Add(kListenerId);
    data_[0].key = kHarbour;
    data_[1].key = kCliffs;
    // Totals used in the expectations: the harbour has 4 for counter B, 3 for F and 1 for G, and
    // the cliffs have 2 for F. Entries not set stay at zero.
    data_[0].totals[zyn::kRegionCounterB] = 4;
    data_[0].totals[zyn::kRegionCounterF] = 3;
    data_[1].totals[zyn::kRegionCounterF] = 2;
    data_[0].totals[zyn::kRegionCounterG] = 1;
    zyn::RegionManager::GetInstance().InitFromGameFlow(data_, 2);
    for (const char* event : {"uiplus_collectable_type", "uiplus_collectable_count", "uiplus_collectable_total",
                              "uiplus_collectible_set_status", "uiplus_collectible_set_updated"})
      listeners_.push_back(std::make_unique<Banner>(event, *listener_, banner));
  }
  ~RegionManagerNodeTest() override {
    // The listeners unregister first, then Create replaces the global manager while the region
    // data and the service are still alive, as members are destroyed after this body.
    listeners_.clear();
    zyn::RegionManager::Create();
  }

  void BuildKind(int32_t kind, uint32_t inputs, uint32_t outputs, int32_t value = 0, uint32_t announce = 0) {
    // The announce word sits at 4, the region key at 8 and the value at 12. The region is the
    // harbour unless a test writes the kRegion input.
    Rebuild(kType, Record().I32(0, kind).U32(4, announce).U32(8, kHarbour).I32(12, value).Size(16), inputs, outputs);
  }
  void Act() {
    Write(kAct, AGValue::Signal());
    Drain();
  }
  /// The words sent, output by output, as "output:word".
  std::vector<std::string> Sent() const {
    std::vector<std::string> words;
    for (const nodetest::Sent& s : sent)
      words.push_back(std::to_string(s.output) + (s.value.kind == AGValue::kSignal ? "" : ":" + std::to_string(s.value.AsInt())));
    return words;
  }
  zyn::RegionManager& regions() { return zyn::RegionManager::GetInstance(); }

  ::test::InstanceWorld world;
  zyn::Instance* listener_ = nullptr;
  QuietRegions services_;
  // Declared after services_ so that it leaves the slot before the service is destroyed. As a
  // member it is also in place before the constructor body sets up the region manager.
  zyn::ScopedService<zyn::RegionServices> useServices_{zyn::RegionServicesSlot(), services_};
  zyn::RegionDataRecord data_[2] = {};
  std::vector<std::string> banner;
  std::vector<std::unique_ptr<Banner>> listeners_;
};

TEST_F(RegionManagerNodeTest, TheTierIsSetAndComparedAndTheStateSetAndRead) {
  BuildKind(0, 2, 1, 2);
  Act();
  EXPECT_EQ(regions().GetRegionStage(kHarbour), 2);
  struct Case {
    int32_t against;
    std::vector<std::string> sent;
  };
  // The tier is 2. Against 2 it is equal and signals output 0, against 3 it is lower and signals
  // 1, against 1 it is higher and signals 2. The tier itself follows on output 3 each time.
  for (const Case& c : {Case{2, {"0", "3:2"}}, Case{3, {"1", "3:2"}}, Case{1, {"2", "3:2"}}}) {
    BuildKind(1, 2, 4, c.against);
    Act();
    EXPECT_EQ(Sent(), c.sent) << c.against;
  }
  // Kind 5 sets the state to 3 and kind 4 compares it with the record's value, signalling output 0
  // on a match.
  BuildKind(5, 2, 1, 3);
  Act();
  BuildKind(4, 2, 2, 3);
  Act();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0"}));
  BuildKind(6, 2, 4);
  Act();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"3"})) << "the output of state 3";
  // Kind 6 uses the state as the number of the output to signal and has outputs 0 to 3, so state 7
  // has none to go to.
  regions().SetStageValue2(kHarbour, 7);
  Clear();
  Act();
  EXPECT_TRUE(Sent().empty()) << "no output for a state past 3";
}

TEST_F(RegionManagerNodeTest, CategoriesCountAndReportTheirCountsAndTotals) {
  BuildKind(10, 2, 3);  // category 2
  Act();
  Act();
  // Each act signals output 0, then sends the new count and the total. The two acts are not
  // cleared in between, so the count goes 1, 2 while the total stays 4.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "1:1", "2:4", "0", "1:2", "2:4"}));
  BuildKind(11, 2, 3);
  Act();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "1:2", "2:4"})) << "reading counts nothing";
  BuildKind(22, 2, 2);
  Act();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "1:1"})) << "the count without total";
  // The written region must also have its own counter: the cliffs reach 1 although the harbour was
  // counted just before.
  Write(kRegion, AGValue::Unsigned(kCliffs));
  Act();
  EXPECT_EQ(regions().GetCounter(kCliffs, zyn::kRegionCounterH), 1u) << "the written key replaces the record's";
}

TEST_F(RegionManagerNodeTest, SecretsSumOverTheRegionsOnlyForAListenerAndASecretFoundIsAnnounced) {
  // Gives the cliffs one secret, so that a sum over the regions differs from the harbour's own
  // count.
  regions().IncrementCounter(kCliffs, zyn::kRegionCounterF);
  BuildKind(19, 2, 3);
  Act();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "1:0", "2:3"})) << "nothing listens on output 3";

  packer::ActionGraphSource source;
  // Built by hand with a fourth output, so that output 3 is listened to and the sum is worked out.
  // Kind 18 counts where kind 19 just read, and the word 1 at offset 4 turns the announcement on.
  source.nodes.push_back(NodeSource(kType, Record().I32(0, 18).U32(4, 1).U32(8, kHarbour).Size(16)));
  // This path does not go through Rebuild, so the earlier graph is destroyed here and its outputs
  // are cleared.
  if (graph != nullptr) runtime.DestroyGraph(graph);
  graph = nullptr;
  Clear();
  BuildSource(source, 3, 4);
  Write(kInstance, AGValue::Unsigned(kListenerId));
  Act();
  // The harbour's count is 1 of 3, and the sum on output 3 is 1 from the harbour plus 1 from the
  // cliffs.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0", "1:1", "2:3", "3:2"}));
  ASSERT_EQ(banner.size(), 5u);
  EXPECT_EQ(banner[0], "uiplus_collectable_type relic");
  EXPECT_EQ(banner[1], "uiplus_collectable_count 1");
  EXPECT_EQ(banner[2], "uiplus_collectable_total 3");
  // For the last two events just the name is checked, as a prefix at position 0; their values are
  // left open.
  EXPECT_EQ(banner[3].rfind("uiplus_collectible_set_status ", 0), 0u);
  EXPECT_EQ(banner[4].rfind("uiplus_collectible_set_updated ", 0), 0u);
}

TEST_F(RegionManagerNodeTest, TheRegionOfAnInstanceAndAnInstanceInTheRegion) {
  BuildKind(7, 3, 2);
  Write(kInstance, AGValue::Unsigned(kListenerId));
  Act();
  // The listener has no stream component, so the node signals output 1 and sends no key.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1"})) << "an instance outside the streaming is in no region";
  BuildKind(3, 2, 3);
  Act();
  ASSERT_EQ(sent.size(), 3u);
  // The second thing sent is the region's key on output 1: 0x51 is printed as 81.
  EXPECT_EQ(Sent()[1], "1:" + std::to_string(kHarbour));
}

}  // namespace region_manager_node
}  // namespace nodetest
