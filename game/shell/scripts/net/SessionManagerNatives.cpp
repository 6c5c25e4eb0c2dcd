#include "game/shell/scripts/net/SessionManagerNatives.h"

#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/shell/scripts/net/SessionManagerValue.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

using zyn::BuiltNative;

namespace session_manager_natives {
namespace {

using zyn::NetSessionManagerBase;
using zyn::NetSessionParams;

/// The session state in which the lobby takes a chosen object, and the modes it is handed with.
constexpr uint16_t kLobbyState = 6;
constexpr int32_t kChosenWithFlag = 4;
constexpr int32_t kChosenWithoutFlag = 5;
/// The session states in which a match is under way.
constexpr uint16_t kMatchStates[] = {7, 8, 9, 12, 13, 14};

NetSessionManagerBase* Sessions() {
  zyn::NetManagerBase* manager = zyn::NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

/// The match layer's parameters for the value's, public or private.
zyn::MatchSetupParams SetupOf(NetSessionParams& params, bool isPublic) {
  params.SetFlag(NetSessionParams::kFlagPrivate, !isPublic);
  zyn::MatchSetupParams setup;
  setup.privateMatch = !isPublic;
  setup.hasGameMode = true;
  setup.gameMode = static_cast<int32_t>(params.gameMode);
  return setup;
}

/// A search-result index from a script argument: false (and logged) outside the results.
bool FoundIndex(uint32_t n, const uint32_t* a, uint32_t* index) {
  const int32_t asked = zyn::IntArgument(n, a, 0);
  const uint32_t count = zyn::GetUiMatchSessions().FoundSessionCount();
  if (asked < 0 || static_cast<uint32_t>(asked) >= count) {
    zyn::Log("Session manager: no search result %d of %u", asked, count);
    return false;
  }
  *index = static_cast<uint32_t>(asked);
  return true;
}

// 0: creates a session with the value's parameters, public or private.
void CreateSession(void* self, uint32_t n, const uint32_t* a, void* result) {
  NetSessionParams* params = SessionParamsOf(self);
  zyn::StoreBoolResult(result, params != nullptr &&
                                   zyn::GetUiMatchSessions().CreateSession(SetupOf(*params, zyn::BoolArgument(n, a, 0)), 0));
}

// 1: searches for public or private sessions of the value's game mode.
void FindSessions(void* self, uint32_t n, const uint32_t* a, void* result) {
  NetSessionParams search;
  if (const NetSessionParams* params = SessionParamsOf(self)) search.gameMode = params->gameMode;
  zyn::StoreBoolResult(result, zyn::GetUiMatchSessions().StartDiscovery(SetupOf(search, zyn::BoolArgument(n, a, 0))));
}

// 2 to 4: joins a search result; the results' count and names.
void JoinSession(void*, uint32_t n, const uint32_t* a, void* result) {
  uint32_t index = 0;
  zyn::StoreBoolResult(result, FoundIndex(n, a, &index) && zyn::GetUiMatchSessions().JoinFoundSession(index, 0));
}
void FoundCount(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreIntResult(result, static_cast<int32_t>(zyn::GetUiMatchSessions().FoundSessionCount()));
}
void FoundName(void*, uint32_t n, const uint32_t* a, void* result) {
  uint32_t index = 0;
  const char* name = FoundIndex(n, a, &index) ? zyn::GetUiMatchSessions().FoundSessionName(index) : nullptr;
  zyn::StoreTextResult(result, name != nullptr ? name : "");
}

// 5, 6: the session's player-infos; the one at a position (an empty value past the end).
void PlayerInfoCount(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreIntResult(result, static_cast<int32_t>(zyn::GetPlayerNetwork().PlayerInfoCount()));
}
void PlayerInfoAt(void*, uint32_t n, const uint32_t* a, void* result) {
  const int32_t index = zyn::IntArgument(n, a, 0);
  zyn::PlayerNetwork& network = zyn::GetPlayerNetwork();
  const bool inside = index >= 0 && static_cast<uint32_t>(index) < network.PlayerInfoCount();
  zyn::HoldNetPlayerInfo(result, inside ? network.PlayerInfoAt(static_cast<uint32_t>(index)) : nullptr);
}

// 10: asks the host for the lobby state; 11: for the current state again.
void RequestLobby(void*, uint32_t, const uint32_t*, void*) {
  if (NetSessionManagerBase* sessions = Sessions()) sessions->RequestNextStep(kLobbyState);
}
void AnnounceState(void*, uint32_t, const uint32_t*, void*) {
  if (NetSessionManagerBase* sessions = Sessions()) sessions->AnnounceState();
}

// 13: hands the lobby the object of the name.
void ChooseObject(void*, uint32_t n, const uint32_t* a, void*) {
  const char* name = zyn::TextArgument(n, a, 0);
  const uint32_t objectId = name != nullptr ? zyn::FindObjectIDByName(name) : 0;
  NetSessionManagerBase* sessions = Sessions();
  if (objectId == 0 || sessions == nullptr || sessions->GetCurrentStateId() != kLobbyState) return;
  if (zyn::NetSessionStateBase* lobby = sessions->GetState(kLobbyState))
    lobby->TakeChosenObject(objectId, zyn::BoolArgument(n, a, 1) ? kChosenWithFlag : kChosenWithoutFlag);
}

// 14: a match is under way (on a client by the state the session object holds).
void IsMatchRunning(void*, uint32_t, const uint32_t*, void* result) {
  const NetSessionManagerBase* sessions = Sessions();
  const uint16_t state = sessions != nullptr ? sessions->GetSessionState() : NetSessionManagerBase::kStateNone;
  bool running = false;
  for (const uint16_t match : kMatchStates) running = running || state == match;
  zyn::StoreBoolResult(result, running);
}

// 15, 16: the value's game mode.
void SetGameMode(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NetSessionParams* params = SessionParamsOf(self))
    params->SetGameMode(static_cast<uint32_t>(zyn::IntArgument(n, a, 0)), true);
}
void GameMode(void* self, uint32_t, const uint32_t*, void* result) {
  const NetSessionParams* params = SessionParamsOf(self);
  zyn::StoreIntResult(result, params != nullptr ? static_cast<int32_t>(params->gameMode) : 0);
}

// 7 to 9: the station's role.
void IsHost(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, zyn::NetManagerBase::IsHost()); }
void IsClient(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, zyn::NetManagerBase::IsClient());
}
void IsOffline(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, zyn::NetManagerBase::IsOffline());
}

