#pragma once
// A seize move's placement record: each character's side is anchored (kinds 0-7),
// offset, lifted to its height kind, turned to its facing and published through the
// variables the side names, for the animation graph to bring the character there; the
// correction and the placement event follow. Mode-0 sides run only their height step per
// frame (the float over frames of height mode 2).
//
//   zyn::ApplySeizePlacement(attacker, defender, placement, true, linked);    // at the start
//   zyn::ApplySeizePlacement(attacker, defender, placement, false, linked);   // every frame

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct SeizeAnchor;
struct SeizePlacement;
struct SeizePlacementSide;

/// Value of the id variables when their byte is clear.
inline constexpr int32_t kSeizeUnsetId = 999999999;

/// Places both characters (the defender first when the first half anchors or faces on kind
/// 6), or the one present with its half; then the correction, and when applying the event.
void ApplySeizePlacement(Instance* attacker, Instance* defender, const SeizePlacement* placement, bool applying,
                         Instance* linked);
/// Places one character by its side; `previous` is the side placed before in the same call
/// and becomes this side's result.
void PlaceSeizeParticipant(Instance* linked, Instance* character, Instance* partner, const SeizePlacementSide& side,
                           const SeizePlacement& placement, bool applying, SeizeAnchor* previous);
/// The height of the side's height kind 0-6 (other kinds 0).
float GetSeizePlacementHeight(const SeizePlacementSide& side, Instance* character, Instance* partner,
                              const SeizePlacement& placement, const Vector3& position);

}  // namespace zyn
