#pragma once
// The ledge-grab markup tracking of controller 0: while she reaches for or holds a ledge
// (entries 62 and 347) her grab, secondary and cover links follow the markup the predicted
// contact proposes, at the handler calls that entries 163 (grab link) and 164 (secondary link)
// select, and are replicated; the cover link is dropped when it no longer holds. Entry 88
// copies the grab link into the secondary link, 355 replicates the grab link, and 64 projects a
// point along the secondary link for her message handler.
//
//   records: {62, &LedgeGrab_Enter, &LedgeGrab_Continue, &LedgeGrab_Exit, &LedgeGrab_Update,
//             &LedgeGrab_PreEnter, &LedgeGrab_PreEnter}

namespace zyn {

class StateControl;

/// Entries 62 and 347: the link refresh at each handler call.
void LedgeGrab_PreEnter(StateControl* ctx);
void LedgeGrab_Enter(StateControl* ctx);
void LedgeGrab_Continue(StateControl* ctx);
void LedgeGrab_Update(StateControl* ctx);
void LedgeGrab_Exit(StateControl* ctx);
/// Entry 347: the tracking followed by the ledge and interact prompts.
void LedgeGrabPrompts_Enter(StateControl* ctx);
void LedgeGrabPrompts_Update(StateControl* ctx);
void LedgeGrabPrompts_Exit(StateControl* ctx);
/// Entry 88's PreEnter: the grab link copied into the secondary link and committed.
void CopyGrabLink_PreEnter(StateControl* ctx);
/// Entry 355's PreEnter and PreContinue: the grab link replicated.
void ReplicateGrabLink_PreEnter(StateControl* ctx);
/// Entry 64's Update (the projected point) and Exit.
void ProjectAlongLink_Update(StateControl* ctx);
void ProjectAlongLink_Exit(StateControl* ctx);

}  // namespace zyn
