/*
 * Supplies the family routines' game parts: both time calls pass through to the shell, and the
 * remaining steps are empty.
 */
#include "game/components/families/GameFamilyParts.h"

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/FamilyGameParts.h"

namespace zyn {

namespace {

class GameFamilyParts final : public FamilyGameParts {
 public:
  uint32_t GameTimeMs() override { return GetShellNeighbour().GameClockMs(); }
  uint32_t LastFrameMs() override { return GetShellNeighbour().FrameDurationMs(); }
  void LightOn(Instance&) override {}
  void LightOff(Instance&) override {}
  void StepStateTimers(Instance&, float) override {}
  void StepSecondTimer(Instance&) override {}
  // Unlike the other empty steps this one has to answer, and it answers true for every operation.
  bool RunLightOperation(Instance&, uintptr_t, int32_t, int32_t) override { return true; }
  void StepLayeredAnimation(Instance&) override {}
  void StepInstanceAnimation(Instance&, float) override {}
  void UpdateNavigation(Instance&) override {}
};

}  // namespace

void InstallGameFamilyParts() {
  // Static, so the object outlives this call; a repeated call installs the same one.
  static GameFamilyParts parts;
  FamilyGamePartsSlot().Install(parts);
}

}  // namespace zyn
