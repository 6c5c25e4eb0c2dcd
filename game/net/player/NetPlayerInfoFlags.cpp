/*
 * Two hooks around a dataset update let a duplica compare flag words: the first copies m_flags
 * before it is overwritten, the second hands that copy on, and other operations are ignored.
 */
#include "game/net/player/NetPlayerInfoFlags.h"

#include "game/net/player/NetPlayerInfo.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetPlayerInfoFlags::BeforeOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpUpdateDataSet) before_ = m_flags;
}

void NetPlayerInfoFlags::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  // Only the player-info class holds this dataset.
  auto* info = static_cast<NetPlayerInfo*>(operation.GetTarget());
  if (info != nullptr && !info->IsADuplicationMaster()) info->OnFlagsReceived(before_);
}

}  // namespace zyn
