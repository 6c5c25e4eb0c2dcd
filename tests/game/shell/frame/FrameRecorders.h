/*
 * Turns the order of a frame's calls into a list of strings: an override writes its entry through
 * `looptest::Record`, with the arguments that matter put into the text. Some overrides also pass
 * the call on to their base, so that the state behind it keeps working, and a few answer from
 * public flags with which a test steers the frame. `FrameRecorders` owns one object of each class
 * and connects them, partly in its constructor and partly through `ScopedService` members. The
 * entries are compared as text, so a changed string breaks the tests that expect it.
 */
#pragma once
// Recording versions of every layer the in-game frame calls: each call is appended by a
// short name to the loop tests' call list, so a test can compare a frame with the order
// the frame must keep. Every component array the frame walks is created with one used
// slot whose passes are recorded as "<component>" or "<component> <pass>".

#include <string>

#include "bfx/AIMiddleware.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/camera/CameraComponentArray.h"
#include "engine/camera/CameraState.h"
#include "engine/cinematic/CinematicLayer.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/instance/ComponentArrays.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/GameplayLayer.h"
#include "game/net/GameRulesManager.h"
#include "game/net/NetManager.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/VN9MultibodyClient.h"
#include "game/player/PlayerInfoList.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/VisionMode.h"
#include "game/shell/actions/NoticeableActionManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MissionObjectiveManager.h"
#include "tests/game/shell/loop/RecordingLayers.h"
#include "tests/support/QuietServices.h"

