/*
 * Fills both directions of a channel-to-motor pairing greedily, lowest numbers first, so a motor
 * gets at most one channel and channels left without a motor stay at -1.
 */
#include "engine/padshock/PadShockMotorMap.h"

#include "engine/padshock/PadShockMotors.h"

namespace zyn {
namespace {

bool MotorSuits(int32_t motorKind, int32_t channelKind) {
  if (motorKind == kPadMotorVariable) return channelKind == kPadShockLinear || channelKind == kPadShockStep;
  if (motorKind == kPadMotorOnOff) return channelKind == kPadShockStep;
  return false;
}

}  // namespace

void PadShockMotorMap::Assign(const int32_t* channelKinds, uint32_t channels, const int32_t* motorKinds,
                              uint32_t motors) {
  channelCount = channels < kPadShockMaxChannels ? channels : kPadShockMaxChannels;
  motorCount = motors < kPadShockMaxMotors ? motors : kPadShockMaxMotors;
  // Both loops run to full capacity, so entries past the counts are defined and nothing survives
  // from an earlier Assign.
  for (uint32_t m = 0; m < kPadShockMaxMotors; ++m) {
    motorKind[m] = m < motorCount ? motorKinds[m] : 0;
    channelOfMotor[m] = -1;
  }
  for (uint32_t c = 0; c < kPadShockMaxChannels; ++c) {
    channelKind[c] = c < channelCount ? channelKinds[c] : 0;
    motorOfChannel[c] = -1;
  }
  auto pair = [this](uint32_t c, uint32_t m) {
    motorOfChannel[c] = int32_t(m);
    channelOfMotor[m] = int32_t(c);
  };
  for (uint32_t c = 0; c < channelCount; ++c) {
    if (channelKind[c] == 0) continue;
    for (uint32_t m = 0; m < motorCount; ++m) {
      if (channelOfMotor[m] < 0 && MotorSuits(motorKind[m], channelKind[c])) {
        pair(c, m);
        break;
      }
    }
  }
  // Example: with motors {variable, on/off} and channels {step, linear}, the step channel takes
  // motor 0 in the first pass because it comes first. The linear channel does not suit motor 1, so
  // it gets it only here.
  for (uint32_t c = 0; c < channelCount; ++c) {
    if (channelKind[c] == 0 || motorOfChannel[c] >= 0) continue;
    for (uint32_t m = 0; m < motorCount; ++m) {
      if (channelOfMotor[m] < 0) {
        pair(c, m);
        break;
      }
    }
  }
}

}  // namespace zyn
