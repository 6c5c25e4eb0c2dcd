#pragma once
// The core's say over every operation before it runs: operations on behalf of the local
// station pass while the local-origin byte is set; any other operation passes unless the
// approval function the engine installs refuses it, in which case the refusal is logged,
// traced on the operation and handed to the refusal hook.
//
//   core.GetOperationApproval().SetApprovalFunction(&GameApproves);
//   if (!core.GetOperationApproval().Approve(operation)) ...   // refused

#include <cstdint>

namespace Corvane {

class Operation;

class OperationApproval {
 public:
  using ApprovalFunction = bool (*)(Operation& operation);
  using RefusalHook = void (*)(Operation& operation);

  /// None installed: every operation is approved.
  void SetApprovalFunction(ApprovalFunction function) { approval_ = function; }
  ApprovalFunction GetApprovalFunction() const { return approval_; }
  /// Called with each refused operation (none by default).
  void SetRefusalHook(RefusalHook hook) { refusalHook_ = hook; }
  /// While set (the default), operations whose origin is the local station always pass.
  void SetLocalOrigin(bool on) { localOrigin_ = on; }
  bool GetLocalOrigin() const { return localOrigin_; }

  /// True when the operation may run.
  bool Approve(Operation& operation) const;

 private:
  ApprovalFunction approval_ = nullptr;
  RefusalHook refusalHook_ = nullptr;
  bool localOrigin_ = true;
};

}  // namespace Corvane
