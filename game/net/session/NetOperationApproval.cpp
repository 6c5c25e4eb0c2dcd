/*
 * Gives the kit one approval function that holds back method calls aimed at NetObjects that are
 * not ready.
 */
#include "game/net/session/NetOperationApproval.h"

#include "game/net/objects/NetObject.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/OperationApproval.h"

namespace zyn {

bool ApproveNetOperation(Corvane::Operation& operation) {
  // This test must come first: the cast below relies on it.
  if (operation.GetID() != Corvane::kOpCallMethod) return true;
  Corvane::DuplicatedObject* target = static_cast<Corvane::DOOperation&>(operation).GetTarget();
  // The class test guards the cast to NetObject.
  if (target == nullptr || !target->IsAKindOf(NetObject::StaticClassId())) return true;
  return static_cast<NetObject*>(target)->IsReady();
}

void SetNetCallApproval(bool enable) {
  Corvane::DOCore* core = Corvane::DOCore::GetInstance();
  if (core == nullptr) return;
  core->GetOperationApproval().SetApprovalFunction(enable ? &ApproveNetOperation : nullptr);
}

}  // namespace zyn
