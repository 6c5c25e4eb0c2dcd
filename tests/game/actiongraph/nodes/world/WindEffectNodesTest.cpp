// Wind nodes over wind records a fake renderer holds: a zone's apply taking inputs above 0
// and defaults otherwise, restore before any save changing nothing, the enabler reporting
// even without its zone, and a markup's records targeted by a clamped index, their alternate
// set, and the renderer told only when the first record's first values changed.

#include <gtest/gtest.h>

#include <vector>

#include "game/render/WindRecords.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace wind_effect_nodes {

using zyn::AGValue;

constexpr int32_t kUnit = 10;
constexpr uint32_t kFlags = 0xF1A6;

// Stands in for the renderer's wind records. It knows two zones in unit 10, indices 0 and 1, and
// one markup name holding two records. Other lookups get null or an empty set, which is how a test
// reaches a node's path without a target.
class TwoZonesAndAFlag final : public zyn::WindRecords {
 public:
  TwoZonesAndAFlag() {
    for (zyn::WindZone& zone : zones) {
      // Each slot gets its own number, 10 + k, so a value written to the wrong slot shows up: slot
      // 6 starts at 16.
      for (uint32_t k = 0; k < zyn::kWindZoneValues; ++k) zone.defaults[k] = zone.current[k] = 10.0f + k;
    }
    // The current values stay at 0 while the default is 3, so a value a node applies can be told
    // from one never written.
    for (zyn::MarkupWindRecord& record : flags) record.defaults.values[0] = 3.0f;
  }
  zyn::WindZone* FindWindZone(int32_t unitId, int32_t index) override {
    return unitId == kUnit && index >= 0 && index < 2 ? &zones[index] : nullptr;
  }
  zyn::MarkupWindRecords FindMarkupWind(uint32_t name) override {
    return name == kFlags ? zyn::MarkupWindRecords{flags, 2} : zyn::MarkupWindRecords{};
  }
  void RaiseWindChanged() override { ++changes; }

  zyn::WindZone zones[2] = {};
  zyn::MarkupWindRecord flags[2] = {};
  int changes = 0;
};

class WindEffectNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The graph goes in the destructor body, while the fake and its service registration still
  // exist; members are destroyed only after the body.
  ~WindEffectNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  TwoZonesAndAFlag wind;
  // Declared after the fake, so it is destroyed first and the slot stops naming the fake before
  // the fake goes.
  zyn::ScopedService<zyn::WindRecords> useWind{zyn::WindRecordsSlot(), wind};
};

TEST_F(WindEffectNodesTest, AZonesApplyTakesInputsAboveZeroAndDefaultsOtherwise) {
  // The record names unit 10 at offset 32 and zone 1 at offset 36, so the node works on zones[1].
  ASSERT_NE(Build(56, Record().I32(32, kUnit).I32(36, 1).Size(40), 11, 1), nullptr);
  zyn::WindZone& zone = wind.zones[1];
  Act(3);
  EXPECT_EQ(zone.current[0], 10.0f) << "restore before any save changes nothing";
  Write(9, AGValue::Float(2.5f));
  Write(4, AGValue::Float(7.0f));
  Write(10, AGValue::Float(-1.0f));
  Act(0);
  EXPECT_EQ(zone.current[0], 2.5f) << "slot 0 from input 9";
  EXPECT_EQ(zone.current[3], 7.0f) << "slot 3 from input 4";
  EXPECT_EQ(zone.current[6], 16.0f) << "input 10 not above 0 keeps the default";
  // Input 2 saves the applied 2.5, input 1 puts the defaults back (10) and input 3 brings the
  // saved 2.5 back.
  Act(2);
  Act(1);
  EXPECT_EQ(zone.current[0], 10.0f);
  Act(3);
  EXPECT_EQ(zone.current[0], 2.5f);
  EXPECT_TRUE(Outputs().empty()) << "its output is never sent";
}

TEST_F(WindEffectNodesTest, TheEnablerSwitchesItsZoneAndReportsEvenWithoutOne) {
  ASSERT_NE(Build(55, Record().I32(4, kUnit).I32(8, 0), 2, 1), nullptr);
  Act(1);
  EXPECT_EQ(wind.zones[0].enabled, 0);
  Act(0);
  EXPECT_EQ(wind.zones[0].enabled, 1);
  // Index 2 is past the two zones, so the lookup gives null. The single report expected below
  // comes from the one signal sent after this rebuild.
  Rebuild(55, Record().I32(4, kUnit).I32(8, 2), 2, 1);
  Act(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(WindEffectNodesTest, AMarkupsRecordsTakeTheValuesTheirDefaultsOrTheirAlternate) {
  // The index at offset 48 counts from 1, with 0 meaning all records; 3 is clamped to 2, which is
  // flags[1].
  const Record record = Record().U8(4, 1).F32(8, 4.0f).U32(44, kFlags).I32(48, 3).Size(52);
  ASSERT_NE(Build(57, record, 15, 1), nullptr);
  EXPECT_EQ(wind.flags[1].current.values[0], 4.0f) << "index 3 of 2 records is the second, applied at construction";
  EXPECT_EQ(wind.flags[0].current.values[0], 0.0f);
  EXPECT_EQ(wind.changes, 1);
  // Input 2 stores the present 4 as the alternate. Input 1 then applies the default 3, and input 3
  // returns to the alternate 4; both change the first value, so the change count goes from 1 to 3.
  Act(2);
  EXPECT_EQ(wind.flags[1].alternatePresent, 1);
  Act(1);
  EXPECT_EQ(wind.flags[1].current.values[0], 3.0f);
  EXPECT_EQ(wind.changes, 2);
  Act(3);
  EXPECT_EQ(wind.flags[1].current.values[0], 4.0f);
  // The float input takes effect on its own, without a signal. It lands in values[1], so the count
  // stays at 3.
  Write(7, AGValue::Float(9.0f));
  Drain();
  EXPECT_EQ(wind.flags[1].current.values[1], 9.0f);
  EXPECT_EQ(wind.changes, 3) << "only the first float and first value tell the renderer";

  Rebuild(57, Record().F32(8, 5.0f).U32(44, kFlags).I32(48, 0).Size(52), 15, 1);
  EXPECT_EQ(wind.flags[0].current.values[0], 5.0f) << "index 0 targets every record";
  EXPECT_EQ(wind.flags[1].current.values[0], 5.0f);
}

}  // namespace wind_effect_nodes
}  // namespace nodetest
