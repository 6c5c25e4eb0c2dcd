#pragma once
// The session questions the game flow asks of the network manager in force, answered by its
// session manager; before the game made a manager, or without a session manager, there is
// no session: state 0, mode 0, no map, clock 0, and leave and subscriptions do nothing.
//
//   if (zyn::GetSessionStateId() > zyn::NetSessionManagerBase::kStateIdle) zyn::RequestSessionLeave();

#include <cstdint>

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"

namespace zyn {

/// The session manager of the network manager in force, or null.
NetSessionManagerBase* FindSessionManager();
/// Host or client.
inline bool IsNetSessionActive() { return NetManagerBase::IsHost() || NetManagerBase::IsClient(); }
/// The session manager's current state id: kStateNone and kStateIdle mean no session.
uint16_t GetSessionStateId();
/// The session parameters' game mode.
int32_t GetSessionGameMode();
/// The session's first map, -1 when it names none.
int32_t GetSessionMapSelection();
/// The session clock in milliseconds (0 offline).
uint64_t GetSessionTime();
void RequestSessionLeave();
/// True while a host migration or a session operation is pending.
bool IsNetSessionBusy();
/// Subscribe and Unsubscribe of the session manager.
void SubscribeSessionEvents(uint32_t mask, NetSessionManagerBase::Subscriber* subscriber);
void UnsubscribeSessionEvents(NetSessionManagerBase::Subscriber* subscriber);

}  // namespace zyn
