#pragma once
// The vision-mode state until game rendering is built: it does nothing.

#include "game/render/VisionMode.h"

namespace zyn {

class LeastVisionMode final : public VisionMode {
 public:
  void Update() override {}
  void Reset() override {}
};

}  // namespace zyn
