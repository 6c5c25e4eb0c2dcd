#pragma once
// Where her falls are measured from: the two reference heights and the reference offset (the
// target's attach height) that a landing's fall damage reads.
//
//   zyn::PlayerFall::ResetReference(ctx);   // a jump or a grab starts a new fall here

namespace zyn {

class StateControl;

namespace PlayerFall {

/// Both reference heights become the owner's height and the offset her target's attach height
/// (0 without a target).
void ResetHeights(StateControl* ctx);
/// ResetHeights, and the state's activity clock restarts.
void ResetReference(StateControl* ctx);

}  // namespace PlayerFall
}  // namespace zyn
