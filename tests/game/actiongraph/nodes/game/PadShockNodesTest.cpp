// The pad-shock node: pulses reach the scripted pads' motors on the clamped pad, and a named
// sequence starts with its speed and strength, is retuned, restarted and stopped.

#include <gtest/gtest.h>

#include <vector>

#include "engine/padshock/PadShock.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/actiongraph/nodes/ScriptedGraphInput.h"
#include "tools/packer/PadShockWriter.h"

namespace nodetest {
namespace pad_shock_nodes {

using zyn::AGValue;

// Tests the pulse node (313) and the sequence node (314), whose effects show up in two places:
// pulses are logged by the scripted input, while sequences run in the slots of the global PadShock
// player. The constructor packs a small bank with two effects and registers it, so a sequence can
// be found by its name. Signal() writes an input and drains, and Playing() then finds the running
// slot. The destructor resets PadShock, since its state is shared between tests.
class PadShockNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PadShockNodesTest() {
    services.input = &input;
    packer::PadShockWriter writer;
    packer::PadShockEffectSource& hum = writer.AddEffect("Hum");
    // Hum loops, so it is still playing when the later checks of a test look for it.
    hum.loopMode = 1;
    hum.loopEnd = 1.0f;
    hum.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.5f}, {2.0f, 0.0f}}});
    writer.AddEffect("Tap").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.5f}, {0.5f, 0.0f}}});
    // Kept in a member so that the memory handed to AddBank lasts until the destructor's Reset,
    // which runs before the members are destroyed.
    bytes_ = writer.Write();
    const char* error = nullptr;
    EXPECT_NE(zyn::PadShock::AddBank(bytes_.data(), bytes_.size(), true, &error), nullptr);
  }
  ~PadShockNodesTest() override { zyn::PadShock::Reset(); }
  static Record Sequence(const char* name, float strength, float speed) {
    return Record().U8(0, 1).I32(4, 1).F32(8, strength).F32(12, speed).Text(24, name).Size(28);
  }
  void Signal(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // The pad's slot playing on (not released to its end), or null.
  const zyn::PadShockSlot* Playing() const {
    const zyn::PadShockPlayer* player = zyn::PadShock::GetPlayer(0);
    for (uint32_t i = 0; i < zyn::kPadShockSlots; ++i) {
      // A stopped sequence may still occupy its slot while it is being released, so active alone
      // is not enough: release must be 0 too.
      if (player->GetSlot(i).active != 0 && player->GetSlot(i).release == 0) return &player->GetSlot(i);
    }
    return nullptr;
  }

  ScriptedGraphInput input;

 private:
  std::vector<uint8_t> bytes_;
};

TEST_F(PadShockNodesTest, APulsePlaysOnTheClampedPadAndEveryWriteFiresDone) {
  struct Case {
    int32_t pad;
    int32_t device;
  };
  // Pad numbers count from 1, devices from 0, and the result is held to 0 or 1: pad 5 would be
  // device 4 and becomes 1, pad 0 would be -1 and becomes 0.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 1}}) {
    SCOPED_TRACE(c.pad);
    input.pulses.clear();
    Rebuild(313, Record().U8(0, 0).I32(4, c.pad).I32(8, 200).I32(12, 10).I32(16, 90).I32(20, 4).U8(24, 1).Size(28), 6, 1);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(input.pulses.size(), 1u);
    const ScriptedGraphInput::Pulse& pulse = input.pulses[0];
    EXPECT_EQ(pulse.pad, c.device);
    EXPECT_EQ(std::vector<int32_t>({pulse.low, pulse.lowFrames, pulse.high, pulse.highFrames}),
              std::vector<int32_t>({200, 10, 90, 4}));
    EXPECT_TRUE(pulse.force);
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  }
  Write(2, AGValue::Int(3));
  Drain();
  EXPECT_EQ(input.pulses.size(), 1u) << "a parameter alone plays nothing";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(PadShockNodesTest, ASequenceStartsRetunesAndStops) {
  Build(314, Sequence("Hum", 0.5f, 0.0f), 6, 1);
  Signal(0);
  const zyn::PadShockSlot* slot = Playing();
  ASSERT_NE(slot, nullptr);
  EXPECT_FLOAT_EQ(slot->gain, 0.5f);
  EXPECT_FLOAT_EQ(slot->rate, 1.0f) << "a speed of 0 plays at 1";
  EXPECT_NE(slot->running, 0);
  // Starting and retuning in one activation restarts only.
  Write(0, AGValue::Signal());
  Write(4, AGValue::Float(0.9f));
  Drain();
  // Fetched again because the restart may have put the sequence in another slot.
  slot = Playing();
  ASSERT_NE(slot, nullptr);
  EXPECT_FLOAT_EQ(slot->gain, 0.9f) << "the new sequence takes the new strength";
  Write(5, AGValue::Float(2.0f));
  Drain();
  EXPECT_FLOAT_EQ(Playing()->rate, 2.0f);
  Signal(1);
  EXPECT_EQ(Playing(), nullptr);
  // Four drained activations: the start, the start with a strength, the speed and the stop. The
  // two writes before one Drain count once.
  EXPECT_EQ(Outputs().size(), 4u) << "done after every write";
}

TEST_F(PadShockNodesTest, AnUnknownSequenceOrModePlaysNothingButStillFiresDone) {
  Build(314, Sequence("Nothing", 1.0f, 1.0f), 6, 1);
  Signal(0);
  // Input 4 changes the strength, here with no sequence to retune.
  Signal(4);
  EXPECT_EQ(Playing(), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
  Rebuild(313, Record().U8(0, 7).Size(28), 6, 1);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_TRUE(input.pulses.empty());
}

}  // namespace pad_shock_nodes
}  // namespace nodetest
