/*
 * Runs one frame of the game, in a form chosen by the flow state. RunGameFrame updates input
 * first, then takes either the reduced streaming frame or RunWorldFrame, and after both goes on to
 * resource loading, timing and the frame counter. RunWorldFrame chooses a paused, a held or a full
 * step by worldState. DrawDisplayFrame steps the menus and events, draws, and then streams. The
 * frames share one GameFlowState, whose gameFrameScale drives game time and whose rawFrameScale
 * keeps the event system's second clock going during a pause.
 */
#include "game/shell/frame/GameFrame.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/cinematic/CinematicLayer.h"
#include "engine/core/events/EventSystem.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/streaming/CellStreaming.h"
#include "engine/world/streaming/CinstreamSlots.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/components/MonitorDrawable.h"
#include "game/render/GameRender.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/shell/camera/PlayerInputViews.h"
#include "game/shell/frame/FrameComponentArrays.h"
#include "game/shell/frame/FrameShared.h"
#include "game/shell/frame/LevelRestart.h"
#include "game/shell/frame/PauseButtons.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/BenchmarkTrack.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

// While a unit loads behind a cinematic: what keeps streaming, the cinematic and the
// views going. The multibody client runs its whole step at one point.
void RunStreamingOnlyFrame(GameFlowState& state) {
  WorldLayer& world = GetWorldLayer();
  // In kWorldPausedOrLoading these two unit steps are left out, while the rest of this frame still
  // runs.
  if (state.worldState != kWorldPausedOrLoading) {
    world.UnitLoaderStep();
    world.TimedUnitStep();
  }
  GetImfJobs().Run(kImfFrameBudgetMs);
  world.UpdateCinematicLinkedInstances();
  GetSoundLayer().UpdateSoundComponents();
  const float t = state.gameFrameScale * kSecondsPerFrame;
  RunFramePass(FrameArray::kAiController, ComponentPass::kSecond, t);
  UpdateAllNpcs(t, GetFrameArray(FrameArray::kNpc));
  UpdateAllSquadComponents(t, GetFrameArray(FrameArray::kSquad));
  RunFramePass(FrameArray::kWeapon, ComponentPass::kUpdate);
  // Lives on the stack and is passed by pointer, so the pass may use it only until RunFramePass
  // returns.
  ProjectileClock projectileClock = {state.gameFrameScale, state.frameCounter};
  RunFramePass(FrameArray::kProjectile, ComponentPass::kUpdate, 0.0f, &projectileClock);
  PrepareViews();
  UpdateCellStreaming();  // the cinematic's streams and cells keep going while the unit loads
  UpdateCinstreams();
  world.InstanceClothStep();
  RunFramePass(FrameArray::kCloth, ComponentPass::kUpdate);
  RunFrameClothPass(state.gameFrameScale);
  world.UnitTransformStep();
  world.UnitVisibilityStep();
  RunFramePass(FrameArray::kFlammable, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kFlag, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kConsumable, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kNetSync, ComponentPass::kUpdate);
  world.ProcessPendingInstanceRemovals();
  world.PrepareInstanceAnimation();
  GetMultibodyClient().FinishStep();  // the whole step
  GetMultibodyClient().SyncAllInstancesToBodies();
  if (MarkupManager* markups = GetMarkupManager()) markups->UpdateFrame();
  world.InstanceEndStep();
  world.ProcessPendingInstanceRemovals();
  UpdateCameras();
  // Both calls come after UpdateCameras here. The second is needed too, since only it updates the
  // view environment and the lights.
  UpdateWorldViewsBefore();
  UpdateWorldViewsAfter();
  AnimationSystem& animation = GetAnimationSystem();
  animation.FirstLateStep();
  animation.SecondLateStep();
  GetCinematicLayer().LateStep();
  RunFramePass(FrameArray::kCloth, ComponentPass::kLate);
  RunClothLatePass();
  ActionGraphManager::Get().Update();
  GetEffectsLayer().EndOfFrameStep(state.gameFrameScale, state.worldState == kWorldPausedOrLoading);
  // The two late steps run a second time, now after the cinematic, cloth, action graph and effects
  // steps.
  animation.FirstLateStep();
  animation.SecondLateStep();
}

