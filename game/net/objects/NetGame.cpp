/*
 * Keeps one current NetGame for the process and runs the session's kick, logout, lost-connection
 * and unit-streaming actions. A kick goes from the master to the player's station, where it ends
 * in OnConnectionLost; a logout goes the other way, from the player's station to the master, where
 * OnLogout checks it before the player leaves. Unit actions are recorded before they are checked,
 * so the log also holds ids that were then ignored.
 */
#include "game/net/objects/NetGame.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitUnload.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetRMCContext.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"

namespace zyn {
namespace {

NetGame* gCurrentNetGame = nullptr;

}  // namespace

NetGame::NetGame() : stationCallback_(new StationOperationCallback) {
  // A game starts not over; a duplica's creation data says so again.
  m_dsInfo.m_bGameOver = false;
  if (Corvane::OperationRegistry* registry = Corvane::OperationRegistry::GetInstance())
    registry->RegisterOperationCallback(stationCallback_);
  gCurrentNetGame = this;
}

NetGame::~NetGame() {
  // The registry was given the raw pointer, so the callback is taken out of it before the delete
  // below.
  if (Corvane::OperationRegistry* registry = Corvane::OperationRegistry::GetInstance())
    registry->UnregisterOperationCallback(stationCallback_);
  delete stationCallback_;
  // A later NetGame may have become the current one; destroying this one must not clear that
  // pointer.
  if (gCurrentNetGame == this) gCurrentNetGame = nullptr;
}

NetGame* NetGame::GetCurrent() { return gCurrentNetGame; }

NetGame* NetGame::CreateMaster() {
  // The kit signals its error itself when the well-known slot is of another class.
  return CreateWellKnown(GetWellKnownHandle());
}

void NetGame::DeleteMaster() {
  if (gCurrentNetGame != nullptr) gCurrentNetGame->DeleteIfMaster();
}

const char* NetGame::ConnectionLostText(uint32_t reason) {
  switch (reason) {
    case kReasonInactivity:
      return "Warning_inactivity_connection_lost";
    case kReasonArbitration:
    case kReasonSpawnFailed:
      return "Warning_arbitration_connection_lost";
    default:
      return nullptr;
  }
}

void NetGame::OnConnectionLost(uint32_t reason) {
  NetShellServices& shell = GetNetShellServices();
  if (shell.IsLeavingNetGame()) return;
  // A reason without a text, such as 3, shows no message but still returns to the main menu, with
  // the reason passed along.
  if (const char* textId = ConnectionLostText(reason)) {
    if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager())
      notifications->AddMessage(kNotifyAnyUser, nullptr, kNotifyPriority, shell.LocalizeString(textId));
  }
  shell.ReturnToMainMenu(kReturnKindConnectionLost, static_cast<int32_t>(reason));
}

bool NetGame::Kick(Corvane::DOHandle playerInfo, uint8_t reason) {
  if (!IsSettledMaster()) return false;
  PlayerInfoFacts facts;
  // Without a known station there is no address for the call, so nothing is sent.
  if (!GetNetGameObjects().FindPlayerInfo(playerInfo, facts) || facts.station.GetValue() == 0) return false;
  auto* call = new Corvane::RMCContext(facts.station, false);
  call->AddFlags(Corvane::RMCContext::kOneWay | Corvane::RMCContext::kToStation);
  // The wire type is signed: a reason of 200 travels as -56, and the receiver's cast to uint8_t
  // makes it 200 again.
  const bool sent = _DO_NetGame::RMC_Kick(*call, static_cast<int8_t>(reason));
  call->Release();
  return sent;
}

bool NetGame::SendLogout(Corvane::DOHandle playerInfo) {
  PlayerInfoFacts facts;
  if (!GetNetGameObjects().FindPlayerInfo(playerInfo, facts) || !facts.ownedLocally) return false;
  auto* call = new NetReturnTypeRMCContext<bool>(nullptr);
  constexpr int8_t kLogoutReason = 0;
  // The result pointer leads into the call itself and is filled when the answer comes, so the call
  // is not released here as the one-way kick is.
  return SendReleasedOnCompletion(*call, [&] {
    return _DO_NetGame::RMC_Logout(*call, facts.station, playerInfo, kLogoutReason, &call->GetResult());
  });
}

bool NetGame::OnLogout(Corvane::DOHandle station, Corvane::DOHandle playerInfo, int8_t /*logoutReason*/) {
  if (!IsSettledMaster()) return false;
  // Both references come from the wire: the player must belong to the station that named it.
  if (station.GetValue() == 0 || !Corvane::RefTemplate<Corvane::Station>(station).IsValid()) return false;
  PlayerInfoFacts facts;
  if (!GetNetGameObjects().FindPlayerInfo(playerInfo, facts) || facts.ownedLocally) return false;
  // The owner is known by its station's object id, so that part of the handle is compared and not
  // the whole value.
  if (facts.ownerStationId != station.GetObjectId()) return false;
  GetNetGameObjects().LeavePlayer(playerInfo);
  return true;
}

void NetGame::LoadUnit(int32_t unitID) {
  actions_.Record("LoadUnit").integer = unitID;
  // The index comes from the wire: a negative one names no entry of the object list.
  if (unitID < 0) return;
  const char* name = GetObjectListName(static_cast<uint32_t>(unitID));
  if (name != nullptr && name[0] != '\0') RequestStreamUnitByName(name);
}

void NetGame::UnloadUnit(int32_t unitID) {
  actions_.Record("UnloadUnit").integer = unitID;
  if (StreamUnit* unit = FindStreamUnit(unitID)) UnloadStreamUnit(*unit, false);
}

}  // namespace zyn
