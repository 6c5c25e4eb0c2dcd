#include "game/net/session/pc/PCSessionRequests.h"

#include "game/net/session/pc/NetPCSessionManager.h"

namespace zyn {

void PCSessionRequests::RunPendingLobbyJoin() { sessions_.ProcessPendingJoinRequest(); }

void PCSessionRequests::FinishLoadState() { sessions_.LevelLoaded(); }

}  // namespace zyn
