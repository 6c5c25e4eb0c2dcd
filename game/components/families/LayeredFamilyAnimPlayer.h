#pragma once
// The family routines' keyframe player over the layered player (engine/anim/layered): an
// instance's player is its LayeredInstances component; the first layer's handler carries the
// family handler in its user word and finds the instance through the component; channel 0's
// end and loop reach the handler as classes 1 and 2. It is the default player of
// FamilyAnimPlayerSlot.
//
//   zyn::FamilyAnimPlayer& player = zyn::LayeredFamilyAnimPlayer();

namespace zyn {

class FamilyAnimPlayer;

/// The one layered family player.
FamilyAnimPlayer& LayeredFamilyAnimPlayer();

}  // namespace zyn
