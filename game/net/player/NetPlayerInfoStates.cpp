/*
 * Catches a session state change on a duplica by copying m_sessionState before a dataset update
 * and handing the copy over afterwards, when the field already holds the new value.
 */
#include "game/net/player/NetPlayerInfoStates.h"

#include "game/net/player/NetPlayerInfo.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetPlayerInfoStates::BeforeOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpUpdateDataSet) before_ = m_sessionState;
}

void NetPlayerInfoStates::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  // Only the player-info class holds this dataset.
  auto* info = static_cast<NetPlayerInfo*>(operation.GetTarget());
  if (info != nullptr && !info->IsADuplicationMaster()) info->OnStateReceived(before_);
}

}  // namespace zyn
