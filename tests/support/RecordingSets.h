/*
 * Gives a test one object that swaps recording layers into the game's service slots. Each class
 * declares its recorders first and its scopes after them; C++ builds members in that order and
 * destroys them in reverse, so a slot is restored while its recorder is still alive. The sets
 * clear one shared call log and overlap in many slots. Building a second set while one is alive
 * therefore empties the log and takes those slots over, and nested sets must be destroyed in
 * reverse order.
 */
#pragma once
// The sets of recording layers the shell's tests install, one per part of the game they
// drive. Each set installs its recorders for its lifetime, starts with an empty call log
// and puts the previous layers back when it goes.
//
//   ::test::LoopLayers layers;      // the main loop's layers: start-up, tracker, shell update
//   ::test::FrameLayers frame;      // every layer of the in-game frame, one slot per array
//   ::test::LevelLayers level;      // a level change's layers with a shell, pauses and saves

#include <memory>
#include <vector>

#include "engine/instance/componentcore/ComponentTable.h"
#include "game/shell/startup/Benchmark.h"
#include "tests/support/RecordingLayers.h"

namespace test {

/// The layers the main loop drives.
class LoopLayers {
 public:
  // The members have filled the slots by the time the body runs. It then resets the stream units,
  // so a test does not start with units left by an earlier one.
  LoopLayers();
  // Resets the stream units while the units recorder is still installed; the scopes restore the
  // earlier layers after that.
  ~LoopLayers();
  // The scopes refer to recorders inside this very object, so a copy would tie two objects to the
  // same slots. Deleting the copy operations also leaves the class without implicit moves, so a
  // set stays where it was built.
  LoopLayers(const LoopLayers&) = delete;
  LoopLayers& operator=(const LoopLayers&) = delete;

  RecordingSound sound;
  RecordingWorld world;
  RecordingScripts scripts;
  RecordingCollector collector;
  RecordingMenuStates menuStates;
  RecordingMenus menus;
  RecordingTextChat textChat;
  // No scope below takes this recorder, so nothing in this class puts it into a slot.
  RecordingNotifications notifications;
  // One recorder stands behind two slots, the net manager and the session requests, so a test
  // finds both kinds of call on the same object.
  RecordingNet net;
  RecordingUsers users;
  RecordingMovies movies;
  RecordingFlash flash;
  RecordingUnitFiles units;
  RecordingScriptLayer scriptLayer;
  RecordingAnimation animation;
  RecordingRenderGlue renderGlue;
  RecordingMultibody multibody;
  RecordingAI ai;
  RecordingOnline online;

