/*
 * Forwards the game flow's session questions and requests to the live session manager. The
 * functions look the manager up again on every call and keep no pointer, so no state is held here
 * between calls.
 */
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

// A missing network manager and a missing session manager both give null, so callers test a single
// pointer.
NetSessionManagerBase* FindSessionManager() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

uint16_t GetSessionStateId() {
  const NetSessionManagerBase* sessions = FindSessionManager();
  return sessions != nullptr ? sessions->GetCurrentStateId() : NetSessionManagerBase::kStateNone;
}

int32_t GetSessionGameMode() {
  const NetSessionManagerBase* sessions = FindSessionManager();
  return sessions != nullptr ? static_cast<int32_t>(sessions->GetSessionParams().gameMode) : 0;
}

// The 16-bit id is widened to 32 bits, so -1 can't collide with a map: id 65534 stays 65534, and
// only kNoMap (65535) becomes -1.
int32_t GetSessionMapSelection() {
  const NetSessionManagerBase* sessions = FindSessionManager();
  if (sessions == nullptr || !sessions->GetSessionParams().HasMap(0)) return -1;
  return sessions->GetSessionParams().GetMap(0);
}

uint64_t GetSessionTime() {
  NetSessionManagerBase* sessions = FindSessionManager();
  return sessions != nullptr ? sessions->GetSessionTime() : 0;
}

void RequestSessionLeave() {
  if (NetSessionManagerBase* sessions = FindSessionManager()) sessions->RequestLeave();
}

bool IsNetSessionBusy() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr && manager->IsSessionBusy();
}

// Without a session manager the subscription is dropped, not queued.
void SubscribeSessionEvents(uint32_t mask, NetSessionManagerBase::Subscriber* subscriber) {
  if (NetSessionManagerBase* sessions = FindSessionManager()) sessions->Subscribe(mask, subscriber);
}

void UnsubscribeSessionEvents(NetSessionManagerBase::Subscriber* subscriber) {
  if (NetSessionManagerBase* sessions = FindSessionManager()) sessions->Unsubscribe(subscriber);
}

}  // namespace zyn
