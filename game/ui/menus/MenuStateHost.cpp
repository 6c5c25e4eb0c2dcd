#include "game/ui/menus/MenuStateHost.h"

#include "engine/core/time/Clock.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundOwner.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"

namespace zyn {
namespace {

constexpr int32_t kFirstInputDevice = 0;
constexpr int32_t kFirstLocalPlayer = 0;

}  // namespace

uint64_t GameMenuStateHost::NowMs() { return GetTimeMs(); }

float GameMenuStateHost::FrameSeconds() { return GetFrameTimeScale().Get() * FrameTimeScale::kSecondsPerFrame; }

bool GameMenuStateHost::IsInputDown(int32_t code) { return GetUiGameServices().IsInputDown(kFirstInputDevice, code); }

bool GameMenuStateHost::MenusMayTakeInput() { return !GetMenuManager().IsNotificationShowing(); }

void GameMenuStateHost::SetCursorCapture(bool captured) { GetUiGameServices().SetCursorCapture(captured); }

bool GameMenuStateHost::HudKeepsPointer() {
  return GetMenuManager().HasHudElement(kFirstLocalPlayer, kHudElementStatusScreen);
}

void GameMenuStateHost::PlayMenuSound(uint32_t entry) {
  const GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr || entry >= info->menuSoundCount) return;
  SoundHandle dropped;  // the sound plays on; nothing holds it
  PlaySoundById(&dropped, info->menuSounds.Get()[entry]);
}

}  // namespace zyn
