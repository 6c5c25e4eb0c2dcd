#include "game/net/session/NetSessionManagerBase.h"

#include "net/objects/builtin/SessionOperations.h"

namespace zyn {

void NetSessionManagerBase::OnStationOperation(Corvane::SessionOperation& /*operation*/) {}

void NetSessionManagerBase::OnStationOperationDone(Corvane::SessionOperation& /*operation*/) {}

void NetSessionManagerBase::ApproveJoin(Corvane::JoinSessionOperation& join) { join.Approve(); }

}  // namespace zyn
