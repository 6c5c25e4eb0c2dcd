/*
 * Serves quick match through whichever session manager exists at the moment of the call. The
 * manager is looked up each time and not kept, so it may come or go between calls.
 */
#include "game/net/session/matching/QuickMatchSession.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

uint16_t LeastQuickMatchSession::GetCurrentStateId() { return GetSessionStateId(); }

bool LeastQuickMatchSession::CancelCurrentOperation() {
  NetSessionManagerBase* sessions = FindSessionManager();
  return sessions != nullptr && sessions->CancelCurrentOperation();
}

bool LeastQuickMatchSession::Subscribe(uint32_t mask, Subscriber* callback) {
  NetSessionManagerBase* sessions = FindSessionManager();
  // False can mean that there is no manager as well as that the manager refused.
  return sessions != nullptr && sessions->Subscribe(mask, callback);
}

bool LeastQuickMatchSession::Unsubscribe(Subscriber* callback) {
  NetSessionManagerBase* sessions = FindSessionManager();
  return sessions != nullptr && sessions->Unsubscribe(callback);
}

void LeastQuickMatchSession::StopComLayer() {
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->StopComLayer();
}

// The outcome reaches listeners as an ordinary session event without data; with no manager nobody
// hears it.
void LeastQuickMatchSession::StopQuickMatch(dtp::SessionEvent outcome) {
  if (NetSessionManagerBase* sessions = FindSessionManager()) sessions->RaiseEvent(outcome, nullptr);
}

}  // namespace zyn
