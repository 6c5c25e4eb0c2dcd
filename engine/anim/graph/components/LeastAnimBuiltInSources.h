#pragma once
// The built-in values' sources until the game installs its own: time scale 1 and 1, no
// health components, no source overrides.

#include "engine/anim/graph/components/AnimBuiltInValues.h"

namespace zyn {

class LeastAnimBuiltInSources final : public AnimBuiltInSources {
 public:
  void TimeScaleFactors(float* first, float* second) const override { *first = *second = 1.0f; }
  bool LastDamage(const Instance*, AnimDamageView*) const override { return false; }
  bool UsesSourceOverride(const Instance*) const override { return false; }
};

}  // namespace zyn
