// The game systems of a normal in-game frame, in their fixed order.

#include <cfloat>

#include "engine/navigation/AIMiddleware.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/cinematic/CinematicLayer.h"
#include "engine/core/events/EventSystem.h"
#include "engine/file/FileSystem.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/fx/flash/ScreenFlash.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectsFrame.h"
#include "engine/fx/spawn/EffectUpdate.h"
#include "engine/fx/spawn/EmitterValidation.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/streaming/CellStreaming.h"
#include "engine/world/streaming/CinstreamSlots.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/GameplayLayer.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/DynObj.h"
#include "engine/instance/FrameTimeScale.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/NpcLayer.h"
#include "game/npc/population/CorpseManager.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/PlayerWaterData.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/vision/VisionMode.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/shell/frame/FrameComponentArrays.h"
#include "game/shell/frame/FrameShared.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/frame/LevelRestart.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/level/BowPractice.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/CrateCarry.h"
#include "game/shell/level/BalanceSwim.h"
#include "game/shell/level/WallCrawlWatch.h"
#include "game/shell/level/LadderClimb.h"
#include "game/shell/level/LedgeHang.h"
#include "game/shell/level/HarbourScene.h"
#include "game/shell/level/SampleArrowShot.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/NavigationExercise.h"
#include "game/shell/startup/OcclusionQueryExercise.h"
#include "game/shell/startup/VisionExercise.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/spawn/ObjectSpawner.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn {

namespace {

/// The step's phases that run before the component passes: prepare and start collision.
constexpr uint16_t kStepPhasesBeforeBodies = 2;
/// The sound variable set to the largest float every frame.
constexpr uint32_t kSoundVariableLargestDistance = 14;

// The noticeable actions run on the game clock offline, on the session's clock online.
uint32_t NoticeableActionTime(const GameFlowState& state) {
  // The result goes to SetCurrentTime just before CheckLastManStanding, so that check works on the
  // same clock as the recorded actions. The cast keeps the value in the 32 bits the manager takes.
  if (IsNetworkOffline()) return state.gameClockMs;
  return static_cast<uint32_t>(GetSessionTime());
}

}  // namespace

