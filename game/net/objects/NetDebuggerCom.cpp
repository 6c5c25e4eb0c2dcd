/*
 * Links a replicated object to this station's network debugger and carries out the calls that
 * arrive through it. The debugger is looked up again through the network manager at each use, and
 * a missing manager or debugger turns the work into nothing. Set-up fills the debugger's remote
 * handle only while it is zero, and removal from the store empties it only when it names this
 * object, so the handle must be cleared before another object can take the link.
 */
#include "game/net/objects/NetDebuggerCom.h"

#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOOperations.h"

namespace zyn {

NetDebugger* NetDebuggerCom::Debugger() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetNetDebugger() : nullptr;
}

void NetDebuggerCom::OnSetUp() {
  NetDebugger* debugger = Debugger();
  if (debugger != nullptr && debugger->GetRemote().GetValue() == 0) debugger->SetRemote(PeekHandle());
  NetObject::OnSetUp();
}

void NetDebuggerCom::OnOperationBegin(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpRemoveFromStore) return;
  // Only the link's own removal: a later second object leaving keeps the first one linked.
  NetDebugger* debugger = Debugger();
  if (debugger != nullptr && debugger->GetRemote() == PeekHandle()) debugger->SetRemote(Corvane::DOHandle());
}

void NetDebuggerCom::RMC_ChangeOptionBool8(const Corvane::String&, bool) {}
void NetDebuggerCom::RMC_ChangeOptionInt32(const Corvane::String&, int32_t) {}
void NetDebuggerCom::RMC_ChangeOptionInt16(const Corvane::String&, int16_t) {}
void NetDebuggerCom::RMC_ChangeOptionFloat32(const Corvane::String&, float) {}
void NetDebuggerCom::RMC_ChangeOptionString(const Corvane::String&, const Corvane::String&) {}

// The station comes from the call's origin and not from an argument, so a caller puts only itself
// under break detection.
void NetDebuggerCom::RMC_BreakDetection(Corvane::CallMethodOperation& call) {
  if (NetDebugger* debugger = Debugger()) {
    debugger->SetBreakDetection(call.GetOrigin().GetValue(), NetDebugger::kBreakDetectionValue);
  }
}

void NetDebuggerCom::RMC_ForceChangeHost(Corvane::CallMethodOperation& call) {
  // This also fails while a core operation is pending, so a repeated call during a change of
  // master is dropped.
  if (!IsSettledMaster()) return;
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->MigrateObjects(call.GetOrigin());
}

void NetDebuggerCom::RMC_IgnoreAssertOneTime(uint32_t ignoreAssertMapKey) {
  if (NetDebugger* debugger = Debugger()) debugger->IgnoreAssertOneTime(ignoreAssertMapKey);
}

void NetDebuggerCom::RMC_IgnoreAssertForever(uint32_t ignoreAssertMapKey) {
  if (NetDebugger* debugger = Debugger()) debugger->IgnoreAssertForever(ignoreAssertMapKey);
}

}  // namespace zyn
