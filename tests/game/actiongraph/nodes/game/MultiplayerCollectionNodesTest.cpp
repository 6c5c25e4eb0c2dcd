// The collection node in a fake match: a round with start and end times on a settable
// session clock, a unit whose collection points a fake table lists, and a resident object
// to set down. It draws its schedule at the start, spreads it over the round, and births
// each object on the host when its time has passed.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/resource/ResolveObject.h"
#include "engine/instance/streaming/UnitCollectionPoints.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/builtin/Session.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/ResidentObject.h"

namespace nodetest {
namespace multiplayer_collection_nodes {

using zyn::AGValue;

constexpr uint16_t kBattery = 71;
constexpr uint64_t kRoundStart = 10000, kRoundEnd = 100000;  // a round of 90 s

class FakeStation final : public ::test::QuietNetManager {
 public:
  uint16_t GetCurrentStateId() const override { return 2; }
  uint64_t GetSessionTime() const override { return now; }
  bool host = true;
  uint64_t now = kRoundStart;

 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override {
    return host ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleDuplica;
  }
};

class FakeRound final : public ::test::QuietGameRulesManager {
 public:
  bool HasRulesObject() const override { return true; }
  uint64_t GetRoundStartTime() override { return kRoundStart; }
  uint64_t GetRoundEndTime() override { return end; }
  uint64_t end = kRoundEnd;
};

/// Three points, 10 to 12, of every unit.
class FakePoints final : public zyn::UnitCollectionPoints {
 public:
  uint32_t Count(const zyn::StreamUnit&) override { return 3; }
  zyn::CollectionPoint At(const zyn::StreamUnit&, uint32_t index) override {
    zyn::CollectionPoint point;
    point.id = static_cast<uint16_t>(10 + index);
    point.position = {100.0f * static_cast<float>(index), 0.0f, 5.0f, 0.0f};
    return point;
  }
};

class MultiplayerCollectionNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  MultiplayerCollectionNodeTest() : battery_(Battery()) {
    zyn::ResetStreamUnits();
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = 0;  // the graphs' unit
    unit.state = zyn::StreamUnit::kLoaded;
    // Resident with its section: a load request only counts a use.
    zyn::FindObjectRecord(kBattery)->section = &section_;
  }
  ~MultiplayerCollectionNodeTest() override {
    zyn::FindObjectRecord(kBattery)->section = nullptr;
    zyn::ResetStreamUnits();
  }
  static packer::ObjectContents Battery() {
    packer::ObjectContents object = ::test::ObjectOf(kBattery);
    object.models.emplace_back();
    return object;
  }
  /// Height 2; the points 11 and 12 usable; one group of `least` to `largest` batteries.
  static Record Collection(uint32_t least, uint32_t largest) {
    const uint32_t pointIds[] = {12, 11};
    return Record()
        .F32(0, 2.0f)
        .U32(4, 2)
        .Floats(8, {std::bit_cast<float>(pointIds[0]), std::bit_cast<float>(pointIds[1])})
        .U32(12, least)
        .U32(16, largest)
        .U32(20, 1)
        .Floats(24, {std::bit_cast<float>(static_cast<uint32_t>(kBattery))})
        .Size(60);
  }
  /// The intro ids born so far.
  std::vector<uint32_t> Born() const {
    std::vector<uint32_t> ids;
    for (const AGValue& value : On(1)) ids.push_back(value.words[0]);
    return ids;
  }

  ::test::InstanceWorld world;
  ::test::ResidentObject battery_;
  zyn::ResolveObject section_;
  FakeStation station;
  FakeRound round;
  FakePoints points;
  ::test::ScopedNetManager useStation_{station};
  zyn::ScopedService<zyn::GameRulesManager> useRound_{zyn::GameRulesManagerSlot(), round};
  zyn::ScopedService<zyn::UnitCollectionPoints> usePoints_{zyn::UnitCollectionPointsSlot(), points};
};

TEST_F(MultiplayerCollectionNodeTest, TheScheduleSharesTheRoundAndBirthsEachObjectWhenItsTimeHasPassed) {
  Build(66, Collection(3, 3), 0, 2);
  EXPECT_EQ(section_.useCount, 3) << "every scheduled object is asked for";
  Frame();  // the schedule takes its times: end - 22.5 s, end - 45 s, end - 67.5 s
  EXPECT_TRUE(sent.empty());
  station.now = kRoundEnd - 67500;
  Frame();
  EXPECT_TRUE(sent.empty()) << "a time that has not passed yet";
  station.now += 1;
  Frame();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  zyn::Instance* first = zyn::FindInstanceByIntroID(Born()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position.z, 7.0f) << "the point raised by the height";
  station.now = kRoundEnd;
  Frames(3);
  EXPECT_EQ(Born().size(), 3u) << "one birth a frame";
}

TEST_F(MultiplayerCollectionNodeTest, EntriesWhoseTimeHasPassedAtTheSpreadAreDroppedAndClientsBirthNothing) {
  station.now = kRoundEnd - 40000;  // past end - 45 s and end - 67.5 s
  Build(66, Collection(3, 3), 0, 2);
  Frame();
  station.now = kRoundEnd;
  Frames(3);
  EXPECT_EQ(Born().size(), 1u);
  Clear();
  station.host = false;
  station.now = kRoundStart;
  Rebuild(66, Collection(2, 2), 0, 2);
  Frame();
  station.now = kRoundEnd;
  Frames(3);
  EXPECT_TRUE(sent.empty());
}

TEST_F(MultiplayerCollectionNodeTest, WithoutRoundTimesOrWithABrokenGroupNothingIsScheduled) {
  round.end = zyn::kInvalidSessionTime;
  Build(66, Collection(2, 2), 0, 2);
  Frame();
  round.end = kRoundEnd;
  station.now = kRoundEnd;
  Frames(3);  // the round has its times now: every entry is already past
  EXPECT_TRUE(sent.empty());
  station.now = kRoundStart;
  Rebuild(66, Collection(3, 1), 0, 2);  // largest below least
  Frame();
  station.now = kRoundEnd;
  Frames(3);
  EXPECT_TRUE(sent.empty());
}

}  // namespace multiplayer_collection_nodes
}  // namespace nodetest
