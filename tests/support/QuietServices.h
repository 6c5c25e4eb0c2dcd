#pragma once
// Do-nothing implementations of the service interfaces with many methods, for test fakes
// that record a few calls and leave the rest alone. They answer as no subsystem would:
// nothing playing, nothing alive, nothing busy, offline. KeptMenuStates keeps the ids of
// the menu states pushed, which the game flow reads back.

#include <cstdint>

#include "engine/cinematic/MovieLayer.h"
#include "engine/script/ScriptManager.h"
#include "game/net/GameRulesManager.h"
#include "game/net/NetManager.h"
#include "game/render/GameRender.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuStateStack.h"

namespace test {

class QuietMovieLayer : public zyn::MovieLayer {
 public:
  void PlayQueued() override {}
  bool IsPlaying() const override { return false; }
  void RequestStop() override {}
  bool IsBusy() const override { return IsPlaying(); }
  void PlayIntro(const char* /*name*/) override {}
  int32_t StepIntroFrame() override { return 0; }
  void StopIntro() override {}
};

class QuietScriptManager : public zyn::ScriptManager {
 public:
  void Update(float /*timeStep*/) override {}
  void ProcessDestroyQueue() override {}
  void PauseAll() override {}
  void ResumeAll() override {}
  void StopAll() override {}
  void Reset() override {}
  void OnEndOfLoad() override {}
};

class QuietGarbageCollector : public zyn::GarbageCollector {
 public:
  void FullCollect() override {}
  void CollectUntilStable() override {}
  void StartCollection() override {}
  void Step(int32_t /*budget*/) override {}
  void FreeNow(zyn::GCObject* /*object*/) override {}
  int32_t GetLiveCount() const override { return 0; }
  uint32_t FirstLiveIndex() const override { return 0; }
  bool Shutdown() override { return true; }
  uint32_t Register(zyn::GCObject* /*object*/, bool /*markIfMarking*/) override { return 0; }
};

class QuietNetManager : public zyn::NetManager {
 public:
  bool IsOffline() const override { return true; }
  bool IsHost() const override { return false; }
  bool IsClient() const override { return false; }
  uint16_t SessionState() const override { return 0; }
  int32_t SessionGameMode() const override { return 0; }
  void RequestLeave() override {}
  bool CreateSession(const zyn::SessionParameters& /*parameters*/) override { return false; }
  bool RequestJoin(const zyn::SessionParameters& /*parameters*/) override { return false; }
  bool IsBusy() const override { return false; }
  void ResetSearch() override {}
  void AddSessionListener(uint32_t /*events*/, zyn::SessionListener* /*listener*/) override {}
  void RemoveSessionListener(zyn::SessionListener* /*listener*/) override {}
  void RunPendingLobbyJoin() override {}
  int32_t SessionMapSelection() const override { return -1; }
  void FinishLoadState() override {}
  bool ConfirmsSession() override { return true; }
  void PreUpdate() override {}
  void PostUpdate() override {}
  void Update() override {}
  void ClearReplicatedObjects() override {}
  uint64_t SessionTimeMs() const override { return 0; }
};

class QuietGameRulesManager : public zyn::GameRulesManager {
 public:
  void ReleaseResourceHolder() override {}
  void Shutdown() override {}
  void Update() override {}
  void Refresh() override {}
  void InitFromRules(const void* /*rules*/) override {}
  void HoldMapResource(uint16_t /*objectId*/) override {}
  void ApplyRulesResource(uint16_t /*objectId*/) override {}
};

/// Keeps the HUD mode it is given (-1 closed) for tests to read.
class QuietMenuManager : public zyn::MenuManager {
 public:
  void Initialise() override {}
  void CreateHud() override {}
  void IdleStep() override {}
  void SetHudMode(int32_t mode) override { hudMode = mode; }
  void CloseHud() override {}
  void OpenPopup(int32_t /*id*/) override {}
  void ClosePopup(int32_t /*id*/) override {}
  void ClosePausePopup() override {}
  void CloseHintPanel() override {}
  void QueueResource(const char* /*name*/) override {}
  void RoundEnded(zyn::CallbackBase0P<void>* /*endOfRound*/) override {}
  void RoundScreensClosed() override {}
  void FrontEndClosed() override {}
  void ResetStep() override {}
  void CheckHudElements(int32_t /*player*/) override {}
  bool IsHudBusy(int32_t /*player*/) const override { return false; }
  bool HasHudElement(int32_t /*player*/, int32_t /*element*/) const override { return false; }
  bool HasStatusRequest(int32_t /*player*/) const override { return false; }
  void ClearStatusRequest(int32_t /*player*/) override {}
  bool IsStatusScreenLocked(int32_t /*player*/) const override { return false; }
  bool RefusesStatusScreen(int32_t /*player*/) const override { return false; }
  bool IsStatusCloseRequested() const override { return false; }
  void CloseStatusMenu(int32_t /*player*/) override {}
  void OpenInGameMenu(int32_t /*menu*/, int32_t /*player*/) override {}
  bool IsNotificationShowing() const override { return false; }
  void LoadRulesResource(uint16_t /*objectId*/, int /*priority*/) override {}
  bool IsRulesResourceLoaded(uint16_t /*objectId*/) const override { return false; }
  void ReleaseRulesResources() override {}
  void ReleaseMultiplayerData() override {}
  void ResetLevel(int32_t /*which*/) override {}
  void ReleaseRulesMainResource() override {}
  void ShowLoadingScreen() override {}
  void HideLoadingScreen() override {}
  void UpdateLoadingScreen() override {}
  void ShowLoadingTip() override {}
  void ClearLoadingFlag() override {}
  void TellHud(const char* /*message*/) override {}
  bool AcceptsLoadedLevel() override { return true; }
  void PostLoadStep() override {}
  const char* LocalizeString(const char* key) override { return key; }

