#pragma once
// The common base of the pad devices: button and axis counts and their names.

#include <cstdint>

#include "game/shell/input/InputDevice.h"

namespace zyn {

class PCSubInputDevice : public InputDevice {
 public:
  int GetButtonCount() override { return int(buttonCount_); }
  int GetAxisCount() override { return int(axisCount_); }
  const char* GetButtonName(int button) override {
    return button >= 0 && button < kMaxButtons ? buttonNames_[button] : nullptr;
  }
  const char* GetAxisName(int axis) override { return axis >= 0 && axis < kMaxAxes ? axisNames_[axis] : nullptr; }

 protected:
  static constexpr int kMaxButtons = 256;
  static constexpr int kMaxAxes = 16;

  const char* buttonNames_[kMaxButtons] = {};
  const char* axisNames_[kMaxAxes] = {};
  uint32_t buttonCount_ = 0;
  uint32_t axisCount_ = 0;
};

}  // namespace zyn
