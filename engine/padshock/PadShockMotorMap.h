#pragma once
// Pairs an effect's channels with the device's motors for one mix: first each channel
// with the first free motor that suits its kind, then every channel still alone with the
// first free motor of any kind. A variable-speed motor suits linear and step channels, an
// on/off motor step channels only; a channel of kind 0 is no channel.
//
//   zyn::PadShockMotorMap map;
//   map.Assign(channelKinds, channelCount, motorKinds, motorCount);
//   if (map.channelOfMotor[0] >= 0) output[0] += Sample(map.channelOfMotor[0]);

#include <cstdint>

#include "engine/padshock/PadShockBank.h"

namespace zyn {

/// Most motors a map pairs.
constexpr uint32_t kPadShockMaxMotors = 2;

struct PadShockMotorMap {
  uint32_t channelCount;
  uint32_t motorCount;
  int32_t motorKind[kPadShockMaxMotors];      ///< in the device's numbering
  int32_t channelOfMotor[kPadShockMaxMotors]; ///< -1 none
  int32_t channelKind[kPadShockMaxChannels];  ///< 0 no channel
  int32_t motorOfChannel[kPadShockMaxChannels];  ///< -1 none

  /// Pairs `channels` channels of the given kinds with `motors` motors of the given kinds
  /// (counts beyond the map's capacity are cut to it).
  void Assign(const int32_t* channelKinds, uint32_t channels, const int32_t* motorKinds, uint32_t motors);
};

}  // namespace zyn
