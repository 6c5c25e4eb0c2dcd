#pragma once
// The records an area is in use through: the area itself while it is whole, else its
// pieces in storage order.
//
//   bfx::ForEachInUse(area, [&](bfx::Area* record) { use(record); });
//   if (bfx::IsRecordOf(halfLink->area, areas)) ...

#include <cstdint>

#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"

namespace bfx {

/// Calls `use` with the area, or with each of its pieces when it is cut.
template <typename Use>
void ForEachInUse(Area* area, const Use& use) {
  AreaPieces* pieces = area->pieces;
  if (pieces == nullptr || pieces->count == 0) {
    use(area);
    return;
  }
  AreaPiece* piece = FirstPiece(pieces);
  for (uint32_t i = 0; i < pieces->count; ++i, piece = NextPiece(piece)) use(&piece->area);
}

/// Whether `record` is the area or one of its pieces.
bool IsRecordOf(const Area* record, const Area* area);
/// Whether `record` is one of the listed areas or one of their pieces.
bool IsRecordOf(const Area* record, const Array<Area*>& areas);
/// The box of the area's vertices.
Box BoundsOfArea(const Area& area);
/// Appends the records in use of every listed area.
void AppendRecordsInUse(const Array<Area*>& areas, Array<Area*>* out);
/// Appends, each once, the records across the edges of the listed areas' records that are
/// not themselves records of the listed areas.
void AppendAdjacentRecords(const Array<Area*>& areas, Array<Area*>* out);

}  // namespace bfx
