/*
 * Answers look-inversion queries from the current profile and gives time-outs their clock; the
 * shell service is looked up on each call, so a change of input device or of installed service
 * shows in the next answer.
 */
#include "engine/camera/CameraInputOptions.h"

#include "engine/camera/CameraHostServices.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace zyn {

namespace {

bool IsInverted(LookAxis axis) {
  const bool mouse = CameraShellServicesSlot().Get().IsKeyboardMouseActive();
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr && profile->IsLookInverted(axis, mouse);
}

}  // namespace

bool IsPitchInverted() { return IsInverted(LookAxis::kPitch); }
bool IsYawInverted() { return IsInverted(LookAxis::kYaw); }

unsigned int GameTimer::GetTime() const {
  CameraShellServices& shell = CameraShellServicesSlot().Get();
  return useFrameClock != 0 ? shell.FrameTimeMs() : shell.GameTimeMs();
}

}  // namespace zyn
