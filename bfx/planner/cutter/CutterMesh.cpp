/*
 * Counts a face's half-edges by following `next` until null, the starting edge or the limit.
 */
#include "bfx/planner/cutter/CutterMesh.h"

namespace bfx {

int32_t LoopLength(const CutterFace& face, int32_t limit) {
  int32_t length = 0;
  const CutterHalfEdge* edge = face.edge;
  while (edge != nullptr && length < limit) {
    ++length;
    edge = edge->next;
    if (edge == face.edge) break;
  }
  return length;
}

}  // namespace bfx
