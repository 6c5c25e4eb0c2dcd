#include "game/net/session/GameHealthNetwork.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

bool GameHealthNetwork::InNetworkGame() { return NetManagerBase::IsOnline(); }

bool GameHealthNetwork::IsSessionHost() { return NetManagerBase::IsHost(); }

// Offline the components time on the game clock: the network clock reads 0 whatever the
// session manager keeps.
uint64_t GameHealthNetwork::NetworkTimeMs() { return NetManagerBase::IsOnline() ? GetSessionTime() : 0; }

}  // namespace zyn
