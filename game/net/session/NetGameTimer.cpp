/*
 * Reads the session clock only as host or client, and answers 0 in any other role.
 */
#include "game/net/session/NetGameTimer.h"

#include "game/net/session/NetManagerBase.h"
#include "net/objects/builtin/SessionClock.h"

namespace zyn {

uint64_t NetGameTimer::GetTime() const {
  if (!NetManagerBase::IsHost() && !NetManagerBase::IsClient()) return 0;
  return Corvane::SessionClock::GetTime().value;
}

}  // namespace zyn
