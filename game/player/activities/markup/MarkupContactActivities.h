#pragma once
// The markup contact activities of controller 0: while she reaches for, hangs on or moves
// along a markup they judge whether and how she can take hold there (the contact result
// code 0, 1 or 2 in the player and the contact frame in the work area), keep her attachment
// current through a per-frame request, and tell the animation graph how steep her segment
// runs ("markupangle_frontback", "markupangle_leftright"). The measuring probes themselves
// are MarkupContactProbes'; the classification of the way ahead is MarkupContact::Classify.
//
//   records: Running(60, &MarkupContact_Attach_Enter, &MarkupContact_Attach_Continue, ...)
//   state callback each frame: MarkupContact::AttachCallback(ctx)

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct Markup;

namespace MarkupContact {

/// The contact results.
inline constexpr int32_t kCanHold = 0, kHoldsOnTop = 1, kNoContact = 2;

/// The two markup angles from her target's current segment (both 0 without a target), set on
/// her animated component.
void UpdateAngles(StateControl* ctx);
/// The pre-evaluation of her target (else her live grab link): the contact frame from the
/// hold's normal and the contact result by the markup's kind and reach.
void Evaluate(StateControl* ctx);
/// Evaluate, unless she has a target and entry 60 has evaluated the contact already.
void EvaluateUnlessDone(StateControl* ctx);
/// Whether she can take hold of the markup at the point: the ledge, pole, wall or air-attach
/// tests by its kind, else the clearance sweep along her facing (kept in the contact-clear byte).
bool EvaluateAttach(Markup* markup, const Vector3& point, float position, StateControl* ctx);
/// EvaluateAttach at the point that fraction of the way along the markup's first segment, the
/// contact frame built first (the ledge frame, or her attachment's frame).
bool EvaluateAtFraction(Markup* markup, float position, StateControl* ctx);
/// The per-frame attachment request (the one-shot state callback entry 60 installs).
void AttachCallback(StateControl* ctx);
/// The contact frame back to identity and no contact.
void ResetContact(StateControl* ctx);

}  // namespace MarkupContact

void MarkupContact_StoreAttachPoint_Exit(StateControl* ctx);  // 25 Exit
void MarkupContact_PreEvaluate(StateControl* ctx);             // 47 PreEnter, Update
void MarkupContact_Reset_Exit(StateControl* ctx);              // 47 Exit
void MarkupContact_Target_Enter(StateControl* ctx);            // 48
void MarkupContact_Target_Update(StateControl* ctx);
void MarkupContact_GrabLink_Enter(StateControl* ctx);          // 49
void MarkupContact_GrabLink_Update(StateControl* ctx);
void MarkupContact_AttachPending_Exit(StateControl* ctx);      // 52 Exit
void MarkupContact_Attach_PreEnter(StateControl* ctx);         // 60
void MarkupContact_Attach_Enter(StateControl* ctx);
void MarkupContact_Attach_Continue(StateControl* ctx);
void MarkupContact_Attach_Exit(StateControl* ctx);
void MarkupContact_Hold_Enter(StateControl* ctx);              // 61
void MarkupContact_Hold_Exit(StateControl* ctx);

}  // namespace zyn
