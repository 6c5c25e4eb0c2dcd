// Channels paired with motors: by fit first, then any free motor; kind-0 channels never.
#include <gtest/gtest.h>

#include "engine/padshock/PadShockMotorMap.h"

namespace {

// Runs PadShockMotorMap::Assign on lists of channel and motor kinds and checks the pairing from
// both sides, channel to motor and back. Each case gets a fresh map, and -1 stands for a channel
// left without a motor. A last test passes more of both than the map can hold.
struct Pairing {
  const char* what;
  std::vector<int32_t> channelKinds;
  std::vector<int32_t> motorKinds;  // 1 on/off, 2 variable
  std::vector<int32_t> motorOfChannel;
};

TEST(PadShockMotorMap, PairsByFitThenAnyFreeMotor) {
  const Pairing cases[] = {
      {"step and linear on two variable motors", {2, 1}, {2, 2}, {0, 1}},
      {"linear skips the on/off motor", {1, 2}, {1, 2}, {1, 0}},
      {"a step suits the on/off motor first when it comes first", {2, 1}, {1, 2}, {0, 1}},
      {"linear only fits on/off: taken in the second pass", {1}, {1}, {0}},
      {"kind 0 is no channel", {0, 2}, {2, 2}, {-1, 0}},
      {"a motor of no kind takes leftovers", {1, 1}, {2, 4}, {0, 1}},
      {"more channels than motors", {2, 2, 2}, {2, 2}, {0, 1, -1}},
      {"no motors", {1, 2}, {}, {-1, -1}},
      {"an unknown channel kind still takes a free motor", {7}, {1}, {0}},
  };
  for (const Pairing& c : cases) {
    zyn::PadShockMotorMap map;
    map.Assign(c.channelKinds.data(), uint32_t(c.channelKinds.size()), c.motorKinds.data(),
               uint32_t(c.motorKinds.size()));
    for (size_t ch = 0; ch < c.motorOfChannel.size(); ++ch) {
      EXPECT_EQ(map.motorOfChannel[ch], c.motorOfChannel[ch]) << c.what << ", channel " << ch;
      // The way back is checked only for paired channels, since -1 is no index. For channels {1,
      // 2} on motors {1, 2}, channel 0 gets motor 1, so motor 1 must name channel 0.
      if (c.motorOfChannel[ch] >= 0) {
        EXPECT_EQ(map.channelOfMotor[c.motorOfChannel[ch]], int32_t(ch)) << c.what;
      }
    }
  }
}

TEST(PadShockMotorMap, CutsCountsToItsCapacity) {
  const int32_t channels[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  const int32_t motors[3] = {2, 2, 2};
  zyn::PadShockMotorMap map;
  map.Assign(channels, 10, motors, 3);
  EXPECT_EQ(map.channelCount, zyn::kPadShockMaxChannels);
  EXPECT_EQ(map.motorCount, zyn::kPadShockMaxMotors);
  // Pairing in order still holds after the cut.
  EXPECT_EQ(map.channelOfMotor[1], 1);
}

}  // namespace
