#pragma once
// The wall touch (entry 259): while "walltouchleft" or "walltouchright" holds on the owner,
// each frame pushes the physics part of that hand (an element of her object-family record
// that her object data names) along the element, start to end, by the object data's strength.
//
//   UpdateOnly(259, &WallTouch_Update)

namespace zyn {

class StateControl;

/// Entry 259, Update: the left hand first, then the right.
void WallTouch_Update(StateControl* ctx);

}  // namespace zyn
