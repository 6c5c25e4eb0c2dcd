#pragma once
// Which hand leads a grab from the air: the grab direction the markup offers (its normal, its
// segment frame, a level bar's side facing her, a flagged markup's stored points, else straight
// behind her) against her back and right axes. A direction near her back needs no lateral
// blend and no mirroring; otherwise the lateral blend grows with the angle and the move is
// mirrored when the direction lies to her right.
//
//   float lateral = 0.0f;
//   const bool mirror = zyn::ChooseAirAttachMirror(layer, player, player.GetTarget(), &lateral);

namespace zyn {

class AnimLayer;
struct Markup;
class Player;

/// The mirror choice for the player's grab of `markup` (null: none), and the lateral blend in
/// [0, 1] (out). Without a markup (or an instance) the layer's mirror request and lateral 0;
/// a grab direction within 9 degrees of her back gives lateral 0 and no mirroring.
bool ChooseAirAttachMirror(const AnimLayer& layer, const Player& player, const Markup* markup, float* lateral);

}  // namespace zyn
