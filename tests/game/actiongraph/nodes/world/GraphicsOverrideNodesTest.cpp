// Graphics override nodes against a renderer fake that logs what it is asked: a set that is
// not loaded does nothing, a negative view is view 0, a fade time of 0 reports at the first
// frame after, the release's own-blocks mode, the shadow split's three forms (a release at
// once still waiting its fade time), and the skydome's id only while there is one.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/DTPDataSection.h"
#include "game/render/RenderOverrides.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace graphics_override_nodes {

using zyn::AGValue;

// The log prints ids in decimal, so this one appears as 6189057 in the expected strings.
constexpr uint32_t kSetId = 0x5E7001;
// Never placed in the design data, so looking it up finds no set.
constexpr uint32_t kMissingSetId = 0x5E7002;
constexpr uint32_t kLampId = 170;

class LoggingOverrides final : public zyn::RenderOverrides {
 public:
  void ApplyOverrideSet(int32_t view, const zyn::OverrideSetData& set, zyn::Instance* instance, uint32_t value,
                        float fadeTime, int32_t curve) override {
    Note("apply", view, set, instance, value, fadeTime, curve);
  }
  void ApplyOverrideSetAt(int32_t view, const zyn::OverrideSetData& set, zyn::Instance* instance, uint32_t value,
                          float weight) override {
    // The weight takes the place of the fade time in the shared log format. This call has no
    // curve, so 0 is logged for it.
    Note("apply at", view, set, instance, value, weight, 0);
  }
  void ReleaseOverrideSet(int32_t view, const zyn::OverrideSetData& set, float fadeTime, int32_t curve,
                          bool onlyOwn) override {
    // A release carries no instance and no value. The entry leaves the instance out and shows
    // value 0, which says nothing about what the node holds.
    Note(onlyOwn ? "release own" : "release", view, set, nullptr, 0, fadeTime, curve);
  }
  void OverrideShadowSplits(int32_t mode, bool flag, float fadeTime, const float (&splits)[4]) override {
    // Of the four splits the last alone is logged, enough to show that the array arrived filled to
    // its end.
    log.push_back("splits " + std::to_string(mode) + (flag ? " flagged " : " ") + std::to_string(fadeTime) + " " +
                  std::to_string(splits[3]));
  }
  void FadeOutShadowSplits(float fadeTime) override { log.push_back("splits fade " + std::to_string(fadeTime)); }
  void SwitchOffShadowSplits() override { log.push_back("splits off"); }
  // With skydome at 0 there is none, which is the state each test starts in.
  uint32_t CurrentSkydomeId() override { return skydome; }

  void Note(const char* what, int32_t view, const zyn::OverrideSetData& set, zyn::Instance* instance, uint32_t value,
            float amount, int32_t curve) {
    log.push_back(std::string(what) + " view " + std::to_string(view) + " set " + std::to_string(set.id) +
                  (instance != nullptr ? " instance " + std::to_string(instance->uniqueId) : "") + " value " +
                  std::to_string(value) + " " + std::to_string(amount) + " curve " + std::to_string(curve));
  }
  std::vector<std::string> log;
  uint32_t skydome = 0;
};

class GraphicsOverrideNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  GraphicsOverrideNodesTest() {
    // A set of one 560-byte entry and its layer word, as design data.
    constexpr uint32_t kSetBytes = 564;
    bool existed = false;
    // The section must have room for the set before its bytes can be fetched, and the bytes are
    // zeroed before Construct sees them, so no field of the set holds leftover memory.
    designData.AllocateTyped(kSetId, 0, 0, kSetBytes, &existed);
    std::memset(designData.GetData(static_cast<zyn::ResolveHandle>(kSetId)), 0, kSetBytes);
    designData.Construct(static_cast<zyn::ResolveHandle>(kSetId), zyn::ResolveSectionRecord{});
    world.Add(kLampId);
  }
  // The graph goes while the design data, the recorder and the service slot are still there. They
  // are members of this class and would be gone by the time the harness base is destroyed.
  ~GraphicsOverrideNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  zyn::DTPDataSection designData;
  // Holds a pointer to designData, so it is declared after it and destroyed first.
  zyn::test::ScopedSectionHandler designHandler{7, &designData};
  LoggingOverrides overrides;
  zyn::ScopedService<zyn::RenderOverrides> useOverrides{zyn::RenderOverridesSlot(), overrides};
  test::InstanceWorld world;
};

