#pragma once
// The run-time block that replaces an area cut by obstacles: a count of pieces, then each
// piece as the list of obstacles that cover it followed by its own area record (header and
// edges), which carries the piece bit. An area whose block holds a piece no longer takes
// part in searches; its pieces do.
//
//   for (bfx::AreaPiece* piece = bfx::FirstPiece(block); ...; piece = bfx::NextPiece(piece)) use(&piece->area);

#include <cstddef>
#include <cstdint>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

struct AreaPieces {
  uint32_t count;  // 0: the area is whole
};

struct AreaPiece {
  /// The obstacles that cover the piece.
  Array<void*> obstacles;
  /// The piece's area record; its edges follow it.
  Area area;
};

/// Pieces start on the boundary their obstacle lists need.
inline constexpr size_t kPieceAlignment = alignof(AreaPiece);

inline size_t AlignPiece(size_t offset) { return (offset + kPieceAlignment - 1) & ~(kPieceAlignment - 1); }
/// The bytes a piece of `edges` edges takes, up to where the next one may start.
inline size_t PieceBytes(uint32_t edges) {
  return AlignPiece(offsetof(AreaPiece, area) + sizeof(Area) + sizeof(AreaEdge) * edges);
}
inline AreaPiece* FirstPiece(AreaPieces* block) {
  return reinterpret_cast<AreaPiece*>(reinterpret_cast<uint8_t*>(block) + AlignPiece(sizeof(AreaPieces)));
}
inline AreaPiece* NextPiece(AreaPiece* piece) {
  return reinterpret_cast<AreaPiece*>(reinterpret_cast<uint8_t*>(piece) + PieceBytes(piece->area.EdgeCount()));
}

/// Frees a pieces block: each piece's handle loses its area, its own pieces block is freed
/// in turn and its obstacle list emptied; then the block.
void FreeAreaPieces(AreaPieces* block);

}  // namespace bfx