 private:
  // Adding a layer takes a recorder above and a scope in this block. Without the scope the slot
  // keeps its earlier occupant and the recorder is not reached through it.
  zyn::ScopedService<zyn::SoundLayer> useSoundLayer_{zyn::SoundLayerSlot(), sound};
  zyn::ScopedService<zyn::OLAPI> useOnline_{zyn::OLAPISlot(), online};
  zyn::ScopedService<zyn::WorldLayer> useWorldLayer_{zyn::WorldLayerSlot(), world};
  zyn::ScopedService<zyn::ScriptLayer> useScriptLayer_{zyn::ScriptLayerSlot(), scriptLayer};
  zyn::ScopedService<zyn::AnimationSystem> useAnimationSystem_{zyn::AnimationSystemSlot(), animation};
  zyn::ScopedService<zyn::RenderGlue> useRenderGlue_{zyn::RenderGlueSlot(), renderGlue};
  zyn::ScopedService<zyn::MultibodySystem> useMultibodyClient_{zyn::MultibodyClientSlot(), multibody};
  zyn::ScopedService<zyn::AIMiddleware> useAIMiddleware_{zyn::AIMiddlewareSlot(), ai};
  zyn::ScopedService<zyn::ScriptManager> useScriptManager_{zyn::ScriptManagerSlot(), scripts};
  zyn::ScopedService<zyn::GarbageCollector> useGarbageCollector_{zyn::GarbageCollectorSlot(), collector};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates_{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::MenuManager> useMenuManager_{zyn::MenuManagerSlot(), menus};
  zyn::ScopedService<zyn::TextChatDisplayManager> useTextChat_{zyn::TextChatDisplayManagerSlot(), textChat};
  test::ScopedNetManager useNetManager_{net};
  zyn::ScopedService<zyn::NetSessionRequests> useSessionRequests_{zyn::NetSessionRequestsSlot(), net};
  zyn::ScopedService<zyn::UserManager> useUserManager_{zyn::UserManagerSlot(), users};
  zyn::ScopedService<zyn::MovieLayer> useMovieLayer_{zyn::MovieLayerSlot(), movies};
  zyn::ScopedService<zyn::FlashManager> useFlashManager_{zyn::FlashManagerSlot(), flash};
  zyn::ScopedService<zyn::StreamUnitFiles> useStreamUnitFiles_{zyn::StreamUnitFilesSlot(), units};
  zyn::ScopedService<zyn::UnitFileRequests> useUnitFileRequests_{zyn::UnitFileRequestsSlot(), units};
  // A game start installs the game's benchmark services; the ones before come back after.
  zyn::ScopedService<zyn::BenchmarkServices> keepBenchmarkServices_{zyn::BenchmarkServicesSlot(),
                                                                    zyn::BenchmarkServicesSlot().Get()};
};

/// Every layer the in-game frame calls, with the frame's component arrays created with one
/// used slot each.
class FrameLayers {
 public:
  // Clears the registered component arrays, then builds, fills and registers one table per label,
  // in the order of the label list. The list has 32 labels, so a test starts with 32 tables
  // holding one entry each.
  FrameLayers();
  // Clears the component arrays and the player list, which are global. Unlike the slots, arrays
  // registered before the set was built are not put back.
  ~FrameLayers();
  // The tables also point at the components member of this object, one more reason it must not be
  // copied.
  FrameLayers(const FrameLayers&) = delete;
  FrameLayers& operator=(const FrameLayers&) = delete;

  RecordingWorld world;
  RecordingSound sound;
  RecordingMultibody multibody;
  RecordingAnimation animation;
  RecordingEffects effects;
  RecordingCameras cameras;
  RecordingCinematics cinematics;
  RecordingRender render;
  RecordingRenderGlue glue;
  RecordingVision vision;
  RecordingMenuStates menuStates;
  RecordingMenus menus;
  RecordingNet net;
  RecordingRules rules;
  RecordingAdaptation adaptation;
  RecordingNpcs npcs;
  RecordingAI middleware;
  RecordingGameplay gameplay;
  // Recorder names differ between the sets: this one fills the slot that players fills in
  // LevelLayers.
  RecordingPlayers playerInfo;
  RecordingObjectives objectives;
  RecordingNoticeableActions noticeableActions;
  RecordingActionGraphs actionGraphs;
  // Has no slot of its own. Each table gets its address as updater, so it is declared ahead of
  // arrays_ and outlives the tables.
  RecordingComponents components;