// World state 2: the menus, cameras, saves and views stay alive; no component runs.
void RunPausedFrame(GameFlowState& state) {
  WorldLayer& world = GetWorldLayer();
  MenuIdleStep();
  const int32_t localPlayer = FindLocalPlayerIndex();
  // An index of -1 means there is no local player, and the HUD check is left out.
  if (localPlayer >= 0) GetMenuManager().CheckHudElements(localPlayer);
  // A pause does not stop the instances' network pass while a network game runs; pending removals
  // are processed right after it.
  if (!IsNetworkOffline()) {
    world.InstanceNetworkPass();
    world.ProcessPendingInstanceRemovals();
  }
  world.InstanceEndStep();
  UpdateCameras();
  ActionGraphManager::Get().Update();
  ProcessPendingSaves();
  PrepareViews();
  GetEffectsLayer().SetFocus(PlayerZeroInstance());
  // Game seconds are 0 while the raw seconds go on: with a rawFrameScale of 1 the call gets 0 and
  // about 0.0333.
  UpdateEventSystem(0.0f, state.rawFrameScale * kSecondsPerFrame);
}

// World state 4: a menu holds the game.
void RunHeldFrame(GameFlowState& state) {
  MenuIdleStep();
  // Unlike in the paused frame, game seconds are passed on here.
  UpdateEventSystem(state.gameFrameScale * kSecondsPerFrame, state.rawFrameScale * kSecondsPerFrame);
  PrepareViews();
  GetEffectsLayer().SetFocus(PlayerZeroInstance());
  ActionGraphManager::Get().Update();
}

}  // namespace

void RunGameFrame(GameFlowState& state) {
  GivePlayersTheirCameraViews();
  Input::Update(false);
  GetUiMenuStateManager().InputStep();
  if (state.flagsA & kFlagsAStreamingOnly) {
    RunStreamingOnlyFrame(state);
  } else {
    // May return early for a level restart; the steps below still run and the frame is still
    // counted.
    RunWorldFrame(state);
  }
  WorldLayer& world = GetWorldLayer();
  world.PumpResourceLoading();
  world.ReleaseRequestedStreamSlots(GetGameRender().FrameSlot());
  world.UnitLoaderFocusStep();
  UpdateFrameTiming();
  // Goes up only after the frame's steps, so they all see one number, which the projectile clock
  // also carries.
  ++state.frameCounter;
  if (IsBenchmarkActive()) TickBenchmark();
}

void RunWorldFrame(GameFlowState& state) {
  if (CheckLevelRestart()) return;
  // The clock is advanced before the pause buttons are handled, so a pause that starts there still
  // counts this frame. It stands still in kWorldPausedOrLoading but runs on in kWorldHeldByMenu,
  // unless kFlagsCWorldClockStopped is set. A clock of 1000 with a frameMs of 33 becomes 1033.
  if (state.worldState != kWorldPausedOrLoading && !(state.flagsC & kFlagsCWorldClockStopped)) {
    state.worldClockMs += state.frameMs;
  }
  // Has to come before the worldState tests below, so that a state set by the buttons takes effect
  // in this same frame.
  UpdatePauseAndMenuButtons();
  if (state.worldState == kWorldPausedOrLoading) {
    RunPausedFrame(state);
    GetWorldLayer().EndDisplayFrame();
  } else if (state.worldState == kWorldHeldByMenu) {
    RunHeldFrame(state);
    GetWorldLayer().EndDisplayFrame();
  } else {
    UpdateGameSystems(state);
    StepBenchmarkTrack();  // a track's frames are the frames the world stepped
  }
}

// Game seconds stay at 0 here, and neither the frame counter nor the world clock moves: those
// belong to RunGameFrame and RunWorldFrame.
void DrawDisplayFrame(bool reset) {
  WorldLayer& world = GetWorldLayer();
  world.PumpResourceLoading();
  world.EndDisplayFrame();
  // Comes before the idle step, so that step already works on the reset menus.
  if (reset) GetMenuManager().ResetStep();
  MenuIdleStep();
  GetEffectsLayer().SetFocus(PlayerZeroInstance());
  UpdateEventSystem(0.0f, GetGameFlowState().rawFrameScale * kSecondsPerFrame);
  MonitorDrawable::RenderAll(PlayerZeroInstance());  // the monitors' pictures before the main view
  DrawGameRender();
  UpdateStreaming();
}

// Opens and closes a display frame with no menu, event, drawing or streaming step in between.
void DrawPlainFrame() {
  WorldLayer& world = GetWorldLayer();
  world.BeginDisplayFrame();
  world.EndDisplayFrame();
}

}  // namespace zyn
