#pragma once
// Hiding and showing the pieces of a multi-piece object: a hidden piece is not drawn and
// leaves contact generation (its collide component's collision-off and hidden bits, its own
// body's shapes meeting nothing); a shown piece is drawn and collides again. The saved state
// of a part object keeps which pieces were hidden.
//
//   zyn::SetAllPiecesVisibility(list, true);    // every piece out of sight and reach
//   if (zyn::PieceHidden(*list.pieces[i])) ...  // drawable hidden and collision off

#include "game/components/parts/PartList.h"

namespace zyn {

class Instance;

/// Hidden: the drawable hidden, the collide component's collision-off and hidden bits set,
/// the shapes of the piece's own body given no collision flags. Shown: the drawable shown,
/// both bits cleared and those shapes given every collision flag. A body the piece shares
/// with its object keeps its shapes' flags.
void SetPieceVisibility(Instance& piece, bool hidden);
/// SetPieceVisibility on every piece of the list.
void SetAllPiecesVisibility(PartList& list, bool hidden);
/// True when the piece's drawable is hidden and its collision is off.
bool PieceHidden(const Instance& piece);

}  // namespace zyn
