/*
 * Answers questions about areas that may be cut, treating an area and its pieces as one group when
 * testing membership but visiting just the records in use when collecting. The appending functions
 * keep what the output already holds.
 */
#include "bfx/planner/mesh/AreaRecords.h"

namespace bfx {

bool IsRecordOf(const Area* record, const Area* area) {
  if (record == area) return true;
  if (area->pieces == nullptr) return false;
  AreaPiece* piece = FirstPiece(area->pieces);
  for (uint32_t i = 0; i < area->pieces->count; ++i, piece = NextPiece(piece)) {
    // Goes one level down: pieces of a piece are not compared.
    if (record == &piece->area) return true;
  }
  return false;
}

bool IsRecordOf(const Area* record, const Array<Area*>& areas) {
  for (const Area* area : areas) {
    if (IsRecordOf(record, area)) return true;
  }
  return false;
}

Box BoundsOfArea(const Area& area) {
  Box box{area.Edges()[0].vertex, area.Edges()[0].vertex};
  for (uint32_t i = 1; i < area.EdgeCount(); ++i) {
    box.min = Vec3Min(box.min, area.Edges()[i].vertex);
    box.max = Vec3Max(box.max, area.Edges()[i].vertex);
  }
  return box;
}

void AppendRecordsInUse(const Array<Area*>& areas, Array<Area*>* out) {
  for (Area* area : areas) ForEachInUse(area, [out](Area* record) { out->Push(record); });
}

void AppendAdjacentRecords(const Array<Area*>& areas, Array<Area*>* out) {
  // Duplicates are looked for from this index on, so a record the caller had already put in out
  // can be appended again.
  const int32_t first = out->Count();
  for (Area* area : areas) {
    ForEachInUse(area, [&](Area* record) {
      for (uint32_t i = 0; i < record->EdgeCount(); ++i) {
        Area* beyond = record->Edges()[i].neighbour;
        if (beyond == nullptr || IsRecordOf(beyond, areas)) continue;
        bool known = false;
        for (int32_t k = first; k < out->Count() && !known; ++k) known = (*out)[k] == beyond;
        if (!known) out->Push(beyond);
      }
    });
  }
}

}  // namespace bfx