// 12: leaves the network game, unless the game is at the main menu.
void LeaveNetGame(void*, uint32_t, const uint32_t*, void*) {
  zyn::MainTracker& tracker = zyn::GetMainTracker();
  if (tracker.currentState != zyn::MainTracker::kMainMenu) tracker.SetState(zyn::MainTracker::kLeaveNetGame);
}

// 17: no object; 18: the empty text.
void NoObject(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, 0); }
void EmptyText(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreTextResult(result, ""); }

constexpr BuiltNative kSessionManagerList[] = {
    {0, &CreateSession},  {1, &FindSessions},   {2, &JoinSession},     {3, &FoundCount},    {4, &FoundName},
    {5, &PlayerInfoCount}, {6, &PlayerInfoAt},  {7, &IsHost},          {8, &IsClient},      {9, &IsOffline},
    {10, &RequestLobby},  {11, &AnnounceState}, {12, &LeaveNetGame},   {13, &ChooseObject}, {14, &IsMatchRunning},
    {15, &SetGameMode},   {16, &GameMode},      {17, &NoObject},       {18, &EmptyText},
};
static_assert(std::size(kSessionManagerList) == 19);

}  // namespace
}  // namespace session_manager_natives

std::span<const BuiltNative> SessionManagerNatives() { return session_manager_natives::kSessionManagerList; }