 private:
  // One small table per frame array, each with one owned slot.
  std::vector<std::unique_ptr<zyn::ComponentTable<uint32_t>>> arrays_;
  // The scopes follow arrays_, so on the way out the slots are restored first, then the tables are
  // freed, and the recorders go last.
  zyn::ScopedService<zyn::NoticeableActionManager> useNoticeableActions_{zyn::NoticeableActionManagerSlot(),
                                                                         noticeableActions};
  zyn::ScopedService<zyn::WorldLayer> useWorldLayer_{zyn::WorldLayerSlot(), world};
  zyn::ScopedService<zyn::SoundLayer> useSoundLayer_{zyn::SoundLayerSlot(), sound};
  zyn::ScopedService<zyn::MultibodySystem> useMultibodyClient_{zyn::MultibodyClientSlot(), multibody};
  zyn::ScopedService<zyn::AnimationSystem> useAnimationSystem_{zyn::AnimationSystemSlot(), animation};
  zyn::ScopedService<zyn::EffectsLayer> useEffectsLayer_{zyn::EffectsLayerSlot(), effects};
  zyn::ScopedService<zyn::CinematicLayer> useCinematicLayer_{zyn::CinematicLayerSlot(), cinematics};
  zyn::ScopedService<zyn::RenderGlue> useRenderGlue_{zyn::RenderGlueSlot(), glue};
  zyn::ScopedService<zyn::VisionMode> useVisionMode_{zyn::VisionModeSlot(), vision};
  zyn::ScopedService<zyn::NpcLayer> useNpcLayer_{zyn::NpcLayerSlot(), npcs};
  zyn::ScopedService<zyn::AIMiddleware> useAIMiddleware_{zyn::AIMiddlewareSlot(), middleware};
  zyn::ScopedService<zyn::GameplayLayer> useGameplayLayer_{zyn::GameplayLayerSlot(), gameplay};
  zyn::ScopedService<zyn::PlayerLevelSteps> usePlayerInfoList_{zyn::PlayerLevelStepsSlot(), playerInfo};
  zyn::ScopedService<zyn::MissionObjectiveManager> useMissionObjectiveManager_{zyn::MissionObjectiveManagerSlot(),
                                                                               objectives};
  // Cameras and rendering, like cinematics, game rules, adaptation and action graphs, are replaced
  // by this set alone. Under the other two sets their slots keep what was there.
  zyn::ScopedService<zyn::CameraCinematics> useCameras_{zyn::CameraCinematicsSlot(), cameras};
  zyn::ScopedService<zyn::GameRender> useGameRender_{zyn::GameRenderSlot(), render};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates_{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::MenuManager> useMenuManager_{zyn::MenuManagerSlot(), menus};
  test::ScopedNetManager useNetManager_{net};
  zyn::ScopedService<zyn::NetSessionRequests> useSessionRequests_{zyn::NetSessionRequestsSlot(), net};
  zyn::ScopedService<zyn::GameRulesManager> useGameRules_{zyn::GameRulesManagerSlot(), rules};
  zyn::ScopedService<zyn::MultiplayerAdaptationManager> useAdaptation_{zyn::MultiplayerAdaptationManagerSlot(),
                                                                       adaptation};
  zyn::ScopedService<zyn::ActionGraphManager> useActionGraphs_{zyn::ActionGraphManagerSlot(), actionGraphs};
};

/// The layers a level change drives, with a game shell whose platform can be told to quit,
/// a pause manager and the save system.
class LevelLayers {
 public:
  // Seeds the units and world recorders and resets the global game state before it builds the
  // shell on platform and makes it current. The pause manager and the save system come after the
  // shell. A test starts with two unit names, oceanvista and den97.
  LevelLayers();
  // Cleans up what a test may have left as well as what the constructor made. Game information and
  // the player list are not touched here; the next LevelLayers resets them as it is built.
  ~LevelLayers();
  // The destructor deletes shell and notifications through raw pointers, so a copy would delete
  // them twice.
  LevelLayers(const LevelLayers&) = delete;
  LevelLayers& operator=(const LevelLayers&) = delete;

  // The constructor replaces objectIds with a single entry of id 7, so a test that needs more
  // objects adds them after the set is built.
  RecordingWorld world;
  RecordingScripts scripts;
  RecordingCollector collector;
  RecordingSound sound;
  RecordingEffects effects;
  RecordingMenus menus;
  RecordingMenuStates menuStates;
  RecordingPlayers players;
  RecordingGameplay gameplay;
  RecordingNpcs npcs;
  RecordingMultibody multibody;
  RecordingRenderGlue glue;
  RecordingVision vision;
  RecordingFlash flash;
  RecordingObjectives objectives;
  RecordingCamps camps;
  RecordingAnimation animation;
  RecordingMovies movies;
  RecordingNet net;
  RecordingNotifier notifier;
  RecordingNoticeableActions noticeableActions;
  RecordingUnitFiles units;
  // Owned by the set: made in the constructor body and deleted in the destructor, so a test may
  // use it but must not delete it.
  zyn::NotificationDisplayManagerBase* notifications = nullptr;
  // The shell is built on this object's address, and the destructor body deletes the shell before
  // members are destroyed. A test that sets quitPosted need not clear it, since the destructor
  // does.
  RecordingPlatform platform;
  // Owned in the same way as notifications. It is the current shell from construction until the
  // destructor replaces it.
  zyn::PCGameShell* shell = nullptr;

