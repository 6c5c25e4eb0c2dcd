#pragma once
// The game's say over the kit's operations: a remote call to a replicated object that is not
// ready (a duplica still waiting for its initialisation) is refused; everything else passes.
// The session's game state lifts the hook for the length of play.
//
//   zyn::SetNetCallApproval(true);    // outside play: calls wait for ready objects
//   zyn::SetNetCallApproval(false);   // during play: every call is approved

namespace Corvane {
class Operation;
}  // namespace Corvane

namespace zyn {

/// False only for a remote call whose target is a NetObject that is not ready.
bool ApproveNetOperation(Corvane::Operation& operation);
/// Installs ApproveNetOperation as the kit's approval hook, or removes it (false). Nothing
/// while the kit has no object core.
void SetNetCallApproval(bool enable);

}  // namespace zyn
