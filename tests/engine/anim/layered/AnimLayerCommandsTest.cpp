// A layer's packed-command handler: the player's own handling of a command word (low half the
// kind, high half the argument), an installed handler with its user word, and channel 0's end
// and loop handed to it as classes 1 and 2.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/layered/AnimInstancePlay.h"
#include "engine/anim/layered/AnimLayerCommands.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace zyn {
namespace anim_layer_commands_test {

constexpr uint32_t kBones = 2;

struct Heard {
  AnimLayer* layer;
  uint32_t commandClass;
  uint32_t word;
  const void* instruction;
  uintptr_t user;
};
// Shared by all tests of this file, so the fixture empties it before each one.
std::vector<Heard> g_heard;

// Flips the lowest bit of the word, so the returned value shows whether this handler or the
// default one answered: the default returns the word unchanged.
uint32_t Hear(AnimLayer& layer, uint32_t commandClass, uint32_t word, const void* instruction, uintptr_t user) {
  g_heard.push_back({&layer, commandClass, word, instruction, user});
  return word ^ 1;
}

packer::AnimSetSource TwoRows() {
  packer::AnimSetSource source;
  source.requests = {packer::AnimRequestSource::Row({81}, kAnimPlayLoop), packer::AnimRequestSource::Row({82}, kAnimPlayOnce)};
  source.animations = {{81, -1}, {82, -1}};
  return source;
}

struct LayerCommandsFixture : testing::Test {
  LayerCommandsFixture() : turn(test::RampClip(81, kBones, 3, 1.0f)), lift(test::RampClip(82, kBones, 2, 1.0f)), placed(TwoRows()) {
    hooks.set = placed.Set();
    // A command that names a row or an id looks it up in the layer's set, so the set has to be
    // there before the first command runs.
    Layer().set = placed.Set();
    g_heard.clear();
  }
  AnimLayer& Layer() { return rig.Layer(); }

  test::LoadedClip turn, lift;
  test::PlacedSet placed;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig{kBones, 1, &hooks};
};

TEST_F(LayerCommandsFixture, WithoutAHandlerTheWordRunsAsAKindAndArgument) {
  struct Case {
    const char* name;
    uint32_t word;
    bool plays;
    int16_t row;
  };
  // The shift binds tighter than the or, so 1u | 3u << 8 | 1u << 16 is 0x00010301. Its low half is
  // 0x0301 and not 1, and the whole half is compared as the kind, so nothing plays.
  const Case cases[] = {
      {"kind 0 plays the id", 0u | 82u << 16, true, -1},
      {"kind 1 plays the row", 1u | 1u << 16, true, 1},
      {"kind 1 with a sub-id is no kind", 1u | 3u << 8 | 1u << 16, false, -1},
      {"class bits of a list command", 6u | 1u << 16, false, -1},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because a row started by an earlier case would otherwise still be
    // there. Playing by id leaves it at -1, playing by row sets it.
    Layer().currentRow = -1;
    const uint32_t before = Layer().playSerial;
    EXPECT_EQ(RunLayerCommand(Layer(), 6, c.word, nullptr), c.word) << c.name;
    // A start changes the play serial, so comparing it tells whether anything played. The returned
    // word is the same either way.
    EXPECT_EQ(Layer().playSerial != before, c.plays) << c.name;
    EXPECT_EQ(Layer().currentRow, c.row) << c.name;
  }
  const uint32_t before = Layer().playSerial;
  for (const uint32_t notice : {kLayerCommandEnded, kLayerCommandLooped}) RunLayerCommand(Layer(), notice, 0, nullptr);
  EXPECT_EQ(Layer().playSerial, before) << "an end or a loop of the layer's own plays nothing";
}

TEST_F(LayerCommandsFixture, AnInstalledHandlerTakesEveryCommandWithItsUserWordUntilRemoved) {
  const uint32_t instruction = 0xABCD;
  SetLayerCommandHandler(Layer(), &Hear, 0x55);
  const uint32_t before = Layer().playSerial;
  // The word is 0x00520000, and the handler's answer, 0x00520001, comes back to the caller
  // unchanged.
  EXPECT_EQ(RunLayerCommand(Layer(), 6, 0u | 82u << 16, &instruction), (0u | 82u << 16) ^ 1);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].layer, &Layer());
  EXPECT_EQ(g_heard[0].commandClass, 6u);
  EXPECT_EQ(g_heard[0].instruction, &instruction);
  EXPECT_EQ(g_heard[0].user, 0x55u);
  EXPECT_EQ(Layer().playSerial, before) << "the handler decides; nothing played";
  EXPECT_EQ(RunDefaultLayerCommand(Layer(), 6, 0u | 82u << 16, nullptr), 0u | 82u << 16);
  EXPECT_NE(Layer().playSerial, before) << "the player's own handling stays reachable";
  SetLayerCommandHandler(Layer(), nullptr, 0);
  // Kind 1 with argument 0 plays row 0. The current row set by it shows that the default handling
  // is back.
  RunLayerCommand(Layer(), 6, 1u | 0u << 16, nullptr);
  EXPECT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(Layer().currentRow, 0);
}

TEST_F(LayerCommandsFixture, ChannelZerosEndAndLoopReachTheHandlerAsClassesOneAndTwo) {
  SetLayerCommandHandler(Layer(), &Hear, 0);
  // Commands reach the handler directly, but ends and loops are channel events. This callback is
  // what turns them into commands, so it has to be installed before the play.
  Layer().SetEventCallbackAll(&LayerCommandEvents, nullptr);
  PlayRequest(Layer(), RequestAt(placed.Set(), 1), placed.Set(), true);  // once, two frames
  for (int i = 0; i < 4; ++i) rig.component.Update(1.0f);
  ASSERT_FALSE(g_heard.empty()) << "the played-once animation ended";
  EXPECT_EQ(g_heard.front().commandClass, kLayerCommandEnded);
  // Drops the end heard from the first animation, which would fail the check that everything heard
  // from here on is a loop.
  g_heard.clear();
  PlayRequest(Layer(), RequestAt(placed.Set(), 0), placed.Set(), true);  // looping, three frames
  // Seven updates are more than two lengths of the three-frame clip, enough for it to wrap.
  for (int i = 0; i < 7; ++i) rig.component.Update(1.0f);
  ASSERT_FALSE(g_heard.empty()) << "the looping animation wrapped";
  for (const Heard& heard : g_heard) EXPECT_EQ(heard.commandClass, kLayerCommandLooped);
  g_heard.clear();
  // Channel 1's end has the right event but the wrong channel. The next call has the right channel
  // but an event that is neither an end nor a loop.
  LayerCommandEvents(&Layer(), 0, nullptr, 1, kAnimCallbackEnd, 0, 0, nullptr);
  LayerCommandEvents(&Layer(), 0, nullptr, 0, kAnimCallbackEvent, 0, 0, nullptr);
  EXPECT_TRUE(g_heard.empty()) << "other channels and other events are not commands";
}

}  // namespace anim_layer_commands_test
}  // namespace zyn
