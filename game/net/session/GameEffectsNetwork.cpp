/*
 * Forwards the offline question to a static NetManagerBase query and keeps no state.
 */
#include "game/net/session/GameEffectsNetwork.h"

#include "game/net/session/NetManagerBase.h"

namespace zyn {

bool GameEffectsNetwork::IsOffline() { return NetManagerBase::IsOffline(); }

}  // namespace zyn
