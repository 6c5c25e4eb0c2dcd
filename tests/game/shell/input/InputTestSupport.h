#pragma once
// Test doubles for the input code: a scripted device fed by the test, and a manual clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputDevice.h"

namespace inputtest {

/// The action slot the one-action maps of the input tests write.
inline constexpr int kJump = 17;

/// A scratch path of this process: concurrent test runs (other build trees) never share it.
inline std::string ScratchPath(const std::string& name) {
  return ::testing::TempDir() + name + "_" + std::to_string(getpid());
}

/// A device whose events, counts, name and motors the test sets.
class ScriptedInputDevice : public zyn::InputDevice {
 public:
  ScriptedInputDevice(int buttons, int axes) : buttons_(buttons), axes_(axes) {}

  void Button(uint32_t index, float value) { pending.push_back({zyn::kInputEventButton, index, 0, value}); }
  void Axis(uint32_t index, float value) { pending.push_back({zyn::kInputEventAxis, index, 0, value}); }

  const char* GetName() override { return name.c_str(); }
  bool IsConnected() override { return connected; }
  uint32_t ReadEvents(zyn::InputEvent* events, uint32_t capacity, bool force) override {
    ++reads;
    lastForce = force;
    uint32_t count = 0;
    while (count < capacity && !pending.empty()) {
      events[count++] = pending.front();
      pending.pop_front();
    }
    return count;
  }
  uint32_t GetTimestamp() override { return zyn::InputTimeMs(); }
  int GetButtonCount() override { return buttons_; }
  int GetAxisCount() override { return axes_; }
  bool IsPadButton(int button) override { return button < padButtons; }
  int GetMotorCount() override { return int(motorTypes.size()); }
  int GetMotorType(int motor) override {
    return motor >= 0 && motor < int(motorTypes.size()) ? motorTypes[motor] : zyn::kNoMotorType;
  }
  void SetMotorSpeed(int motor, float speed) override {
    if (motor >= 0 && motor < 2) speeds[motor] = speed;
  }
  void ApplyMotors() override {
    ++applies;
    applied[0] = speeds[0];
    applied[1] = speeds[1];
  }

  std::deque<zyn::InputEvent> pending;
  std::string name = "Scripted";
  bool connected = true;
  int reads = 0;
  bool lastForce = false;
  int padButtons = 0;
  std::vector<int> motorTypes;
  float speeds[2] = {0, 0};
  float applied[2] = {0, 0};
  int applies = 0;

 private:
  int buttons_;
  int axes_;
};

/// Milliseconds and counter ticks that only move when the test says so; in force for its
/// lifetime.
class ManualClock final : public zyn::InputClockSource {
 public:
  uint32_t TimeMs() const override { return ms; }
  uint64_t CounterTicks() const override { return uint64_t(ms) * 1000u; }
  void Advance(uint32_t milliseconds) { ms += milliseconds; }

  uint32_t ms = 100000;

 private:
  zyn::ScopedService<zyn::InputClockSource> use_{zyn::InputClockSourceSlot(), *this};
};

}  // namespace inputtest
