// The microphone node on a player drawn in view 0, whose listener is the test's, over global
// sound data whose microphone neutral levels are 0.6 and 0.7: each level read, faded to a goal,
// reset to its neutral value (the third, which the data does not give, to 1), and nothing for
// an instance that is no player.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/events/EventSystem.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/voice/SoundListener.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace nodetest {
namespace microphone_node {

using zyn::AGValue;

// Runs the microphone node against a real listener by writing signals to its inputs and then
// reading both the listener's fades and the values the graph recorded on its outputs. Kinds come
// in threes: the quotient by 3 picks the level and the remainder the act, 0 to read, 1 to fade and
// 2 to reset, so kind 4 fades the second level. The fixture makes the hero a player of view 0 and
// publishes the sound data before a graph is built. That player list and that data pointer are
// global, so the destructor clears both for the next test.
constexpr int16_t kMicrophone = 393;
constexpr uint32_t kHero = 700;
constexpr uint32_t kBystander = 701;

packer::SoundInfoSource NeutralLevels() {
  packer::SoundInfoSource info;
  packer::SoundMixEntrySource master;
  master.name = "master";
  master.parent = -1;
  info.entries = {master};
  info.listenerLevels[0] = 0.6f;
  info.listenerLevels[1] = 0.7f;
  return info;
}

class MicrophoneNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  MicrophoneNodeTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero.flags |= zyn::Instance::kPlayerFlag;
    zyn::GetPlayerList().CreatePlayer(hero);
    zyn::GetPlayerList().At(0).viewIndex = 0;
    zyn::SetGlobalSoundInfo(settings->As<zyn::GlobalSoundInfo>(0));
  }
  ~MicrophoneNodeTest() override {
    // The graph goes first, while the world, the views and the settings it may reach still exist;
    // those members are destroyed after this body has run.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::SetGlobalSoundInfo(nullptr);
    zyn::GetPlayerList().Clear();
  }
  static Record Microphone(uint32_t kind, uint32_t speaker = kHero) {
    // Offset 12 holds the fade time, 16 the goal and 20 the reset time. The three numbers differ,
    // so a value taken from the wrong field shows up in the checks.
    return Record().U32(0, kind).U32(8, speaker).F32(12, 2.0f).F32(16, 0.25f).F32(20, 3.0f);
  }
  // A fade kind has inputs and an output more than the others because it also carries its own
  // reset, on input 4 and output 1.
  static uint32_t Inputs(uint32_t kind) { return kind % 3 == 1 ? 6 : 3; }
  static uint32_t Outputs(uint32_t kind) { return kind % 3 == 1 ? 2 : 1; }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  zyn::SoundListener& Listener() { return *views.ViewListener(0); }
  zyn::SoundListenerFade& LevelOf(uint32_t kind) {
    zyn::SoundListenerFade* levels[3] = {&Listener().distanceWeight, &Listener().directionWeight,
                                         &Listener().thirdFade};
    // Integer division drops the act: kinds 3, 4 and 5 all give index 1. The kind must be below 9.
    return *levels[kind / 3];
  }

  test::InstanceWorld world;
  zyn::Instance& hero = world.Add(kHero);
  zyn::Instance& bystander = world.Add(kBystander);
  std::unique_ptr<test::LowPlacedLayout> settings =
      std::make_unique<test::LowPlacedLayout>(packer::SoundInfoRecord(NeutralLevels()));
  zyn::LeastSoundViewListeners views;
  // Declared after views, so it is built once views exists and is gone before views is destroyed.
  zyn::ScopedService<zyn::SoundViewListeners> useViews{zyn::SoundViewListenersSlot(), views};
};

TEST_F(MicrophoneNodeTest, EachLevelIsReadFadedAndResetToItsNeutralValue) {
  struct Case {
    uint32_t readKind;
    float neutral;
  };
  for (const Case& level : {Case{0, 0.6f}, Case{3, 0.7f}, Case{6, 1.0f}}) {
    SCOPED_TRACE(level.readKind);
    Listener().Reset();
    LevelOf(level.readKind).value = 0.4f;
    Rebuild(kMicrophone, Microphone(level.readKind), Inputs(level.readKind), Outputs(level.readKind));
    Act(0);
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 0.4f);

    const uint32_t fadeKind = level.readKind + 1;
    Rebuild(kMicrophone, Microphone(fadeKind), Inputs(fadeKind), Outputs(fadeKind));
    Act(0);
    EXPECT_EQ(LevelOf(fadeKind).target, 0.25f) << "to the goal";
    EXPECT_EQ(LevelOf(fadeKind).seconds, 2.0f) << "over the fade time";
    Act(4);
    EXPECT_EQ(LevelOf(fadeKind).target, level.neutral);
    EXPECT_EQ(LevelOf(fadeKind).seconds, 3.0f) << "over the reset time";
    EXPECT_EQ(NodeHarness::Outputs(), (std::vector<uint32_t>{0, 1}));

    const uint32_t resetKind = level.readKind + 2;
    // The fade's own reset has just left the target at the neutral value; moving it away makes
    // sure the check below sees the work of this kind.
    LevelOf(resetKind).target = 0.1f;
    Rebuild(kMicrophone, Microphone(resetKind), Inputs(resetKind), Outputs(resetKind));
    // The value on input 2 replaces the 3 seconds of the record.
    Write(2, AGValue::Float(5.0f));
    Act(0);
    EXPECT_EQ(LevelOf(resetKind).target, level.neutral);
    EXPECT_EQ(LevelOf(resetKind).seconds, 5.0f) << "over the reset time of input 2";
    EXPECT_EQ(NodeHarness::Outputs(), (std::vector<uint32_t>{0}));
  }
}

TEST_F(MicrophoneNodeTest, AnInstanceThatIsNoPlayerHasNoMicrophone) {
  // The node is still built for a bystander; the missing player only shows when it acts.
  ASSERT_NE(Build(kMicrophone, Microphone(0, kBystander), 3, 1), nullptr);
  Act(0);
  Rebuild(kMicrophone, Microphone(1, kBystander), 6, 2);
  Act(0);
  Act(4);
  EXPECT_TRUE(NodeHarness::Outputs().empty());
  // 0.25 is the goal in the record, so another target means the fade never reached the listener of
  // view 0.
  EXPECT_NE(Listener().distanceWeight.target, 0.25f);
}

}  // namespace microphone_node
}  // namespace nodetest
