/*
 * Adapts the session manager to the interface a quick match works through, so the discovery
 * protocol never depends on the manager's own type. Calls are forwarded to the manager and its
 * answers come back unchanged; no state is kept here besides the reference. Only stopping the
 * communication layer goes to the network manager instead.
 */
#include "game/net/session/machine/QuickMatchSessionOverManager.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/NetSessionManager.h"

namespace zyn {

uint16_t QuickMatchSessionOverManager::GetCurrentStateId() { return manager_.GetCurrentStateId(); }

bool QuickMatchSessionOverManager::StartSearch(const NetSessionParams& criteria) { return manager_.StartSearch(criteria); }

uint32_t QuickMatchSessionOverManager::GetFoundSessionCount() {
  return static_cast<uint32_t>(manager_.GetFoundSessions().size());
}

// Null for an index past the end. The result points at an element of the manager's found sessions,
// so it must not be kept once a new search may change that list.
const NetSessionParams* QuickMatchSessionOverManager::GetFoundSession(uint32_t index) {
  const auto& found = manager_.GetFoundSessions();
  return index < found.size() ? &found[index] : nullptr;
}

bool QuickMatchSessionOverManager::JoinSessionFromSearch(const NetSessionParams& params, uint8_t user) {
  return manager_.JoinSessionFromSearch(params, user);
}

bool QuickMatchSessionOverManager::CreateSession(const NetSessionParams& params, uint8_t user) {
  return manager_.CreateSession(params, user);
}

bool QuickMatchSessionOverManager::CancelCurrentOperation() { return manager_.CancelCurrentOperation(); }

bool QuickMatchSessionOverManager::Subscribe(uint32_t mask, Subscriber* callback) {
  return manager_.Subscribe(mask, callback);
}

bool QuickMatchSessionOverManager::Unsubscribe(Subscriber* callback) { return manager_.Unsubscribe(callback); }

void QuickMatchSessionOverManager::StopComLayer() {
  // With no network manager there is no layer to stop, and the call does nothing.
  if (NetManagerBase* network = NetManagerBase::GetInstance()) network->StopComLayer();
}

void QuickMatchSessionOverManager::StopQuickMatch(dtp::SessionEvent outcome) {
  // Nothing of this object is touched after the call: it is gone then.
  NetSessionManager& manager = manager_;
  // Called through the local reference because the member dies with this object during the call;
  // this must stay the last statement.
  manager.StopQuickMatch(outcome);
}

}  // namespace zyn
