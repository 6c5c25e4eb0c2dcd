#pragma once
// Where the navigation middleware's warnings go in the game: nowhere. They are dropped.

#include <cstddef>

#include "bfx/runtime/debug/LogDevice.h"

namespace zyn {

class BFXWarningLogDevice final : public bfx::LogDevice {
 public:
  void Write(const char*, size_t) override {}
};

}  // namespace zyn
