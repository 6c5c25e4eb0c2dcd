#pragma once
// The animation system until the animation graph is built: it does nothing.

#include "engine/anim/AnimationSystem.h"

namespace zyn {

class LeastAnimationSystem final : public AnimationSystem {
 public:
  void Reset() override {}
  void SetUp() override {}
  void InstallEndOfFrameHook() override {}
  void EndOfUpdateStep() override {}
  void FirstLateStep() override {}
  void SecondLateStep() override {}
};

}  // namespace zyn
