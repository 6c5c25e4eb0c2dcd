#pragma once
// What the shared family routines need of the gameplay components not built yet: the game
// clock, a family object's state timers, its light switching, its animation and navigation. The
// least parts keep time at 0, report every light operation done and step nothing; the
// gameplay layer installs the real ones.
//
//   zyn::FamilyGameParts& parts = zyn::FamilyGamePartsSlot().Get();
//   parts.LightOn(lamp);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class FamilyGameParts {
 public:
  virtual ~FamilyGameParts() = default;
  /// Game time in ms.
  virtual uint32_t GameTimeMs() = 0;
  /// Duration of the last frame in ms.
  virtual uint32_t LastFrameMs() = 0;
  /// The family object's light-on and light-off steps, run when its light fade ends dark.
  virtual void LightOn(Instance& instance) = 0;
  virtual void LightOff(Instance& instance) = 0;
  /// The family state's timers, stepped by the frame time.
  virtual void StepStateTimers(Instance& instance, float frameTime) = 0;
  /// The second timer step, for states that ask for it.
  virtual void StepSecondTimer(Instance& instance) = 0;
  /// One frame of the light operation on the instance's light (query 65's answer) with the
  /// two 4096-scaled values; true once it is done.
  virtual bool RunLightOperation(Instance& instance, uintptr_t light, int32_t first, int32_t second) = 0;
  /// Each layer's per-frame step, when the instance has a layered animation player and no
  /// animated component.
  virtual void StepLayeredAnimation(Instance& instance) = 0;
  /// Steps the instance's animated component, else its layered animation player.
  virtual void StepInstanceAnimation(Instance& instance, float frameTime) = 0;
  /// Updates the navigation record a portable object keeps in its user data.
  virtual void UpdateNavigation(Instance& instance) = 0;
};

class LeastFamilyGameParts final : public FamilyGameParts {
 public:
  uint32_t GameTimeMs() override { return 0; }
  uint32_t LastFrameMs() override { return 0; }
  void LightOn(Instance&) override {}
  void LightOff(Instance&) override {}
  void StepStateTimers(Instance&, float) override {}
  void StepSecondTimer(Instance&) override {}
  bool RunLightOperation(Instance&, uintptr_t, int32_t, int32_t) override { return true; }
  void StepLayeredAnimation(Instance&) override {}
  void StepInstanceAnimation(Instance&, float) override {}
  void UpdateNavigation(Instance&) override {}
};

ServiceSlot<FamilyGameParts>& FamilyGamePartsSlot();

}  // namespace zyn
