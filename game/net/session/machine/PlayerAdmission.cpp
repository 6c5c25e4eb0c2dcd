// The host's answer to a station asking for its player information: the join check, a free
// place, the team its strategy gives, then the information itself.

#include <cstdint>
#include <string>

#include "engine/core/text/Utf16.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Station.h"

namespace zyn {
namespace {

/// Player numbers are the low byte of the information's object id: 1 to 255.
constexpr uint32_t kFirstPlayerId = 1;
constexpr uint32_t kLastPlayerId = 255;

bool IsValidStation(Corvane::DOHandle station) {
  return station.GetValue() != 0 && station.GetClassId() == Corvane::Station::kClassId &&
         Corvane::DOCore::FindObject(station) != nullptr;
}

/// A new published master with the first free player number, or null.
NetPlayerInfo* CreatePlayerInfo(Corvane::DOHandle station, int32_t alliance, bool isPublic,
                                const PlayerInfoRequest& request) {
  for (uint32_t id = kFirstPlayerId; id <= kLastPlayerId; ++id) {
    NetPlayerInfo* info = Corvane::_DO_NetPlayerInfo::Create(id);
    if (info == nullptr) continue;
    info->m_dsOwner.m_loginStationID = station.GetValue();
    info->m_dsOwner.m_netPlayerInfoID = static_cast<int8_t>(id);
    info->m_dsOwner.m_netPlayerInfoHandle = info->PeekHandle();
    for (uint32_t i = 0; i < PlayerInfoRequest::kValueCount; ++i) info->m_dsOwner.m_userInfoData[i] = request.values[i];
    info->m_dsData.m_netTeamID = static_cast<int8_t>(alliance);
    info->m_dsData.m_isPublic = isPublic;
    // The record keeps at most its own length of each name.
    info->SetOwnerNames(request.userName.GetText(), request.machineName.GetText());
    if (!info->Publish(0)) return nullptr;
    return info;
  }
  return nullptr;
}

}  // namespace

uint16_t NetSessionManager::OnCreatePlayerInfoRequest(const PlayerInfoRequest& request) {
  const uint32_t check = JoinCheck();
  if (check != kJoinReasonSuccess) return static_cast<uint16_t>(check);
  NetSessionParams& params = GetSessionParams();
  const bool isPrivate = request.invited;
  bool isPublic = !isPrivate;
  if (!params.ReserveSlot(isPublic)) return kRefusedNoPlace;
  if (!IsValidStation(request.station)) return kRefusedInvalid;
  if (strategy_ == nullptr) ReplaceStrategy();

  NetPlayerInfo* info = NetPlayerInfo::FindByStation(request.station.GetValue());
  const int32_t alliance = info != nullptr ? info->GetAlliance() : static_cast<int16_t>(request.playerValue);
  const int32_t team = strategy_->ChooseTeam(alliance);
  const int32_t teamAlliance = params.TeamToAlliance(team) >= 0 ? params.TeamToAlliance(team) : alliance;
  if (info != nullptr) {
    // The player comes back to the place she held, or to the team the strategy gives her.
    if (!strategy_->AcceptsOnTeam(info->GetPlayerNumber(), team)) info->SetAllianceLocal(static_cast<uint8_t>(teamAlliance));
    info->SetIsPublic(isPublic);
    info->SetOwnerNames(request.userName.GetText(), request.machineName.GetText());
  } else {
    info = CreatePlayerInfo(request.station, teamAlliance, isPublic, request);
  }
  if (info == nullptr) return kRefusedInvalid;

  params.TakeSlot(team);
  if (!isPublic) params.TakeSlot(NetSessionParams::kPrivatePool);
  RaiseEvent(dtp::kSessionPlayerJoined, info);
  if (request.station == Corvane::DOCore::GetLocalStation()) {
    char name[NetSessionParams::kHostUserNameCapacity * 3];
    if (Utf16ToUtf8(info->Name(), -1, name, sizeof name) > 0) params.SetHostUserName(name);
  }
  PublishSessionData();
  return kAdmitted;
}

}  // namespace zyn
