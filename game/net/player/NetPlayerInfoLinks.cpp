// How a player-info comes to be and goes: the host makes one from a participant record, each
// station links it with its record once it is set up, and its removal from the store tells
// the session that the player left.

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/records/PlayerList.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

NetPlayerInfo* CreateNetPlayerInfo(PlayerInfo& record, uint8_t alliance, bool isPublic, bool* created) {
  if (created != nullptr) *created = false;
  if (NetManagerBase::IsOffline() || Corvane::Session::GetInstance() == nullptr) return nullptr;
  if (created != nullptr) *created = true;
  uint32_t largest = 0;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    if (info.GetPlayerNumber() > largest) largest = info.GetPlayerNumber();
  });
  NetPlayerInfo* info = Corvane::_DO_NetPlayerInfo::Create(largest + 1);
  if (info == nullptr) return nullptr;
  info->InitFromPlayerInfo(record);
  info->SetAllianceLocal(alliance);
  info->SetIsPublic(isPublic);
  record.netInfo = info;
  info->Publish(0);
  return info;
}

void NetPlayerInfo::InitFromPlayerInfo(PlayerInfo& record) {
  record_ = &record;
  const Corvane::DOHandle handle = PeekHandle();
  if (handle.GetValue() == 0) Corvane::SignalErrorCode(Corvane::kErrorInvalidOperation);
  m_dsOwner.m_netPlayerInfoHandle = handle;
  m_dsOwner.m_netPlayerInfoID = static_cast<int8_t>(handle.GetValue() & 0xFF);
  m_dsOwner.m_loginStationPlayerID = static_cast<int8_t>(record.slot);
  m_dsOwner.m_loginStationID = record.networkId;
  m_dsOwner.m_userInfoData[0] = record.userId;
  SetOwnerNames(record.name, record.secondName);
  ResetData();
  m_dsData.RequestUpdate();
  m_dsStats.ResetStats(false, true, false);
  UpdateDataSet(&m_dsStats);
  m_dsAlliance.End();
  UpdateDataSet(&m_dsAlliance);
  m_dsFlags.m_ID = 0;
  m_dsFlags.m_flags = 0;
  pendingFlags_.SetNextSequence(1);
  m_dsStates.m_sessionState = 0;
  UpdateDataSet(&m_dsStates);
  m_dsAdaptations.RequestUpdate();
  if (IsOwnedByLocalStation()) CreateNetPlayerPreferences(*this);
}

void NetPlayerInfo::Initialize() {
  PlayerInfo* linked = GetPlayerInfoList().AcquireForNetPlayerInfo(*this);
  if (linked != nullptr) record_ = linked;
  NetObject::Initialize();
  if (!HasFlag(kFlagGone)) Raise(dtp::kSessionPlayerJoined);
  RefreshCharacter();
  if (IsOwnedByLocalStation() && preferences_ == nullptr) CreateNetPlayerPreferences(*this);
  pendingFlags_.SetNextSequence(m_dsFlags.m_ID + 1);
}

void NetPlayerInfo::OnOperationEnd(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpRemoveFromStore) return;
  // On the master the gone flag's change tells that she left; elsewhere it is told here,
  // unless her going was heard already.
  const bool wasGone = HasFlag(kFlagGone);
  SetGone(true, false);
  if (!wasGone && !HasFlag(kFlagGone)) Raise(dtp::kSessionPlayerLeft);
  Raise(dtp::kSessionPlayerInfoRemoved);
}

void NetPlayerInfo::UnlinkRecord() {
  // The record outlives the object in the player-info list's pool: it must not point here.
  if (record_ != nullptr && record_->netInfo == this) record_->netInfo = nullptr;
  record_ = nullptr;
}

Player* NetPlayerInfo::FindQueenPlayer() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const PlayerInfo* record = players.At(i).GetPlayerInfo();
    if (record != nullptr && record->netInfo != nullptr && record->netInfo->HasFlag(kFlagQueen)) return &players.At(i);
  }
  return nullptr;
}

}  // namespace zyn
