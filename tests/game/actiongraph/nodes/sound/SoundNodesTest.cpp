// Sound mix nodes over a mix table built from packed global sound data on the silent kit:
// levels read and faded, the node's own override slot taken, refused when the row is full
// and released, the shared slot, the group id, an effect added once with its parameters as
// the kit's type numbers and indices give them, and the reverb record handed over.

#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <vector>

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundSystem.h"
#include "platform/sound/KitDsp.h"
#include "platform/sound/SoundKit.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace nodetest {
namespace sound_nodes {

using zyn::AGValue;

// Exercises the nodes that change the sound mix, the group effects and the reverb, by running
// small graphs and then looking into the mix table, the effect units and the global sound data.
// The fixture restarts the sound engine on a scripted kit with a stopped clock, publishes the
// packed data and only then builds the mix table from it. Signals only set up a fade; the level
// moves when the test calls the table's Update with a time of its choice. Engine, kit and table
// are global, so the destructor takes them down again in turn.
constexpr int32_t kAmbience = 1;
constexpr uint32_t kOwnSlotMode = 0;
constexpr uint32_t kSharedSlotMode = 1;
constexpr float kTime = 2.0f;
constexpr uint64_t kGraphUid = 0x12345ull << 32;

// A clock that stands still keeps the time a test really takes out of its results.
double NoClock() { return 0.0; }

packer::SoundInfoSource TwoGroups() {
  packer::SoundInfoSource info;
  packer::SoundMixEntrySource master;
  master.name = "master";
  master.parent = -1;
  packer::SoundMixEntrySource ambience;
  ambience.name = "ambience";
  ambience.parent = 0;
  // The order matters: parents are given by index, so master must be entry 0, and ambience becomes
  // entry 1, the value of kAmbience.
  info.entries = {master, ambience};
  for (float first : {20.0f, 40.0f}) {
    std::array<float, 15> preset{};
    // Each value tells its preset and its place: preset 1 runs from 40 to 54.
    for (uint32_t i = 0; i < preset.size(); ++i) preset[i] = first + static_cast<float>(i);
    info.reverbPresets.push_back(preset);
  }
  return info;
}

class SoundNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  SoundNodesTest() {
    // Whatever an earlier test left running is shut down before the kit is released and given a
    // new script; InitSound then starts from that script.
    zyn::ShutdownSoundEngine();
    kit.Release();
    kit.script = zyn::KitScript{};
    kit.script.drivers = std::vector<zyn::KitDriver>{};
    kit.SetClockHook(&NoClock);
    zyn::InitSound();
    record = std::make_unique<test::LowPlacedLayout>(packer::SoundInfoRecord(TwoGroups()));
    zyn::SetGlobalSoundInfo(record->As<zyn::GlobalSoundInfo>(0));
    zyn::InitSoundMixTable();
  }
  ~SoundNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetSoundMixTable().Clear();
    zyn::UpdateSoundContexts();
    // The data lives in record, which is freed after this body, so the global pointer is cleared
    // first.
    zyn::SetGlobalSoundInfo(nullptr);
    zyn::ShutdownSoundEngine();
    kit.script = zyn::KitScript{};
    kit.SetClockHook(nullptr);
  }
  static Record Group(uint32_t kind, uint32_t slotMode = kOwnSlotMode) {
    // The time is at offset 8, the goal at 12 and the release time at 16.
    return Record().U32(0, kind).U32(4, kAmbience).F32(8, kTime).F32(12, 0.25f).F32(16, 1.0f).U32(20, slotMode);
  }
  zyn::SoundMixEntry& Ambience() { return *zyn::GetSoundMixTable().Entry(kAmbience); }
  zyn::SoundDuckLayer& Slot(uint32_t i) { return *zyn::GetSoundMixTable().Layer(kAmbience, i); }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  zyn::SoundKit& kit = zyn::GetSoundKit();
  std::unique_ptr<test::LowPlacedLayout> record;
};

TEST_F(SoundNodesTest, LevelsAreReadFadedAndReset) {
  Ambience().live.levelTwo = 0.5f;
  ASSERT_NE(Build(390, Group(4), 6, 3), nullptr) << "kind 4 reads the second level";
  Act(0);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsFloat(0), 0.5f);
  Rebuild(390, Group(5), 6, 3);
  Act(0);
  // One step as long as the whole fade brings the level right to its goal; a shorter one would
  // leave it on the way.
  zyn::GetSoundMixTable().Update(kTime);
  EXPECT_FLOAT_EQ(Ambience().live.levelTwo, 0.25f);
  Act(4);
  zyn::GetSoundMixTable().Update(1.0f);
  EXPECT_FLOAT_EQ(Ambience().live.levelTwo, 0.0f) << "released to its neutral value over the release time";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  Rebuild(390, Group(11), 6, 3);
  // Set away from neutral, so that kind 11 has something to bring back to 1.
  Ambience().live.pitch = 3.0f;
  Act(0);
  zyn::GetSoundMixTable().Update(kTime);
  EXPECT_FLOAT_EQ(Ambience().live.pitch, 1.0f);
}

