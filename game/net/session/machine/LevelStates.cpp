/*
 * Takes the station through a level: requesting its load, waiting for the local player, and
 * unloading it again. After Enter, each state is polled by Update until its conditions hold, then
 * reports its step to the session manager through RequestNextStep. Flags or a step counter, reset
 * on entry or exit, remember what has already happened. The shell is reached only through the
 * match services, and the two later states also publish their progress in the local player's phase
 * flags.
 */
#include "game/net/session/machine/LevelStates.h"

#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/LocalPlayerFlags.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionFlow.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/SessionVotes.h"
#include "net/objects/DOIterator.h"

namespace zyn {
namespace {

/// Some player still stands between the level load and the end of the level.
bool AnyPlayerInLevel() {
  bool any = false;
  NetPlayerInfo::VisitAll([&any](NetPlayerInfo& info) {
    const uint16_t state = info.GetSessionState();
    // Both ends count, so a player still in the end-level state holds the unload back.
    if (state >= NetSessionManager::kStateLoadLevel && state <= NetSessionManager::kStateEndLevel) any = true;
  });
  return any;
}

/// A replicated player the unload's deletions have not taken yet (a duplica goes when its
/// master's removal arrives).
bool AnyReplicatedPlayer() {
  const uint32_t classId = NetPlayer::StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    if (it.GetCurrentHandle().GetClassId() == classId) return true;
  }
  return false;
}

}  // namespace

void NetSessionState_LoadLevel::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  loaded_ = false;
  loadFinished_ = false;
  reported_ = false;
  NetMatchServices& services = GetNetMatchServices();
  const NetSessionParams& params = manager_.GetSessionParams();
  // The level has to be set before the switch below, which may request its load at once.
  if (params.HasMap(kMapCurrent)) services.SetLevelOfMap(params.gameMode, params.GetMap(kMapCurrent));
  switch (services.GetTrackerState()) {
    case TrackerState::kPlayGame:
    case TrackerState::kEndNetRound:
    case TrackerState::kWaitForGame:
      services.RequestLevelLoad();
      break;
    case TrackerState::kMainMenu:
      services.SetLevelLoadPending();
      break;
    default:
      services.SetTrackerState(TrackerState::kLoadLevel);
      break;
  }
}

void NetSessionState_LoadLevel::Update() {
  NetMatchServices& services = GetNetMatchServices();
  const TrackerState tracker = services.GetTrackerState();
  const bool loading = tracker == TrackerState::kLoadLevel || tracker == TrackerState::kLoadWaitOnInput;
  // Latched: once the level was seen ready in a loading state, a later tracker change does not
  // undo it.
  if (!loaded_ && loading && services.IsLevelReady()) loaded_ = true;
  ReportWhenDone();
}

void NetSessionState_LoadLevel::LevelLoaded() {
  loadFinished_ = true;
  ReportWhenDone();
}

// Needs both the shell's LevelLoaded call and the readiness Update saw. They may come in either
// order, and whichever is last reports.
void NetSessionState_LoadLevel::ReportWhenDone() {
  if (reported_ || !loadFinished_ || !loaded_) return;
  reported_ = true;
  manager_.RequestNextStep(NetSessionManager::kStateLoadLevel);
}

void NetSessionState_PostLevelLoad::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  // A ready call made before entry is forgotten here, so PostLevelLoadReady has to follow Enter.
  readyCalled_ = false;
  done_ = false;
}

void NetSessionState_PostLevelLoad::Update() {
  if (done_ || !readyCalled_ || !GetNetMatchServices().IsLocalPlayerReady()) return;
  done_ = true;
  SetLocalPlayerFlag(NetSessionFlow::kPhaseLoaded, true);
  manager_.RequestNextStep(NetSessionManager::kStatePostLevelLoad);
}

void NetSessionState_UnloadLevel::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  // A repeated Enter without an Exit between leaves a running unload at its step.
  if (step_ != kNotEntered) return;
  step_ = kWaitForPlayers;
  SetLocalPlayerFlag(NetSessionFlow::kPhaseUnloadRequested, true);
  SetLocalPlayerFlag(NetSessionFlow::kPhaseUnloaded, false);
}

// Takes at most one step per call, so a whole unload needs at least four updates: players out,
// level unloaded, replicated players gone, finish.
void NetSessionState_UnloadLevel::Update() {
  switch (step_) {
    case kWaitForPlayers:
      if (!AnyPlayerInLevel()) step_ = kUnload;
      break;
    case kUnload:
      GetNetMatchServices().UnloadLevel();
      if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->ClearReplicatedObjects();
      step_ = kWaitForObjects;
      break;
    case kWaitForObjects:
      if (!AnyReplicatedPlayer()) step_ = kFinish;
      break;
    case kFinish:
      if (NetManagerBase::IsHost()) manager_.ClearCountdown();
      SetLocalPlayerFlag(NetSessionFlow::kPhaseUnloaded, true);
      manager_.RequestNextStep(NetSessionManager::kStateUnloading);
      step_ = kDone;
      break;
    default:
      break;
  }
}

bool NetSessionState_UnloadLevel::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  SetLocalPlayerFlag(NetSessionFlow::kPhaseUnloadRequested, false);
  SetLocalPlayerFlag(NetSessionFlow::kPhaseUnloaded, false);
  // Lets the next Enter start over; otherwise its guard would skip the next unload.
  step_ = kNotEntered;
  return true;
}

}  // namespace zyn
