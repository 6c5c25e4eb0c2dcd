#pragma once
// The attach set-up of attach modes 607, 624 and 626: she takes her candidate as her target and
// is given the orientation that faces the target's surface (or, where the state's entry 125
// holds false, her own heading) with the target's attach point.
//
//   if (zyn::AttachSetup setup = zyn::FindAttachSetup(607)) setup(ctx, fromEntry133);

namespace zyn {

class StateControl;

namespace MarkupContact {

/// Her target acquired from her candidate; her end pose the attach point, turned against the
/// attach normal there, or about the up axis by her heading when entry 125 holds false.
void AcquireFacing(StateControl* ctx, bool modeFrom133);

}  // namespace MarkupContact

}  // namespace zyn
