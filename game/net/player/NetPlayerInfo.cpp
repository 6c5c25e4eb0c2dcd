#include "game/net/player/NetPlayerInfo.h"

namespace zyn {

void NetPlayerInfo::RMC_AdjustSalvage(int16_t salvage) { calls_.Record("RMC_AdjustSalvage").integer = salvage; }
void NetPlayerInfo::RMC_GiveCollectionTool(uint32_t toolID) { calls_.Record("RMC_GiveCollectionTool").first = toolID; }

bool NetPlayerInfo::RMC_SetConnectionQuality(uint32_t score) {
  calls_.Record("RMC_SetConnectionQuality").first = score;
  return false;
}

bool NetPlayerInfo::RMC_SetFlag(bool value, uint32_t flag, uint32_t flagID) {
  Call& call = calls_.Record("RMC_SetFlag");
  call.flag = value;
  call.first = flag;
  call.second = flagID;
  return false;
}

void NetPlayerInfo::RMC_SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                              const Corvane::MemberVector<int32_t>& vecCollectibles,
                                              const Corvane::MemberVector<int32_t>& vecActionCounters,
                                              float matchRank, float /*matchRating*/, float /*matchVolatility*/) {
  Call& call = calls_.Record("RMC_SetInitialProgression");
  call.integer = xp;
  call.wide = (static_cast<uint64_t>(static_cast<uint32_t>(prestige)) << 32) | static_cast<uint32_t>(salvage);
  call.first = vecCollectibles.Size();
  call.second = vecActionCounters.Size();
  call.number = matchRank;
}

uint16_t NetPlayerInfo::RMC_SetPlayerInfoData(int32_t characterObjectID, int8_t netTeamID) {
  Call& call = calls_.Record("RMC_SetPlayerInfoData");
  call.integer = characterObjectID;
  call.first = static_cast<uint32_t>(netTeamID);
  return 0;
}

void NetPlayerInfo::RMC_SetPrestige(int32_t prestige) { calls_.Record("RMC_SetPrestige").integer = prestige; }
void NetPlayerInfo::RMC_SetSalvage(int32_t salvage) { calls_.Record("RMC_SetSalvage").integer = salvage; }

bool NetPlayerInfo::RMC_SetSessionState(uint16_t sessionState) {
  calls_.Record("RMC_SetSessionState").first = sessionState;
  return false;
}

void NetPlayerInfo::RMC_SetVoteChoice(int8_t voteChoice) { calls_.Record("RMC_SetVoteChoice").integer = voteChoice; }
void NetPlayerInfo::RMC_SetXP(int32_t xp) { calls_.Record("RMC_SetXP").integer = xp; }

void NetPlayerInfo::RMC_StartInstantAdaptation(int8_t adaptationIndex) {
  calls_.Record("RMC_StartInstantAdaptation").integer = adaptationIndex;
}

}  // namespace zyn
