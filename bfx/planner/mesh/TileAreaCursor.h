#pragma once
// Every area of a tile that is in use, in this order: the chunk's areas as stored, then the
// tile's extra areas as added; an area cut into pieces gives its pieces instead of itself.
//
//   bfx::TileAreaCursor cursor(tile);
//   while (bfx::Area* area = cursor.Next()) ...

#include <cstdint>

namespace bfx {

class NavTile;
struct Area;
struct AreaPiece;

class TileAreaCursor {
 public:
  explicit TileAreaCursor(NavTile& tile);

  /// The next area in use, or null after the last.
  Area* Next();

 private:
  /// The next stored or extra area, cut or not; null after the last.
  Area* NextWhole();

  NavTile& tile_;
  Area* stored_;
  int32_t extra_ = 0;
  AreaPiece* piece_ = nullptr;
  uint32_t piecesLeft_ = 0;
};

}  // namespace bfx