TEST_F(SoundNodesTest, TheOwnSlotIsTakenAtOneFadedAndReleasedAndARowThatIsFullRefusesIt) {
  ASSERT_NE(Build(390, Group(1), 6, 3), nullptr);
  graph->baseUid = kGraphUid;  // the slot's key is the node's identity
  Act(0);
  // Slot 0 is the shared one, so the first slot a node can own is 1. Its factor is still 1 here
  // because no Update has run since the fade was set.
  zyn::SoundDuckLayer& own = Slot(1);
  EXPECT_EQ(own.state, 1);
  EXPECT_EQ(own.fade->target, 0.25f);
  EXPECT_EQ(own.factor, 1.0f);
  Act(4);
  // A release does not free the slot at once: it enters state 3 and fades back to 1 over the
  // record's release time.
  EXPECT_EQ(own.state, 3);
  EXPECT_EQ(own.fade->target, 1.0f);
  EXPECT_EQ(own.fade->seconds, 1.0f);

  // Every slot but the shared one is marked as taken by a key of its own, 101 for slot 1, 102 for
  // slot 2 and so on.
  for (uint32_t i = 1; i < zyn::kSoundDuckLayers; ++i) {
    Slot(i).state = 2;
    Slot(i).key[0] = 100 + static_cast<int32_t>(i);
  }
  Rebuild(390, Group(1), 6, 3);
  // Another uid gives the node another key, so it cannot be matched to the slot it had before.
  graph->baseUid = kGraphUid << 1;
  Act(0);
  for (uint32_t i = 1; i < zyn::kSoundDuckLayers; ++i) EXPECT_EQ(Slot(i).key[0], 100 + static_cast<int32_t>(i));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "the request is ignored, the act still reported";
}

TEST_F(SoundNodesTest, TheSharedSlotIsSlotZero) {
  ASSERT_NE(Build(390, Group(1, kSharedSlotMode), 6, 3), nullptr);
  Act(0);
  EXPECT_EQ(Slot(0).fade->target, 0.25f);
  EXPECT_EQ(Slot(1).state, 0);
}

TEST_F(SoundNodesTest, TheGroupIdIsSentAtStart) {
  // The node has no inputs: its value is there right after the build, without a signal or a frame.
  ASSERT_NE(Build(391, Record().I32(0, 7), 0, 1), nullptr);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].words[0], 7u);
}

TEST_F(SoundNodesTest, AnEffectIsAddedOnceWithItsParametersAndSetByItsInputs) {
  constexpr int32_t kEcho = 6;
  // The four floats from offset 12 on become the effect's parameters; 0.9, the third, is the one
  // read back as parameter 3.
  const Record record = Record().I32(0, kEcho).U32(4, kAmbience).U32(8, 0).F32(12, 300.0f).F32(16, 0.4f).F32(20, 0.9f).F32(24, 0.2f);
  ASSERT_NE(Build(392, record, 10, 0), nullptr);
  Act(0);
  // The second start must not add a second unit; the single removal at the end would then leave
  // one to be found.
  Act(0);
  zyn::SoundMixGroup& group = Ambience().second->Group();
  zyn::KitDsp* echo = group.FindEffectUnit(kEcho);
  ASSERT_NE(echo, nullptr);
  float value = 0.0f;
  echo->GetParameter(3, &value);
  EXPECT_EQ(value, 0.9f) << "input 8 sets parameter 3";
  // A new value on a parameter input reaches the running effect without another start signal.
  Write(9, AGValue::Float(0.6f));
  Drain();
  echo->GetParameter(4, &value);
  EXPECT_EQ(value, 0.6f);
  Act(1);
  EXPECT_EQ(group.FindEffectUnit(kEcho), nullptr);
}

TEST_F(SoundNodesTest, TheReverbRecordReplacesTheSettings) {
  // 8 bytes of head and 15 floats of 4 bytes make 68; the last float is at 8 + 4 * 14 = 64.
  Record record = Record().Size(68);
  for (uint32_t i = 0; i < 15; ++i) record.F32(8 + 4 * i, static_cast<float>(i) + 0.5f);
  ASSERT_NE(Build(400, record, 1, 0), nullptr);
  Act(0);
  EXPECT_EQ(zyn::GetGlobalSoundInfo()->reverb[0], 0.5f);
  EXPECT_EQ(zyn::GetGlobalSoundInfo()->reverb[14], 14.5f);
}

TEST_F(SoundNodesTest, AReverbPresetReplacesTheSettingsAndAnIndexPastThePresetsChangesNothing) {
  ASSERT_NE(Build(401, Record().U32(0, 1), 1, 0), nullptr);
  Act(0);
  EXPECT_EQ(zyn::GetGlobalSoundInfo()->reverb[0], 40.0f);
  EXPECT_EQ(zyn::GetGlobalSoundInfo()->reverb[14], 54.0f);
  // The data has presets 0 and 1, so index 2 is the first one past the end.
  Rebuild(401, Record().U32(0, 2), 1, 0);
  Act(0);
  EXPECT_EQ(zyn::GetGlobalSoundInfo()->reverb[0], 40.0f) << "no third preset";
}

}  // namespace sound_nodes
}  // namespace nodetest
