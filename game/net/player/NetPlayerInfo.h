#pragma once
// The per-player record of a match that every station sees, over the generated
// NetPlayerInfo: its owner, data, flags, session state, statistics, alliance and
// adaptations. The replicated-object layer joins its calls with the session manager and
// the players; until then each handler keeps what its last call carried and answers the
// neutral result (false, 0).
//
//   zyn::NetPlayerInfo* info = Corvane::_DO_NetPlayerInfo::Create(objectId);  // the game's id
//   info->RMC_SetFlag(context, true, 3, 1, &accepted);                        // the stub

#include <cstdint>

#include "game/net/generated/NetPlayerInfo_DO.h"
#include "game/net/objects/NetCallLog.h"
#include "game/net/wire/MemberContainer.h"

namespace zyn {

class NetPlayerInfo : public Corvane::_DO_NetPlayerInfo {
 public:
  using Call = NetCallLog::Call;

  /// Its flags start clear: a bool the wire carries is never a byte left undefined.
  NetPlayerInfo() {
    m_dsData.m_isPublic = false;
    m_dsAlliance.m_Reviver = false;
  }

  // The caller's stubs.
  using Corvane::_DO_NetPlayerInfo::RMC_AdjustSalvage;
  using Corvane::_DO_NetPlayerInfo::RMC_SetConnectionQuality;
  using Corvane::_DO_NetPlayerInfo::RMC_SetFlag;
  using Corvane::_DO_NetPlayerInfo::RMC_SetInitialProgression;
  using Corvane::_DO_NetPlayerInfo::RMC_SetPlayerInfoData;
  using Corvane::_DO_NetPlayerInfo::RMC_SetPrestige;
  using Corvane::_DO_NetPlayerInfo::RMC_SetSalvage;
  using Corvane::_DO_NetPlayerInfo::RMC_SetSessionState;
  using Corvane::_DO_NetPlayerInfo::RMC_SetVoteChoice;
  using Corvane::_DO_NetPlayerInfo::RMC_SetXP;
  using Corvane::_DO_NetPlayerInfo::RMC_StartInstantAdaptation;

  void RMC_AdjustSalvage(int16_t salvage);
  void RMC_GiveCollectionTool(uint32_t toolID);
  bool RMC_SetConnectionQuality(uint32_t score);
  bool RMC_SetFlag(bool value, uint32_t flag, uint32_t flagID);
  /// Keeps the three integers, the two lists' sizes (first: collectibles, second: action
  /// counters) and the match rank.
  void RMC_SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                 const Corvane::MemberVector<int32_t>& vecCollectibles,
                                 const Corvane::MemberVector<int32_t>& vecActionCounters, float matchRank,
                                 float matchRating, float matchVolatility);
  uint16_t RMC_SetPlayerInfoData(int32_t characterObjectID, int8_t netTeamID);
  void RMC_SetPrestige(int32_t prestige);
  void RMC_SetSalvage(int32_t salvage);
  bool RMC_SetSessionState(uint16_t sessionState);
  void RMC_SetVoteChoice(int8_t voteChoice);
  void RMC_SetXP(int32_t xp);
  void RMC_StartInstantAdaptation(int8_t adaptationIndex);

  const Call& GetLastCall() const { return calls_.GetLastCall(); }
  uint32_t GetCallCount() const { return calls_.GetCallCount(); }

 private:
  NetCallLog calls_;
};

}  // namespace zyn
