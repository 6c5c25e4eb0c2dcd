/*
 * Steps through a tile with two nested cursors: NextWhole moves over stored and then extra areas,
 * and Next opens each cut one into its pieces.
 */
#include "bfx/planner/mesh/TileAreaCursor.h"

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaPieces.h"

namespace bfx {

TileAreaCursor::TileAreaCursor(NavTile& tile) : tile_(tile), stored_(FirstArea(tile.chunk)) {}

Area* TileAreaCursor::NextWhole() {
  if (stored_ != AreaBlockEnd(tile_.chunk)) {
    Area* area = stored_;
    stored_ = NextArea(stored_);
    return area;
  }
  return extra_ < tile_.extraAreas.Count() ? tile_.extraAreas[extra_++] : nullptr;
}

Area* TileAreaCursor::Next() {
  if (piecesLeft_ == 0) {
    Area* area = NextWhole();
    if (area == nullptr) return nullptr;
    AreaPieces* pieces = area->pieces;
    if (pieces == nullptr || pieces->count == 0) return area;
    piece_ = FirstPiece(pieces);
    piecesLeft_ = pieces->count;
  } else {
    piece_ = NextPiece(piece_);
  }
  // Counts the piece being returned: of 3 pieces, 2 are left after the first, and at 0 the next
  // call moves to another area.
  --piecesLeft_;
  return &piece_->area;
}

}  // namespace bfx
