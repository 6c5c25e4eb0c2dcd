#pragma once
// A pad source whose four pads the test plugs, pulls and moves.

#include "platform/window/PadSource.h"

namespace inputtest {

struct ScriptedPadSource : platform::PadSource {
  ScriptedPadSource() { platform::SetPadSource(this); }
  ~ScriptedPadSource() override { platform::SetPadSource(nullptr); }

  bool GetState(int index, platform::PadState* state) override {
    if (index < 0 || index >= platform::kMaxPads || !connected[index]) return false;
    *state = states[index];
    return true;
  }
  bool SetMotors(int index, uint16_t low, uint16_t high) override {
    if (index < 0 || index >= platform::kMaxPads || !connected[index]) return false;
    motors[index][0] = low;
    motors[index][1] = high;
    ++motorCalls;
    return true;
  }
  /// Changes a pad's state and its packet number.
  void Set(int index, const platform::PadState& state) {
    const uint32_t packet = states[index].packet + 1;
    states[index] = state;
    states[index].packet = packet;
  }

  bool connected[platform::kMaxPads] = {};
  platform::PadState states[platform::kMaxPads] = {};
  uint16_t motors[platform::kMaxPads][2] = {};
  int motorCalls = 0;
};

}  // namespace inputtest