namespace frametest {

using looptest::Record;

class World : public zyn::WorldLayer {
 public:
  void EndDisplayFrame() override { Record("end display frame"); }
  // The answer is false on every call, so what the frame does with it is the same each time.
  bool PumpResourceLoading() override {
    Record("pump resources");
    return false;
  }
  void InstancePreUpdate() override { Record("instance pre-update"); }
  void ProcessPendingInstanceRemovals() override { Record("pending removals"); }
  void UpdateCinematicLinkedInstances() override { Record("cinematic-linked instances"); }
  void PostPhysicsPass() override { Record("post-physics"); }
  void CommitInstanceTransforms() override { Record("commit transforms"); }
  void CommitDrawables() override { Record("commit drawables"); }
  void PrepareInstanceAnimation() override { Record("instance animation"); }
  void InstanceEndStep() override { Record("instance end"); }
  void InstanceNetworkPass() override { Record("network pass"); }
  void CopySharedFrameRecord() override { Record("copy frame record"); }
  void UnitSignalStep() override { Record("unit signal"); }
  void UnitTransformStep() override { Record("unit transforms"); }
  void UnitVisibilityStep() override { Record("unit visibility"); }
  void UpdateUnitActivation() override { Record("unit activation"); }
  void UnitActivationStreamStep() override { Record("unit activation stream"); }
  void UnitLoaderStep() override { Record("unit loader"); }
  void TimedUnitStep() override { Record("timed unit"); }
  void UnitLoaderFocusStep() override { Record("unit loader focus"); }
  // The number is part of the entry, so a test checks the value along with the order: a timer of 5
  // gives "unit loader timer 5".
  void SetUnitLoaderTimer(uint32_t timer) override { Record("unit loader timer " + std::to_string(timer)); }
  void ReleaseRequestedStreamSlots(uint32_t slot) override { Record("release stream slots " + std::to_string(slot)); }
  void PreStreamStep() override { Record("pre stream"); }
  void PostStreamStep() override { Record("post stream"); }
  // Defined in the .cpp, where the full type of the focus list is included; a reference is all
  // this header needs.
  void StreamAroundFocusPoints(const zyn::StreamingFocusList& focus) override;
  void UpdateWorldViews(const zyn::CameraState& state, bool afterCameras) override {
    // The list tells only whether the call came before or after the cameras, so the state itself
    // is copied here for a test to look at. When a frame makes both calls, the later one is what
    // remains.
    lastCamera = state;
    Record(afterCameras ? "world views after" : "world views before");
  }
  zyn::CameraState lastCamera;
  // The count from the latest streaming call, 0 until there is one.
  uint32_t lastFocusCount = 0;
};

class Sound : public zyn::SoundLayer {
 public:
  void StopLevelSounds() override { Record("stop level sounds"); }
  void Reset() override { Record("sound reset"); }
  // The index goes into the entry and the value is dropped, so a test sees which variables were
  // set but not to what.
  void SetSoundVariable(uint32_t index, float) override { Record("sound variable " + std::to_string(index)); }
  void UpdateSoundComponents() override { Record("sound components"); }
  void UpdateListener() override { Record("listener"); }
};

class Physics : public zyn::PhysicsWorld {
 public:
  // The step length is left out of the entry; a wrong step would not show in the list.
  void Step(float) override { Record("physics step"); }
  void ContactStep() override { Record("contacts"); }
  void CollisionLayerStep() override { Record("collision layer"); }
};

class Multibody : public zyn::VN9MultibodyClient {
 public:
  void PreStep() override { Record("multibody pre"); }
  // The mode is recorded because it tells steps of different kinds apart, as in "multibody step
  // 1"; the time step is not.
  void Step(float, int mode) override { Record("multibody step " + std::to_string(mode)); }
  void BodyStep(float) override { Record("multibody bodies"); }
  void JointStep(float) override { Record("multibody joints"); }
  void PostStep() override { Record("multibody post"); }
};

class Animation : public zyn::AnimationSystem {
 public:
  void EndOfUpdateStep() override { Record("animation end of update"); }
  void FirstLateStep() override { Record("animation late 1"); }
  void SecondLateStep() override { Record("animation late 2"); }
};

class Effects : public zyn::EffectsLayer {
 public:
  void ProcessEmitters() override { Record("emitters"); }
  // Recorded first and then passed on, so anything the base class causes to be recorded comes
  // after this entry. The base call keeps the layer's own end-of-frame work going.
  void EndOfFrameStep() override {
    Record("effects end");
    EffectsLayer::EndOfFrameStep();
  }
  // The entry does not name the instance. The base call is what stores the focus, so a test that
  // needs it has to ask the layer.
  void SetFocus(zyn::Instance* instance) override {
    Record("effects focus");
    EffectsLayer::SetFocus(instance);
  }
};

class Cameras : public zyn::CameraComponentArray {
 public:
  // Leaves no entry, so a reset of the cameras cannot be seen in the list.
  void ResetCameras() override {}
  void UpdateCameras() override { Record("cameras"); }
  zyn::CameraViewSettings GetViewSettings(int) const override { return {}; }
  bool WantsViewsBeforeCameras() const override { return wantsViewsBefore; }
  // Set by a test before the frame runs to choose the answer of `WantsViewsBeforeCameras`.
  bool wantsViewsBefore = false;
};

class Cinematics : public zyn::CinematicLayer {
 public:
  // Keeps the view number, so a frame with several views gives one entry per view, while the
  // settings are dropped.
  void SetViewCamera(int view, const zyn::CameraViewSettings&) override {
    Record("view camera " + std::to_string(view));
  }
  void LateStep() override { Record("cinematic late"); }
};

// Builds on the counting fake and records just these two calls; the rest behave as that base class
// has them and add nothing to the list.
class Render : public ::test::CountingGameRender {
 public:
  void Update(float, float) override { Record("render update"); }
  void SetUpFrame() override { Record("frame set-up"); }
};

class Glue : public zyn::RenderGlue {
 public:
  void FrameStep(float) override { Record("render glue"); }
};

class Vision : public zyn::VisionMode {
 public:
  void Update() override { Record("vision mode"); }
};

// Keeps real menu states through its base class, so a state pushed during a frame is still there
// for later queries and is not merely written to the list.
class MenuStates : public ::test::KeptMenuStates {
 public:
  void InputStep() override { Record("menu input"); }
  void Update() override {
    Record("menu states");
    KeptMenuStates::Update();
  }
  // The id is in the entry but the blend time is not: pushing id 3 gives "push menu 3" for any
  // blend.
  void PushState(int32_t id, float blend) override {
    Record("push menu " + std::to_string(id));
    KeptMenuStates::PushState(id, blend);
  }
};

// Its three flags, all false at first, give the answers about the HUD for every player alike, as
// the player argument is ignored.
class Menus : public ::test::QuietMenuManager {
 public:
  void IdleStep() override { Record("menu idle"); }
  void ResetStep() override { Record("menu reset"); }
  void CheckHudElements(int32_t player) override { Record("hud check " + std::to_string(player)); }
  void ReleaseMultiplayerData() override { Record("release multiplayer data"); }
  bool IsHudBusy(int32_t) const override { return hudBusy; }
  // True for the status screen alone, and only while `statusScreenUp` is set; any other element is
  // reported as absent.
  bool HasHudElement(int32_t, int32_t element) const override {
    return element == zyn::kHudElementStatusScreen && statusScreenUp;
  }
  bool IsNotificationShowing() const override { return notificationShowing; }
  // The menu comes first and the player second: menu 2 for player 0 reads "in-game menu 2 for 0".
  void OpenInGameMenu(int32_t menu, int32_t player) override {
    Record("in-game menu " + std::to_string(menu) + " for " + std::to_string(player));
  }
  void CloseStatusMenu(int32_t) override { Record("close status menu"); }
  bool hudBusy = false;
  bool statusScreenUp = false;
  bool notificationShowing = false;
};

// One flag drives two answers: offline and not the host by default, online and the host when it is
// set. The state of a client in another's session cannot be produced with it.
class Net : public ::test::QuietNetManager {
 public:
  bool IsOffline() const override { return !online; }
  bool IsHost() const override { return online; }
  void ClearReplicatedObjects() override { Record("clear replicated objects"); }
  // A fixed time, so that entries or values derived from it are the same in every run.
  uint64_t SessionTimeMs() const override { return 777; }
  bool online = false;
};

class Rules : public ::test::QuietGameRulesManager {
 public:
  void Update() override { Record("game rules"); }
};

class Adaptation : public zyn::MultiplayerAdaptationManager {
 public:
  void Update() override { Record("adaptation"); }
};

class Npcs : public zyn::NpcLayer {
 public:
  void MarkPhase(const char* name, int32_t phase) override {
    // The name has to become a `std::string` first, since two C strings cannot be joined with `+`.
    Record(std::string("phase ") + name + " " + std::to_string(phase));
  }
  void LocomotionStep(float) override { Record("locomotion"); }
  void CorpseSenseStep() override { Record("corpse sense"); }
};

class Middleware : public zyn::AIMiddleware {
 public:
  void Step(float) override { Record("ai middleware"); }
};

class Gameplay : public zyn::GameplayLayer {
 public:
  void UpdateWaterVolumes(float) override { Record("water volumes"); }
};

class PlayerInfo : public zyn::PlayerInfoList {
 public:
  void Update() override { Record("player info update"); }
  void StreamStep() override { Record("player list stream"); }
  void ResetPerPlayerState() override { Record("reset per-player state"); }
};

class Objectives : public zyn::MissionObjectiveManager {
 public:
  void Update() override { Record("objectives"); }
};

class NoticeableActions : public zyn::NoticeableActionManager {
 public:
  // Writes the time the manager holds at the moment of the call, so the entry also shows whether
  // the frame had set it by then.
  void CheckLastManStanding() override { Record("last man standing at " + std::to_string(currentTimeMs)); }
};

class ActionGraphs : public zyn::ActionGraphManager {
 public:
  void Update() override { Record("action graphs"); }
  void StreamStep() override { Record("action graph stream"); }
  // This and the next two overrides are empty and leave no entry; only the update and the stream
  // step of the graphs can be compared.
  void ClearAll() override {}
  void CreateUnitInstance(int32_t) override {}
  void StartUnitGraphs(int32_t) override {}
};

/// Records every component pass as "<component>" or "<component> <pass>".
class Components : public zyn::ComponentUpdater {
 public:
  // The array and the pass make up the entry; the slot, the step and the context are ignored. With
  // one used slot per array, the slot number would add nothing.
  void UpdateComponent(zyn::ComponentArray& array, uint16_t slot, zyn::ComponentPass pass, float step,
                       void* context) override;
};

/// Installs every recorder for its lifetime, creates the frame's component arrays with one
/// used slot each, and starts with an empty call list.
class FrameRecorders {
 public:
  // The members are complete before the constructor's body runs, so the services of the
  // `ScopedService` members are already in their slots when the body installs the others.
  FrameRecorders();
  ~FrameRecorders();

