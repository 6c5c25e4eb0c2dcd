// The vocal end node on a speaker whose vocal component plays a 10 s line: the line stopped
// with the reason of input 2, output 1 once at once and once more when the sound has gone;
// a speaker without a line, or without a vocal component, answers false.

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace vocal_end_node {

using zyn::AGValue;

// Stops a line held by a speaker's vocal component through the vocal end node, and checks what the
// node reports at once and in later frames. The sound system and the graph are stepped separately
// here, so a test can hold the moment when the line has been told to stop but its sound still
// exists. The component arrays are global and are built anew before and after each test.
constexpr int16_t kVocalEnd = 399;
constexpr uint32_t kLine = 6400;
constexpr uint32_t kSpeaker = 700;
constexpr uint32_t kMute = 701;
constexpr float kFrame = 1.0f / 30.0f;

class VocalEndNodeTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  VocalEndNodeTest() {
    zyn::InitEventSystem();
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    packer::SoundResourceWriter line(kLine);
    Place(kLine, line.Finish(line.Silence(10.0f)));
    // Only the speaker gets a component, and only after the array has been built; mute stays
    // without one.
    voice = zyn::CreateBarkComponent(speaker.handle.slotIndex, speaker.handle.uniqueId, nullptr);
  }
  ~VocalEndNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    zyn::SoundComponentArray().Construct("SoundComponentArray");
  }
  // The record asks for a normal stop, so a kill can only come from input 2.
  static Record VocalEnd(uint32_t instance) { return Record().U32(0, instance).I32(4, zyn::kSoundStopNormal).U8(8, 0); }
  void Stop() {
    Write(1, AGValue::Signal());
    Drain();
  }
  // The truth value is in the low byte of the first word. If the output never fired, at() throws
  // and the test fails.
  bool BoolOn(uint32_t output) const { return (On(output).at(0).words[0] & 0xFF) != 0; }

  ::test::InstanceWorld world;
  zyn::Instance& speaker = world.Add(kSpeaker);
  zyn::Instance& mute = world.Add(kMute);
  zyn::BarkComponent* voice = nullptr;
};

TEST_F(VocalEndNodeTest, TheLineIsStoppedAndOutputOneFiresAgainWhenItsSoundHasGone) {
  ASSERT_NE(voice, nullptr);
  // The line is played straight into the component's own handle, where the node looks for it.
  zyn::PlaySoundById(&voice->PlayingLine(), kLine);
  ASSERT_NE(voice->PlayingLine().Get(), nullptr);
  ASSERT_NE(Build(kVocalEnd, VocalEnd(kSpeaker), 3, 2), nullptr);
  Write(2, AGValue::Int(zyn::kSoundStopKill));
  Stop();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(BoolOn(0));
  // Only the graph is stepped, so the stopped sound still has its owner and the node keeps
  // waiting.
  NodeHarness::Frame();
  EXPECT_EQ(Outputs().size(), 2u) << "not again while the sound lives";
  // The sound frame lets the owner go; the node reports it in its next update.
  SoundPlayTest::Frame(kFrame);
  EXPECT_EQ(voice->PlayingLine().Get(), nullptr) << "killed by the reason of input 2";
  NodeHarness::Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 1}));
  NodeHarness::Frame();
  EXPECT_EQ(Outputs().size(), 3u) << "and the node is off the update list";
}

TEST_F(VocalEndNodeTest, ASpeakerWithoutALineOrWithoutAVocalComponentAnswersFalse) {
  // The speaker has a component but plays nothing, and mute has no component; both must look the
  // same from outside.
  for (uint32_t instance : {kSpeaker, kMute}) {
    SCOPED_TRACE(instance);
    Rebuild(kVocalEnd, VocalEnd(instance), 3, 2);
    Stop();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
    EXPECT_FALSE(BoolOn(0));
    // With no line to wait for, a later frame adds no second signal on output 1.
    NodeHarness::Frame();
    EXPECT_EQ(Outputs().size(), 2u);
  }
}

}  // namespace vocal_end_node
}  // namespace nodetest
