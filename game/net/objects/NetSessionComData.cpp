/*
 * Hands the session's settings to the session manager when they are added to the store or updated;
 * other operations, or a missing manager, leave it with nothing to do.
 */
#include "game/net/objects/NetSessionComData.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetSessionComData::AfterOperation(Corvane::DOOperation& operation) {
  const uint16_t kind = operation.GetID();
  if (kind != Corvane::kOpAddToStore && kind != Corvane::kOpUpdateDataSet) return;
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetSessionManagerBase* sessions = manager != nullptr ? manager->GetSessionManager() : nullptr;
  if (sessions == nullptr) return;
  sessions->ApplySessionInfo(*this);
  // Comes after the settings were handed over; a plain update ends without it.
  if (kind == Corvane::kOpAddToStore) sessions->OnSessionInfoChanged();
}

}  // namespace zyn
