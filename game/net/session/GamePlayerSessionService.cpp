/*
 * Passes both questions to NetManagerBase's static queries and caches nothing, so ask again rather
 * than store an answer.
 */
#include "game/net/session/GamePlayerSessionService.h"

#include "game/net/session/NetManagerBase.h"

namespace zyn {

bool GamePlayerSessionService::IsOffline() { return NetManagerBase::IsOffline(); }

bool GamePlayerSessionService::IsHost() { return NetManagerBase::IsHost(); }

}  // namespace zyn
