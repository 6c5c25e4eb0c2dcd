/*
 * Raises and lowers the loading screen and runs the frames shown while a level loads.
 * BeginLoadingScreen picks the intro movie or the menu's loading screen by g_introWanted,
 * RunLoadingFrame steps the shell, saves, storage and tasks around one displayed frame, and
 * EndLoadingScreen waits out a hold or the movie before it takes the screen down. The flag has to
 * keep its value from begin to end, because all three choose their branch by it.
 */
#include "engine/cinematic/MovieLayer.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/time/Clock.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/render/text/DebugText.h"
#include "engine/script/ScriptManager.h"
#include "engine/world/WorldLayer.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tasks/AsyncTaskManager.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "online/UserManagerPC.h"

namespace zyn {

namespace {

// The two process-wide bytes of the loading screen and the start of its hold.
bool g_shown = false;        // main thread only
bool g_introWanted = false;
uint64_t g_shownSinceUs = 0;

// The debug text pulses between these alphas while a level loads.
constexpr float kPulseLowAlpha = 64.0f;
constexpr float kPulseHighAlpha = 128.0f;
float g_pulseAlpha = kPulseLowAlpha;
float g_pulseDirection = 1.0f;

// Clamping before the direction turns keeps the alpha between 64 and 128, so it fits the byte it
// is cast to. At 127.5, rising with a scale of 1, the sum 128.5 is cut to 128 and the next frame
// gives 127.
void PulseDebugText(float frameScale) {
  g_pulseAlpha += g_pulseDirection * frameScale;
  if (g_pulseAlpha >= kPulseHighAlpha) {
    g_pulseAlpha = kPulseHighAlpha;
    g_pulseDirection = -1.0f;
  } else if (g_pulseAlpha <= kPulseLowAlpha) {
    g_pulseAlpha = kPulseLowAlpha;
    g_pulseDirection = 1.0f;
  }
  DebugText::SetScale(1.5f, 1.5f);
  DebugText::SetColorWord(0x80808080u);
  DebugText::SetAlpha(static_cast<uint8_t>(g_pulseAlpha));  // the pulse, over the colour's alpha
}

void PumpStorage() {
  if (SaveStorageManager* storage = GetSaveStorage()) storage->Pump();
}

void UpdateNotifications() {
  if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager()) notifications->Update();
}

// The time runs from BeginLoadingScreen, not from the call to EndLoadingScreen: a load that
// already took longer than the limit gets no further hold.
bool HoldTimeLeft() { return GetTimeMicroseconds() - g_shownSinceUs < kLoadingScreenHoldLimitUs; }

}  // namespace

bool IsLoadingScreenShown() { return g_shown; }
// Has to come before BeginLoadingScreen, which starts the movie; the request lasts until
// EndLoadingScreen clears it.
void RequestIntroMovie() { g_introWanted = true; }

void BeginLoadingScreen(const char* /*levelName*/) {
  if (g_shown) return;  // one loading screen at a time
  g_shown = true;
  g_shownSinceUs = GetTimeMicroseconds();
  GetGameFlowState().loadingScreenHold = 0;
  MenuManager& menus = GetMenuManager();
  menus.CloseHud();
  GetFlashManager().SetLoadingFlag(true);
  if (g_introWanted)
    GetMovieLayer().PlayIntro(kNewGameIntroMovie);
  else
    menus.ShowLoadingScreen();
  menus.ShowLoadingTip();
  RunLoadingFrame();
}

void EndLoadingScreen() {
  if (!g_shown) return;
  GameFlowState& state = GetGameFlowState();
  while (state.loadingScreenHold && HoldTimeLeft() && IsShellRunning()) {
    if (IsCinematicActive())
      RebuildStreamingFocus();  // the camera focus's unit keeps streaming
    else
      RunLoadingFrame();
  }
  state.loadingScreenHold = 0;
  if (g_introWanted) {
    // With the flag still set, the result is the movie's own step, and 0 ends the wait. Were the
    // flag cleared first, each frame would return 1 and only a stopping shell would end the loop.
    while (RunLoadingFrame() != 0 && IsShellRunning()) {
      if (PCGameShell* shell = GetPCGameShell()) shell->ServiceStep(0.0f);
    }
    GetMovieLayer().StopIntro();
    g_introWanted = false;
  } else {
    GetMenuManager().HideLoadingScreen();
  }
  // Cleared before the scripts hear of the end, so a handler that asks IsLoadingScreenShown is
  // told false.
  g_shown = false;
  GetScriptManager().OnEndOfLoad();
}

int32_t RunLoadingFrame() {
  GameFlowState& state = GetGameFlowState();
  PulseDebugText(state.gameFrameScale);
  if (PCGameShell* shell = GetPCGameShell()) shell->Update(state.frameScale);
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->Update();
  PumpStorage();
  GetAsyncTaskManager().Step();
  // Read once, so both halves of the frame take the same branch even if a step between them
  // changes the flag.
  const bool intro = g_introWanted;
  if (!intro) {
    GetMenuManager().UpdateLoadingScreen();
    Input::Update(false);
  }
  UserManagerPC::GetInstance().Update();
  UpdateNotifications();
  PumpStorage();
  GetEffectsLayer().ResetFrameCounter();
  int32_t result = 1;
  if (intro) {
    result = GetMovieLayer().StepIntroFrame();
  } else {
    UpdateFrameTiming();
    WorldLayer& world = GetWorldLayer();
    world.SetClearColour(0.0f, 0.0f, 0.0f);
    world.BeginDisplayFrame();
    UpdateNotifications();
    world.EndDisplayFrame();
  }
  DebugText::SetScale(1.0f, 1.0f);
  return result;
}

}  // namespace zyn
