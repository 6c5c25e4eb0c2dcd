/*
 * Decides whether an operation may run: the origin is looked at first, then the installed
 * function, and a refusal is logged and traced before the hook sees it.
 */
#include "net/objects/OperationApproval.h"

#include "net/kit/log/Log.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"

namespace Corvane {

bool OperationApproval::Approve(Operation& operation) const {
  if (localOrigin_) {
    // An empty origin counts as local, so such an operation skips the approval function while
    // localOrigin_ is set.
    DOHandle origin = operation.GetOrigin();
    if (origin.IsEmpty() || origin == DOCore::GetLocalStation()) return true;
  }
  if (approval_ == nullptr || approval_(operation)) return true;
  Corvane::Trace(kLogWarning, "%s", "An operation has been denied.");
  operation.Trace(Operation::kTraceRefusedByCore, 0);
  if (refusalHook_ != nullptr) refusalHook_(operation);
  return false;
}

}  // namespace Corvane
