/*
 * Frees a pieces block depth first, nested blocks before the one that holds them.
 */
#include "bfx/planner/mesh/AreaPieces.h"

#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

void FreeAreaPieces(AreaPieces* block) {
  if (block == nullptr) return;
  AreaPiece* piece = FirstPiece(block);
  for (uint32_t i = 0; i < block->count; ++i, piece = NextPiece(piece)) {
    if (piece->area.handleBlock != nullptr) piece->area.handleBlock->LoseArea();
    FreeAreaPieces(piece->area.pieces);
    // Freeing the block runs no destructors, so each list is destroyed here.
    piece->obstacles.~Array();
  }
  FreeToSystem(block);
}

}  // namespace bfx