 private:
  // The scopes outlast the destructor body, so the save system's shutdown, the last shell update
  // and the release of the player object still run with the recorders installed.
  zyn::ScopedService<zyn::NoticeableActionManager> useNoticeableActions_{zyn::NoticeableActionManagerSlot(),
                                                                         noticeableActions};
  zyn::ScopedService<zyn::WorldLayer> useWorldLayer_{zyn::WorldLayerSlot(), world};
  zyn::ScopedService<zyn::SoundLayer> useSoundLayer_{zyn::SoundLayerSlot(), sound};
  zyn::ScopedService<zyn::EffectsLayer> useEffectsLayer_{zyn::EffectsLayerSlot(), effects};
  zyn::ScopedService<zyn::PlayerLevelSteps> usePlayerInfoList_{zyn::PlayerLevelStepsSlot(), players};
  zyn::ScopedService<zyn::GameplayLayer> useGameplayLayer_{zyn::GameplayLayerSlot(), gameplay};
  zyn::ScopedService<zyn::NpcLayer> useNpcLayer_{zyn::NpcLayerSlot(), npcs};
  zyn::ScopedService<zyn::MultibodySystem> useMultibodyClient_{zyn::MultibodyClientSlot(), multibody};
  zyn::ScopedService<zyn::RenderGlue> useRenderGlue_{zyn::RenderGlueSlot(), glue};
  zyn::ScopedService<zyn::VisionMode> useVisionMode_{zyn::VisionModeSlot(), vision};
  zyn::ScopedService<zyn::MissionObjectiveManager> useMissionObjectiveManager_{zyn::MissionObjectiveManagerSlot(),
                                                                               objectives};
  // The base camp registry and the game notifier further down are slots that only this set fills.
  zyn::ScopedService<zyn::BaseCampRegistry> useBaseCampRegistry_{zyn::BaseCampRegistrySlot(), camps};
  zyn::ScopedService<zyn::AnimationSystem> useAnimationSystem_{zyn::AnimationSystemSlot(), animation};
  zyn::ScopedService<zyn::IGameNotifier> useGameNotifier_{zyn::GameNotifierSlot(), notifier};
  zyn::ScopedService<zyn::ScriptManager> useScriptManager_{zyn::ScriptManagerSlot(), scripts};
  zyn::ScopedService<zyn::GarbageCollector> useGarbageCollector_{zyn::GarbageCollectorSlot(), collector};
  zyn::ScopedService<zyn::MenuManager> useMenuManager_{zyn::MenuManagerSlot(), menus};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates_{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::FlashManager> useFlashManager_{zyn::FlashManagerSlot(), flash};
  zyn::ScopedService<zyn::MovieLayer> useMovieLayer_{zyn::MovieLayerSlot(), movies};
  test::ScopedNetManager useNetManager_{net};
  zyn::ScopedService<zyn::NetSessionRequests> useSessionRequests_{zyn::NetSessionRequestsSlot(), net};
  // The same object goes into both unit file slots, so a test changes the names in one place.
  zyn::ScopedService<zyn::StreamUnitFiles> useStreamUnitFiles_{zyn::StreamUnitFilesSlot(), units};
  zyn::ScopedService<zyn::UnitFileRequests> useUnitFileRequests_{zyn::UnitFileRequestsSlot(), units};
};

}  // namespace test
