#pragma once
// The common base of the pad devices: their button and axis counts.

#include <cstdint>

#include "game/shell/input/InputDevice.h"

namespace zyn {

class PCSubInputDevice : public InputDevice {
 public:
  int GetButtonCount() override { return int(buttonCount_); }
  int GetAxisCount() override { return int(axisCount_); }

 protected:
  uint32_t buttonCount_ = 0;
  uint32_t axisCount_ = 0;
};

}  // namespace zyn