TEST_F(GraphicsOverrideNodesTest, AnOverrideGoesToViewZeroForANegativeIndexAndReportsAfterItsFade) {
  // In offset order: fade time 0, curve 3, view -2, the lamp instance, value 9 and the set. The
  // log below shows view 0 in place of -2.
  const Record record = Record().F32(0, 0.0f).I32(4, 3).I32(8, -2).U32(12, kLampId).U32(16, 9).U32(20, kSetId);
  ASSERT_NE(Build(476, record, 6, 1), nullptr);
  Act(0);
  EXPECT_EQ(overrides.log, (std::vector<std::string>{"apply view 0 set 6189057 instance 170 value 9 0.000000 curve 3"}));
  // Act drains the graph without running a frame, so even a fade time of 0 has not been reported
  // yet.
  EXPECT_TRUE(Outputs().empty());
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a fade time of 0 reports at the first frame";
  // Further frames bring no second report for the same override.
  Frames(3);
  EXPECT_EQ(Outputs().size(), 1u);

  Rebuild(476, Record().F32(0, 0.5f).U32(20, kSetId), 6, 1);
  Act(0);
  // The end is bracketed, not pinned: nothing after 14 frames, one report by the 16th.
  Frames(14);
  EXPECT_TRUE(Outputs().empty());
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "after half a second of game frames";
}

TEST_F(GraphicsOverrideNodesTest, ASetThatIsNotLoadedDoesNothing) {
  for (int16_t type : {476, 477, 478}) {
    // The three types read the set's id from different offsets: 476 at 20, 477 at 16 and 478 at
    // 12. Filling all three lets one record serve each of them.
    Rebuild(type, Record().U32(12, kMissingSetId).U32(16, kMissingSetId).U32(20, kMissingSetId), type == 477 ? 5 : 4, 1);
    Act(0);
    Frames(2);
    EXPECT_TRUE(Outputs().empty());
  }
  EXPECT_TRUE(overrides.log.empty());
}

TEST_F(GraphicsOverrideNodesTest, AWeightIsSetAtOnceAndAReleaseKeepsItsMode) {
  ASSERT_NE(Build(477, Record().F32(0, 0.75f).I32(4, 2).U32(16, kSetId), 5, 0), nullptr);
  Act(0);
  Rebuild(478, Record().F32(0, 1.0f).I32(4, 1).I32(8, 1).U32(12, kSetId).I32(16, 1), 4, 1);
  Act(0);
  // The recorder belongs to the fixture, not to the graph, so the entry from before the rebuild is
  // still in the log.
  EXPECT_EQ(overrides.log, (std::vector<std::string>{"apply at view 2 set 6189057 value 0 0.750000 curve 0",
                                                     "release own view 1 set 6189057 value 0 1.000000 curve 1"}));
}

TEST_F(GraphicsOverrideNodesTest, ShadowSplitsTakeTheFirstFiredFormAndAlwaysWaitTheirFadeTime) {
  const Record record = Record().F32(0, 0.09f).I32(4, 2).F32(8, 5).F32(12, 10).F32(16, 20).F32(20, 40);
  ASSERT_NE(Build(480, record, 10, 1), nullptr);
  // Three inputs are written before a single drain. Input 0 wins and input 2 makes no call of its
  // own, while input 9 shows up as the flag on the logged entry.
  Write(0, AGValue::Signal());
  Write(9, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  Act(1);
  // Input 3 replaces the fade time. At 0, a release through input 1 switches the splits off
  // instead of fading them, so it logs the same entry as input 2.
  Write(3, AGValue::Float(0.0f));
  Write(1, AGValue::Signal());
  Drain();
  Act(2);
  EXPECT_EQ(overrides.log, (std::vector<std::string>{"splits 2 flagged 0.090000 40.000000", "splits fade 0.090000",
                                                     "splits off", "splits off"}));
  // No frame has run so far, so none of the earlier acts has reported. With 0.09 back in place two
  // frames are too short and the third is enough, and the single output shows that the earlier
  // acts leave no reports of their own.
  Write(3, AGValue::Float(0.09f));
  Act(2);
  Frames(2);
  EXPECT_TRUE(Outputs().empty()) << "a release at once still waits its fade time";
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(GraphicsOverrideNodesTest, TheSkydomesIdIsSentOnlyWhileThereIsOne) {
  ASSERT_NE(Build(479, Record(), 1, 1), nullptr);
  // Fired while the id is still 0. The single value found on output 0 at the end proves that this
  // signal sent nothing.
  Act(0);
  overrides.skydome = 44;
  Act(0);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].words[0], 44u);
}

}  // namespace graphics_override_nodes
}  // namespace nodetest
