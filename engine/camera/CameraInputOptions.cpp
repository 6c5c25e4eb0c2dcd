#include "engine/camera/CameraInputOptions.h"

#include "engine/camera/CameraHostServices.h"
#include "game/player/PlayerProfile.h"

namespace zyn {

namespace {

bool IsInverted(LookAxis axis) {
  const bool mouse = CameraShellServicesSlot().Get().IsKeyboardMouseActive();
  return GetCurrentPlayerProfile().IsLookInverted(axis, mouse);
}

}  // namespace

bool IsPitchInverted() { return IsInverted(LookAxis::kPitch); }
bool IsYawInverted() { return IsInverted(LookAxis::kYaw); }

unsigned int GameTimer::GetTime() const {
  CameraShellServices& shell = CameraShellServicesSlot().Get();
  return useFrameClock != 0 ? shell.FrameTimeMs() : shell.GameTimeMs();
}

}  // namespace zyn