  int32_t hudMode = -1;
};

/// The menu states as ids on a stack, without screens.
class KeptMenuStates : public zyn::UiMenuStateManager {
 public:
  void Update() override { ids.ApplyPending(); }
  void PushState(int32_t id, float /*blendTime*/) override { ids.Push(id); }
  void ExitAllStates() override { ids.Clear(); }
  bool IsOnStack(int32_t id) const override { return ids.Contains(id); }
  bool CloseState(int32_t id) override { return ids.Close(id); }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return ids.currentIndex; }
  void RequestExitAll() override { ids.pendingIndex = zyn::kMenuPendingExitAll; }

  zyn::MenuStateStack ids;
};

/// Counts its steps for tests to read; the first view draws.
class CountingGameRender : public zyn::GameRender {
 public:
  void Update(float frameTime, float secondValue) override {
    ++updateCount;
    lastFrameTime = frameTime;
    lastSecondValue = secondValue;
  }
  int32_t DrawViews() override { return ++drawCount; }
  void OnLevelStart() override { ++levelStarts; }
  void LevelReset() override { ++levelResets; }
  void SetUpFrame() override { ++frameSetUps; }
  bool IsViewInUse(int view) const override { return view == 0; }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override { return 1.0f; }

  uint32_t updateCount = 0;
  float lastFrameTime = 0.0f;
  float lastSecondValue = 0.0f;
  int32_t drawCount = 0;
  uint32_t levelStarts = 0;
  uint32_t levelResets = 0;
  uint32_t frameSetUps = 0;
};

/// Keeps the layer state it is given for tests to read.
class QuietFlashManager : public zyn::FlashManager {
 public:
  void SetLayerState(int32_t first, int32_t second, int32_t third) override {
    layerState[0] = first;
    layerState[1] = second;
    layerState[2] = third;
  }
  void Reset() override {}
  void LoadStep() override {}
  void SetLoadingFlag(bool /*on*/) override {}
  bool IsBusy() override { return false; }
  void Pump() override {}

  int32_t layerState[3] = {};
};

}  // namespace test
