#pragma once
// What the shared family routines need of the gameplay components not built yet: the game
// clock and a family object's light switching. The least parts keep time at 0 and switch
// nothing; the gameplay layer installs the real ones.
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
};

class LeastFamilyGameParts final : public FamilyGameParts {
 public:
  uint32_t GameTimeMs() override { return 0; }
  uint32_t LastFrameMs() override { return 0; }
  void LightOn(Instance&) override {}
  void LightOff(Instance&) override {}
};

ServiceSlot<FamilyGameParts>& FamilyGamePartsSlot();

}  // namespace zyn
