/*
 * Handles the debugger's remote calls: option changes do nothing, while the other calls leave
 * their result in members that the getters expose.
 */
#include "game/net/NetDebuggerCom.h"

#include "net/objects/DOOperations.h"

namespace zyn {

void NetDebuggerCom::RMC_ChangeOptionBool8(const Corvane::String&, bool) {}
void NetDebuggerCom::RMC_ChangeOptionInt32(const Corvane::String&, int32_t) {}
void NetDebuggerCom::RMC_ChangeOptionInt16(const Corvane::String&, int16_t) {}
void NetDebuggerCom::RMC_ChangeOptionFloat32(const Corvane::String&, float) {}
void NetDebuggerCom::RMC_ChangeOptionString(const Corvane::String&, const Corvane::String&) {}

void NetDebuggerCom::RMC_BreakDetection(Corvane::CallMethodOperation& call) {
  breakDetections_[call.GetOrigin().GetValue()] = kBreakDetectionValue;
}

void NetDebuggerCom::RMC_ForceChangeHost(Corvane::CallMethodOperation& call) {
  // A later accepted request replaces the earlier one; a refused call leaves it standing.
  if (IsADuplicationMaster() && !HasPendingOperation()) requestedHost_ = call.GetOrigin();
}

void NetDebuggerCom::RMC_IgnoreAssertOneTime(uint32_t ignoreAssertMapKey) {
  // emplace keeps an existing count, so two calls on a new key give 1, then 2. Incrementing
  // kIgnoredForever would turn -1 into 0 and lose the mark.
  auto [entry, inserted] = ignoredAsserts_.emplace(ignoreAssertMapKey, 1);
  if (!inserted && entry->second != kIgnoredForever) ++entry->second;
}

void NetDebuggerCom::RMC_IgnoreAssertForever(uint32_t ignoreAssertMapKey) {
  // Overwrites any count already reached.
  ignoredAsserts_[ignoreAssertMapKey] = kIgnoredForever;
}

}  // namespace zyn