// Runs straight through without an early return; the order of the calls is what links the systems.
// Each EndFrameStep stands after the work it names, and the same name returns several times in a
// frame, so a call moved across one ends up under another step.
void UpdateGameSystems(GameFlowState& state) {
  // Two clocks in seconds: t follows the game's scale and r the raw scale. With gameFrameScale 0.5
  // and rawFrameScale 1, t is half of kSecondsPerFrame and r all of it. Several calls below take
  // the scale itself instead; handing them t would be wrong by the factor kSecondsPerFrame.
  const float t = state.gameFrameScale * kSecondsPerFrame;
  const float r = state.rawFrameScale * kSecondsPerFrame;
  WorldLayer& world = GetWorldLayer();
  SoundLayer& sound = GetSoundLayer();
  AnimationSystem& animation = GetAnimationSystem();
  EffectsLayer& effects = GetEffectsLayer();
  NpcLayer& npcs = GetNpcLayer();
  MultibodySystem& multibody = GetMultibodyClient();

  StartFrameSteps();
  GetPlayerLevelSteps().Update();
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) UpdatePlayerFreeze(players.At(i));
  UpdateStreaming();
  world.UpdateUnitActivation();
  GetImfJobs().Run(kImfFrameBudgetMs);
  // Returns nothing, unlike CheckLevelRestart, which can end the frame. When the unit cannot be
  // rebuilt in place this begins a level change, and the steps below still run in that same frame.
  CheckUnitReload();
  world.UnitSignalStep();
  world.UpdateCinematicLinkedInstances();
  // Written again in each normal frame, so a value set elsewhere lasts at most until this line
  // next runs.
  sound.SetSoundVariable(kSoundVariableLargestDistance, FLT_MAX);
  RunFramePass(FrameArray::kAiController, ComponentPass::kUpdate);
  RefreshPlayerWaterData();  // before the volumes move, as their step expects
  GetGameplayLayer().UpdateWaterVolumes(t);
  // Has to come before SetUpFrame further down, which works on the game render object that this
  // call makes sure exists.
  PrepareViews();

  RunFramePass(FrameArray::kHealth, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kPortable, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kInteract, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kPhysicsJoint, ComponentPass::kUpdate);
  // The first of three NPC passes. This one runs on the positions from before physics, kSecond
  // follows once the moved transforms are committed, and kThird comes after the locomotion step.
  UpdateAllNpcs(t, GetFrameArray(FrameArray::kNpc));
  // The one place in this function that tests the flag. If it is set by now, the AI controllers'
  // second pass and the squads are left out, while everything after them still runs.
  if (!(state.flagsA & kFlagsAStreamingOnly)) {  // a step of this frame may have started streaming
    RunFramePass(FrameArray::kAiController, ComponentPass::kSecond, t);
    UpdateAllSquadComponents(t, GetFrameArray(FrameArray::kSquad));
  }
  UpdateFadingComponents();  // before the effects frame begins
  BeginEffectsFrame(PlayerZeroInstance());
  UpdateEffects(state.gameFrameScale);  // before the first emitter pass
  ValidateEmitters();
  // From here the emitter jobs run beside the passes below until FinishEmitters, so validation has
  // to be done before this call. Code added between the two calls shares its time with those jobs.
  effects.ProcessEmitters(state.gameFrameScale);
  RunFramePass(FrameArray::kSpatialAwareness, ComponentPass::kUpdate);
  world.InstancePreUpdate();
  // During a cinematic this waits until after UpdateCameras, where the second call to the same
  // function stands.
  if (!IsCinematicActive()) UpdateWorldViewsBefore();
  RunFramePass(FrameArray::kWeapon, ComponentPass::kPreStep);
  // Removals are carried out twice a frame. Those queued up to here are gone before events are
  // handled; those queued later wait for the second call, after cloth.
  world.ProcessPendingInstanceRemovals();
  UpdateEventSystem(t, r);
  EndFrameStep(FrameStep::kWorld);
  GetRenderGlue().FrameStep(t);
  EndFrameStep(FrameStep::kRenderGlue);
  // Weapons run in three places: before the events, here, and after physics. Projectiles run
  // twice, just below and after physics, so their post step can work with the results of the
  // solve.
  RunFramePass(FrameArray::kWeapon, ComponentPass::kUpdate);
  UpdateWeaponComponents();
  // The projectile pass gets its time through this struct, which is why its float argument is 0.
  // The struct is a local, so the pointer must not be kept beyond this function.
  ProjectileClock projectileClock = {state.gameFrameScale, state.frameCounter};
  RunFramePass(FrameArray::kProjectile, ComponentPass::kUpdate, 0.0f, &projectileClock);
  RunFramePass(FrameArray::kImpale, ComponentPass::kUpdate);
  UpdateLinkedPlayers(4, false);
  npcs.MarkPhase("Animation", kNpcPhaseAnimation);
  RunFramePass(FrameArray::kProxy, ComponentPass::kUpdate, state.gameFrameScale);
  EndFrameStep(FrameStep::kWorld);
  // Poses are advanced before the ragdoll pass and the physics step, so both work with this
  // frame's pose rather than the last one.
  AdvanceAnimatedInstances(state.gameFrameScale);
  StepLayeredInstances(state.gameFrameScale);
  // The pooled dynamic objects: the posed skins take their overlay weights.
  DynObj::Update(state.gameFrameScale * FrameTimeScale::kSecondsPerFrame);
  EndFrameStep(FrameStep::kAnimation);
  RunFramePass(FrameArray::kRagdoll, ComponentPass::kUpdate);
  UpdateHarbourScene();  // the water's contacts float their bodies before the physics step
  multibody.BeginFrame();
  // The physics step has four phases: two here, then contacts and solve one at a time further
  // down, 2 + 1 + 1. The component passes in between run before this frame's solve, so they must
  // not expect bodies to have moved yet.
  multibody.AdvanceStepPhases(state.gameFrameScale, kStepPhasesBeforeBodies);
  EndFrameStep(FrameStep::kPhysics);
  MenuIdleStep();
  RunFramePass(FrameArray::kBendie, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kFlammable, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kSensible, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kInventoryMember, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kInventory, ComponentPass::kUpdate);
  // Comes after the inventory passes and before the pickup notices, so grants carried out in this
  // frame precede the notices' update.
  ProcessLoadedInventoryGrants();
  UpdateAllInventoryPickupNotices();
  RunFramePass(FrameArray::kHardAccessory, ComponentPass::kUpdate, state.gameFrameScale);
  RunFramePass(FrameArray::kCapabilities, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kFlag, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kConsumable, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kNetSync, ComponentPass::kUpdate);
  EndFrameStep(FrameStep::kWorld);

  multibody.AdvanceStepPhase(state.gameFrameScale);  // contacts
  sound.UpdateSoundComponents();
  multibody.AdvanceStepPhase(state.gameFrameScale);  // solve
  multibody.FinishStep();                            // the second half of a split step
  // Must follow FinishStep. Copying the bodies to their instances any earlier would leave the
  // instances at the halfway point of a split step, and everything from here on reads those
  // positions.
  multibody.SyncAllInstancesToBodies();
  RunFramePass(FrameArray::kDestructible, ComponentPass::kUpdate);
  multibody.ContactStep();
  RunFramePass(FrameArray::kRigidbody, ComponentPass::kUpdate);
  EndFrameStep(FrameStep::kPhysics);
  world.PostPhysicsPass();
  RunFramePass(FrameArray::kWeapon, ComponentPass::kPostStep);
  RunFramePass(FrameArray::kProjectile, ComponentPass::kPostStep);
  WatchSampleArrow();
  UpdateBowPractice();
  // Takes the game clock in milliseconds, not a frame time like most neighbouring systems.
  UpdateCrateCarry(state.gameClockMs);
  UpdateLadderClimb();
  UpdateLedgeHang();
  UpdateBalanceSwim();
  UpdateWallCrawlWatch();
  RunFramePass(FrameArray::kHealth, ComponentPass::kSecond);
  // The second move of linked players. Physics has just moved the instances they are linked to, so
  // this pass adds what those moved since the earlier one; without it the players would trail
  // behind by that motion.
  UpdateLinkedPlayers(2, true);
  npcs.MarkPhase("Multibody_UpdateInstancesFromBodies", kNpcPhaseInstancesFromBodies);
  if (MarkupManager* markups = GetMarkupManager()) markups->UpdateFrame();

  // Stands after the steps that move instances through physics and links, and before the NPC pass,
  // the proxies and the drawables, which should find the settled transforms.
  world.CommitInstanceTransforms();
  RunFramePass(FrameArray::kNpc, ComponentPass::kSecond);
  // The NPCs' bodies now stand where physics left them: their proxies push them apart, then
  // each mover hears the motion it actually made.
  UpdateAllNpcProxies();
  // Placed between the proxies' push and the post-motion step, so obstacles are updated with the
  // NPCs already pushed apart.
  BattleConductor::Get().UpdateIntensityAndObstacles();
  UpdateAllNpcPostMotion(t);
  EndFrameStep(FrameStep::kWorld);
  multibody.CollisionLayerStep();
  EndFrameStep(FrameStep::kPhysics);
  world.UnitTransformStep();
  world.CommitDrawables();
  EndFrameStep(FrameStep::kWorld);
  animation.EndOfUpdateStep();
  EndFrameStep(FrameStep::kAnimation);
  StepPlayerSoftBodies(state.gameFrameScale);
  UpdateCellStreaming();
  UpdateCinstreams();
  EndFrameStep(FrameStep::kWorld);
  world.InstanceClothStep();
  RunFramePass(FrameArray::kCloth, ComponentPass::kUpdate);
  // Runs before UpdateCameras, so its distances do not come from this frame's final camera. They
  // are measured from the local player's instance, or from the origin if there is none.
  RunFrameClothPass(state.gameFrameScale);
  EndFrameStep(FrameStep::kCloth);
  // Clears what the passes since the first call have queued, before pending saves are processed on
  // the next line.
  world.ProcessPendingInstanceRemovals();
  ProcessPendingSaves();
  // This step and the NPCs' third pass take raw time, while the earlier NPC passes took t. At a
  // game scale of 0.5 and a raw scale of 1 they advance a whole frame where the others advance
  // half.
  npcs.LocomotionStep(r);
  ActionGraphManager::Get().Update();
  RunFramePass(FrameArray::kNpc, ComponentPass::kThird, r);
  if (IsBenchmarkActive()) {
    StepNavigationExercise();
    StepOcclusionQueryExercise();
    StepVisionExercise();
  }
  GetAIMiddleware().Step(t);
  // Comes after everything that moves players and NPCs in this frame, so the cameras follow final
  // positions. The flashes, views, listener and visibility below depend on it.
  UpdateCameras();
  // Without a source camera for view 0 the flashes are simply not finished in this frame.
  if (const CameraComponent* shown = GetCameraComponentArray().GetViewSourceComponent(0))
    FinishScreenFlashes(shown->OutputState());  // the flashes are seen from the final camera
  EndFrameStep(FrameStep::kWorld);
  effects.FinishEmitters();  // the emitter jobs ran beside the frame's work up to here
  GetGameRender().SetUpFrame();
  // The Flash UI's 2D and 3D passes of the frame.
  GetScaleformManager().Update(false);
  GetScaleformManager().Update(true);
  EndFrameStep(FrameStep::kRenderGlue);
  // With no cinematic and no wish from the cameras, the earlier call is the only one. In a
  // cinematic this is the only one. If the cameras ask for it outside a cinematic, both run, the
  // second with the updated cameras.
  if (IsCinematicActive() || GetCameraComponentArray().WantsViewsBeforeCameras()) UpdateWorldViewsBefore();
  UpdateWorldViewsAfter();

  sound.UpdateListener();
  world.UnitVisibilityStep();
  GetVisionMode().Update();
  RunFramePass(FrameArray::kSurvivalInstinct, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kAsymmetricSurvivalInstinct, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kAdrenalineMode, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kSeeThrough, ComponentPass::kUpdate);
  RunFramePass(FrameArray::kDynamicMarkup, ComponentPass::kUpdate);
  world.InstanceEndStep();
  EndFrameStep(FrameStep::kWorld);
  animation.FirstLateStep();
  animation.SecondLateStep();
  EndFrameStep(FrameStep::kAnimation);
  GetCinematicLayer().LateStep();
  EndFrameStep(FrameStep::kWorld);
  // The second half of the cloth work, held back until the late animation steps have run.
  RunFramePass(FrameArray::kCloth, ComponentPass::kLate);
  RunClothLatePass();
  EndFrameStep(FrameStep::kCloth);
  world.CopySharedFrameRecord();
  RunFramePass(FrameArray::kAnimated, ComponentPass::kUpdate);

  GameRulesManager::GetInstance().Update();
  NoticeableActionManager& actions = GetNoticeableActionManager();
  actions.SetCurrentTime(NoticeableActionTime(state));
  actions.CheckLastManStanding();
  MultiplayerAdaptationManager::GetInstance().Update();
  EndFrameStep(FrameStep::kWorld);
  // The picture is finished here, so changes made by the steps below show in the next drawn frame
  // at the earliest.
  world.EndDisplayFrame();  // the frame's drawing
  EndFrameStep(FrameStep::kRenderGlue);
  npcs.CorpseSenseStep();
  CorpseManager::Get().Update();
  GetMissionObjectiveManager().Update();
  GetObjectSpawner().Update();  // the outfits whose objects came in this frame
  GameMetrics::FlushUnitStatsStep(state.gameMicroseconds);
  effects.EndOfFrameStep(state.gameFrameScale, false);
  if (FileSystem* files = GetFileSystem()) files->Update();
  EndFrameStep(FrameStep::kWorld);
}

}  // namespace zyn
