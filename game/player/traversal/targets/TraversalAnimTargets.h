#pragma once
// What the traversal animation targets share: the player whose layer applies a target, the
// first request of a target's choice 0 (the move whose root motion is aligned), and playing
// that choice as it stands or mirrored.
//
//   const zyn::AnimSequenceEntry* first = zyn::TraversalTargets::FirstRequest(*this);
//   if (first == nullptr) return;                       // nothing to align, nothing played
//   zyn::TraversalTargets::PlayChoice(layer, *this, false);

#include "engine/anim/layered/AnimSequenceEntry.h"

namespace zyn {

class AnimLayer;
class AnimTarget;
class Player;

namespace TraversalTargets {

/// The player of the instance whose layered player holds the layer; null for another owner.
Player* PlayerOfLayer(const AnimLayer& layer);
/// Request 0 of choice 0; null when the target has no choice 0 or it holds no request (the
/// animation script has not filled the target).
const AnimSequenceEntry* FirstRequest(const AnimTarget& target);
/// Starts every request of choice 0 on the layer in order, each with its mirror flag (0x20)
/// set when `mirrored`; the target keeps its choices.
void PlayChoice(AnimLayer& layer, const AnimTarget& target, bool mirrored);
/// True when the layer asks to play mirrored (its flag 0x20).
bool LayerMirrorRequested(const AnimLayer& layer);

}  // namespace TraversalTargets
}  // namespace zyn