  // The recorders are public so that a test can set their flags before a frame and read what they
  // kept after it.
  World world;
  Sound sound;
  Physics physics;
  Multibody multibody;
  Animation animation;
  Effects effects;
  Cameras cameras;
  Cinematics cinematics;
  Render render;
  Glue glue;
  Vision vision;
  MenuStates menuStates;
  Menus menus;
  Net net;
  Rules rules;
  Adaptation adaptation;
  Npcs npcs;
  Middleware middleware;
  Gameplay gameplay;
  PlayerInfo playerInfo;
  Objectives objectives;
  NoticeableActions noticeableActions;
  ActionGraphs actionGraphs;
  // No service slot takes this one; the constructor's body makes it the updater of each array it
  // creates.
  Components components;

  // These guards stand after the recorders they refer to. Members are destroyed in reverse order,
  // so each slot is released before its recorder goes away; moved above them, a slot would outlive
  // its object.
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::MenuManager> useMenus{zyn::MenuManagerSlot(), menus};
  zyn::ScopedService<zyn::NetManager> useNet{zyn::NetManagerSlot(), net};
  zyn::ScopedService<zyn::GameRulesManager> useRules{zyn::GameRulesManagerSlot(), rules};
  zyn::ScopedService<zyn::CameraComponentArray> useCameras{zyn::CameraComponentArraySlot(), cameras};
  zyn::ScopedService<zyn::GameRender> useRender{zyn::GameRenderSlot(), render};
  zyn::ScopedService<zyn::ActionGraphManager> useActionGraphs{zyn::ActionGraphManagerSlot(), actionGraphs};
  zyn::ScopedService<zyn::MultiplayerAdaptationManager> useAdaptation{zyn::MultiplayerAdaptationManagerSlot(),
                                                                      adaptation};
};

}  // namespace frametest
