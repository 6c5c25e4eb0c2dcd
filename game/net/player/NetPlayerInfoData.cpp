/*
 * Brackets a data update with a before and an after step, because the old alliance is overwritten
 * in between.
 */
#include "game/net/player/NetPlayerInfoData.h"

#include "game/net/player/NetPlayerInfo.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetPlayerInfoData::BeforeOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpUpdateDataSet) allianceBefore_ = static_cast<uint8_t>(m_netTeamID);
}

void NetPlayerInfoData::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  // Only the player-info class holds this dataset.
  auto* info = static_cast<NetPlayerInfo*>(operation.GetTarget());
  // An update from alliance 3 to 4 passes 3, while GetAlliance already returns 4.
  if (info != nullptr && !info->IsADuplicationMaster()) info->OnDataReceived(allianceBefore_);
}

}  // namespace zyn
